#include "app/tools/sim/SharedPrefStore.hpp"

namespace zt::sim {

PrefValue* SharedPrefStore::Find(const std::string& key, bool create) {
    Recent& r = recent_[(reinterpret_cast<std::uintptr_t>(&key) >> 4) % recent_.size()];
    // The same object with the same text: the same key (a temporary may reuse an address).
    if (r.asked == &key && r.key == key && (r.value || !create)) return r.value;
    auto it = save_->find(key);
    if (it == save_->end() && create) {
        it = save_->emplace(key, PrefValue{}).first;
        // A key remembered as absent is absent no more.
        for (Recent& other : recent_)
            if (!other.value && other.key == key) other.asked = nullptr;
    }
    r.asked = &key;
    r.key = key;
    r.value = it == save_->end() ? nullptr : &it->second;
    return r.value;
}

int SharedPrefStore::GetInt(const std::string& key, int defaultValue) {
    const PrefValue* v = Find(key, false);
    const auto* i = v ? std::get_if<std::int32_t>(&v->data) : nullptr;
    return i ? *i : defaultValue;
}

void SharedPrefStore::SetInt(const std::string& key, int value) { Find(key, true)->data = std::int32_t{value}; }

float SharedPrefStore::GetFloat(const std::string& key, float defaultValue) {
    const PrefValue* v = Find(key, false);
    const auto* f = v ? std::get_if<float>(&v->data) : nullptr;
    return f ? *f : defaultValue;
}

void SharedPrefStore::SetFloat(const std::string& key, float value) { Find(key, true)->data = value; }

std::string SharedPrefStore::GetString(const std::string& key, const std::string& defaultValue) {
    const PrefValue* v = Find(key, false);
    const auto* s = v ? std::get_if<std::string>(&v->data) : nullptr;
    return s ? *s : defaultValue;
}

void SharedPrefStore::SetString(const std::string& key, const std::string& value) { Find(key, true)->data = value; }

}  // namespace zt::sim
