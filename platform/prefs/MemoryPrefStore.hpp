#pragma once
// In-memory store for tests and tools: nothing reaches disk.
#include <string>
#include <unordered_map>

#include "platform/prefs/PrefStore.hpp"
#include "platform/prefs/PrefValue.hpp"

namespace zt {

class MemoryPrefStore : public PrefStore {
public:
    // A read with a type other than the key's stored type returns the default.
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;

    // For tests: whether a key was ever written, and how many keys exist.
    bool Contains(const std::string& key) const { return values_.count(key) != 0; }
    std::size_t Size() const { return values_.size(); }

private:
    std::unordered_map<std::string, PrefValue> values_;
};

}  // namespace zt
