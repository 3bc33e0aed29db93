/*
 * Keeps entries in a list ordered from most to least recently used, with a hash index from key to
 * list node. Find and Put move the entry they touch to the front, and Put trims from the back.
 * With a cap of 2, putting A and B, finding A, then putting C evicts B.
 */
#pragma once
// Small least-recently-used map: Find refreshes an entry, Put evicts the
// stalest entries beyond the cap. Values are destroyed on eviction.
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace zt {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    // A cap of at least 1 means Put never evicts the entry it returns.
    explicit LruCache(std::size_t cap) : cap_(cap < 1 ? 1 : cap) {}

    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing relinks the node without moving it, so the stored iterators and pointers to
        // values stay valid.
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    Value& Put(Key key, Value value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            it->second->second = std::move(value);
            order_.splice(order_.begin(), order_, it->second);
            return it->second->second;
        }
        order_.emplace_front(std::move(key), std::move(value));
        index_.emplace(order_.front().first, order_.begin());
        while (order_.size() > cap_) {
            // The index entry goes first, while the node still holds the key.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return order_.front().second;
    }

    void Clear() {
        index_.clear();
        order_.clear();
    }
    std::size_t Size() const { return order_.size(); }
    std::size_t Cap() const { return cap_; }

private:
    std::size_t cap_;
    std::list<std::pair<Key, Value>> order_;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

}  // namespace zt
