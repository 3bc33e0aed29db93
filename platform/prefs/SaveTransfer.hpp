#pragma once
// A save as a JSON file a player can keep or carry to another machine: every key with its
// type, keys sorted, with a format version so an older game refuses a newer file.
#include <map>
#include <string>

#include "platform/prefs/PrefValue.hpp"

namespace zt {

class SaveTransfer {
public:
    static constexpr int kFormatVersion = 1;

    static std::string ToJson(const std::map<std::string, PrefValue>& values);
    // The whole file is checked before anything is given back: false with the first fault
    // found (and *out untouched) when any value, type or the version is not right.
    static bool FromJson(const std::string& text, std::map<std::string, PrefValue>* out, std::string* error);

    // Written through a temporary file and renamed, so a failed write leaves no half file.
    static bool WriteFile(const std::string& path, const std::string& text, std::string* error);
    static bool ReadFile(const std::string& path, std::string* text, std::string* error);
};

}  // namespace zt
