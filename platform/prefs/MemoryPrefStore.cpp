/*
 * Keeps one typed value per key in a hash map. A setter replaces both value and type, so after
 * SetInt on a key, GetFloat on it returns the caller's default without converting.
 */
#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt {

int MemoryPrefStore::GetInt(const std::string& key, int defaultValue) {
    // Looked up with find, as in the other getters: operator[] would insert the key, and Contains
    // and Size would then report a key that was only read.
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second.data);
    return v ? *v : defaultValue;
}

void MemoryPrefStore::SetInt(const std::string& key, int value) {
    values_[key].data = std::int32_t{value};
}

float MemoryPrefStore::GetFloat(const std::string& key, float defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second.data);
    return v ? *v : defaultValue;
}

void MemoryPrefStore::SetFloat(const std::string& key, float value) {
    values_[key].data = value;
}

std::string MemoryPrefStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second.data);
    return v ? *v : defaultValue;
}

void MemoryPrefStore::SetString(const std::string& key, const std::string& value) {
    values_[key].data = value;
}

}  // namespace zt
