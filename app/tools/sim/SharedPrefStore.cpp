#include "app/tools/sim/SharedPrefStore.hpp"

#include <cstring>

namespace zt::sim {

namespace {
uint64_t Word8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
uint32_t Word4(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Keys are a few words long and asked for every frame: compared a word at a time, the last
// word overlapping the one before, instead of through a library call.
[[gnu::always_inline]] inline bool SameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (Word8(p + i) != Word8(q + i)) return false;
        return Word8(p + n - 8) == Word8(q + n - 8);
    }
    if (n >= 4) return Word4(p) == Word4(q) && Word4(p + n - 4) == Word4(q + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}
}  // namespace

inline PrefValue* SharedPrefStore::Find(const std::string& key, bool create) {
    // Key objects sit a few dozen bytes apart: multiplied, their addresses spread over the sets.
    static_assert(kSets == 128, "the set is the product's top 7 bits");
    const size_t set = static_cast<size_t>((reinterpret_cast<std::uintptr_t>(&key) * 0x9E3779B97F4A7C15ull) >> 57);
    // The same object with the same text: the same key (a temporary may reuse an address).
    for (unsigned char way = 0; way < 2; ++way) {
        Recent& r = recent_[2 * set + way];
        if (r.asked == &key && (r.value || !create) && SameText(r.key, key)) {
            lastUsed_[set] = way;
            return r.value;
        }
    }
    return FindSlow(set, key, create);
}

PrefValue* SharedPrefStore::FindSlow(size_t set, const std::string& key, bool create) {
    auto it = save_->find(key);
    if (it == save_->end() && create) {
        it = save_->emplace(key, PrefValue{}).first;
        // A key remembered as absent is absent no more.
        for (Recent& other : recent_)
            if (!other.value && other.key == key) other.asked = nullptr;
    }
    // The place not used last gives way.
    const auto way = static_cast<unsigned char>(lastUsed_[set] ^ 1u);
    lastUsed_[set] = way;
    Recent& r = recent_[2 * set + way];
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
