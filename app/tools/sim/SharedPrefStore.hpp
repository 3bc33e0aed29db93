#pragma once
// A simulated player's save: an in-memory store that outlives each session, so closing the
// game and starting it again finds everything as a save file would, without touching disk.
#include <memory>
#include <string>

#include "platform/prefs/MemoryPrefStore.hpp"

namespace zt::sim {

class SharedPrefStore final : public PrefStore {
public:
    explicit SharedPrefStore(std::shared_ptr<MemoryPrefStore> save) : save_(std::move(save)) {}

    int GetInt(const std::string& key, int defaultValue) override { return save_->GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int value) override { save_->SetInt(key, value); }
    float GetFloat(const std::string& key, float defaultValue) override { return save_->GetFloat(key, defaultValue); }
    void SetFloat(const std::string& key, float value) override { save_->SetFloat(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return save_->GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override { save_->SetString(key, value); }

private:
    std::shared_ptr<MemoryPrefStore> save_;
};

}  // namespace zt::sim
