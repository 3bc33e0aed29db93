#pragma once
// One stored value: a key keeps the one type it was written with.
#include <bit>
#include <cstdint>
#include <string>
#include <variant>

namespace zt {

// The numbers are what the SQLite file stores in its `type` column: never renumber.
enum class PrefType : int { Int = 1, Float = 2, String = 3 };

struct PrefValue {
    std::variant<std::int32_t, float, std::string> data;

    PrefType Type() const {
        switch (data.index()) {
            case 0: return PrefType::Int;
            case 1: return PrefType::Float;
            default: return PrefType::String;
        }
    }
};

// Same type and the same stored bits. Floats compare by bits so that writing -0 over 0
// is kept and a NaN written twice counts as unchanged.
inline bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
    if (a.data.index() != b.data.index()) return false;
    if (const auto* f = std::get_if<float>(&a.data)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b.data));
    }
    return a.data == b.data;
}

}  // namespace zt
