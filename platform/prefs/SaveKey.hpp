#pragma once
// A saved key with its value type and its read default, so a key is always read and written
// with one type and one default. The game's keys are listed once in core/SaveKeys.hpp.
#include <string>

namespace zt {

template <typename T>
struct SaveKey {
    std::string name;  // the stored text: never change it, saved files hold it
    T fallback;        // what a read returns while the key was never written
};

}  // namespace zt
