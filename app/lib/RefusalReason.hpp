#pragma once
// Why an import was refused, as the settings window says it: a term in the player's language
// and the details (line and column, versions, the key) that fill it.
#include <string>
#include <vector>

#include "platform/prefs/SaveTransfer.hpp"

namespace zt {

struct RefusalReason {
    std::string term;
    std::vector<std::string> args;  // "{1}", "{2}", ... of the term
};

// A key longer than this loses its middle, so the reason stays on its one line.
inline constexpr std::size_t kReasonKeyChars = 18;

RefusalReason ReasonFor(const SaveTransfer::Refusal& refusal);

}  // namespace zt
