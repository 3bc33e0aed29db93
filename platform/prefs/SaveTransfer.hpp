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

    // Why a file was refused, with what a translated message needs to say it: the window
    // shows `kind` in the player's language, the command line shows `message`.
    enum class Fault {
        None,
        Unreadable,    // the file could not be read (file)
        NotJson,       // not JSON at all (line, column)
        NotAnExport,   // JSON, but not shaped like an export
        NewerFormat,   // written by a newer game (version, kFormatVersion)
        UnknownFormat, // a version no game wrote (version)
        UnknownType,   // a value of a type the save does not have (key, type)
        BadValue,      // a value that does not fit its type, or no type or value (key)
        NotSaved,      // the file was good, but the save could not be replaced (message)
    };
    struct Refusal {
        Fault kind = Fault::None;
        std::string message;  // English, for the command line and the log
        std::string file;
        std::string key;
        std::string type;
        long long version = 0;
        int line = 0;
        int column = 0;
    };

    static std::string ToJson(const std::map<std::string, PrefValue>& values);
    // The whole file is checked before anything is given back: false with the first fault
    // found (and *out untouched) when any value, type or the version is not right.
    static bool FromJson(const std::string& text, std::map<std::string, PrefValue>* out, Refusal* why);
    static bool FromJson(const std::string& text, std::map<std::string, PrefValue>* out, std::string* error);

    // Written through a temporary file and renamed, so a failed write leaves no half file.
    static bool WriteFile(const std::string& path, const std::string& text, std::string* error);
    static bool ReadFile(const std::string& path, std::string* text, std::string* error);
    // Reads and checks the whole file.
    static bool ReadExport(const std::string& path, std::map<std::string, PrefValue>* out, Refusal* why);
};

}  // namespace zt
