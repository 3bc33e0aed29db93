#pragma once
// The platform's default shared preferences, where the consent framework leaves its strings:
// a small "key=value" text file in the data folder (one entry a line, values escaped), or
// memory only when no path is given. Read once at construction, written whole on each change.
#include <map>
#include <string>

namespace zt {

class SharedPreferences {
public:
    explicit SharedPreferences(std::string path = {});
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    // false when the file could not be written (the value is kept in memory all the same).
    bool PutString(const std::string& key, const std::string& value);
    bool Remove(const std::string& key);
    const std::string& path() const { return path_; }

private:
    bool Save() const;
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace zt
