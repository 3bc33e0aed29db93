#pragma once
// A simulated player's save: kept in memory across the player's sessions, so closing the game
// and starting it again finds everything as a save file would, without touching disk.
// The game reads and writes a handful of keys every frame, nearly always through the same
// key objects, so each session's store remembers where the last keys it saw are kept.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/prefs/PrefStore.hpp"
#include "platform/prefs/PrefValue.hpp"

namespace zt::sim {

// The values themselves; a node map, so a value stays where it is once written.
using SimSave = std::unordered_map<std::string, PrefValue>;

class SharedPrefStore final : public PrefStore {
public:
    explicit SharedPrefStore(std::shared_ptr<SimSave> save) : save_(std::move(save)) {}

    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;

private:
    struct Recent {
        const std::string* asked = nullptr;  // the caller's key object, checked by its text too
        std::string key;
        PrefValue* value = nullptr;  // null: the key is absent
    };
    // Two places for each key object's address, so two keys used every frame whose
    // addresses meet in one set do not keep pushing each other out.
    static constexpr size_t kSets = 128;
    std::shared_ptr<SimSave> save_;
    std::array<Recent, 2 * kSets> recent_{};
    std::array<unsigned char, kSets> lastUsed_{};  // per set: the place hit or filled last

    PrefValue* Find(const std::string& key, bool create);
    PrefValue* FindSlow(size_t set, const std::string& key, bool create);
};

}  // namespace zt::sim
