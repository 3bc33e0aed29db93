#pragma once
// The persistent key-value store every saved value of the game goes through.
// Reads of an absent key return the caller's default and write nothing; a write is
// visible to every later read at once. Main thread only.
#include <string>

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

    // End of a frame: hand the frame's writes to permanent storage (never blocks on disk).
    virtual void EndFrame() {}
    // Everything written so far reaches permanent storage before this returns.
    virtual void Close() {}
    // Empty while the store is healthy; otherwise a message for the player (disk full, ...).
    virtual std::string LastError() const { return {}; }
};

}  // namespace zt
