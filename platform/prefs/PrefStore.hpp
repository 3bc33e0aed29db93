#pragma once
// The persistent key-value store every saved value of the game goes through.
// Reads of an absent key return the caller's default and write nothing; a write is
// visible to every later read at once. Main thread only.
#include <string>

#include "platform/prefs/SaveKey.hpp"

namespace zt {

class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Typed keys: the key gives the type and the read default.
    int Get(const SaveKey<int>& key) { return GetInt(key.name, key.fallback); }
    float Get(const SaveKey<float>& key) { return GetFloat(key.name, key.fallback); }
    std::string Get(const SaveKey<std::string>& key) { return GetString(key.name, key.fallback); }
    void Set(const SaveKey<int>& key, int value) { SetInt(key.name, value); }
    void Set(const SaveKey<float>& key, float value) { SetFloat(key.name, value); }
    void Set(const SaveKey<std::string>& key, const std::string& value) { SetString(key.name, value); }

    // End of a frame: hand the frame's writes to permanent storage (never blocks on disk).
    virtual void EndFrame() {}
    // Everything written so far reaches permanent storage before this returns.
    virtual void Close() {}
    // Empty while the store is healthy; otherwise a message for the player (disk full, ...).
    virtual std::string LastError() const { return {}; }
};

}  // namespace zt
