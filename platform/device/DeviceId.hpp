#pragma once
// The device's unique identifier: random, made at the first launch and kept in the data
// folder, so it stays the same across launches of one install. It is never logged.
#include <string>

namespace zt {

class DeviceId {
public:
    virtual ~DeviceId() = default;
    virtual const std::string& UniqueIdentifier() const = 0;
};

// Reads FOLDER/device_id, or writes a new random one there. An unreadable or unwritable file
// still yields an identifier for this run.
class StoredDeviceId final : public DeviceId {
public:
    explicit StoredDeviceId(const std::string& dataDir);
    const std::string& UniqueIdentifier() const override { return id_; }
    bool Stored() const { return stored_; }  // false when it could not be kept for next time

private:
    std::string id_;
    bool stored_ = false;
};

class FakeDeviceId final : public DeviceId {
public:
    explicit FakeDeviceId(std::string id) : id_(std::move(id)) {}
    const std::string& UniqueIdentifier() const override { return id_; }

private:
    std::string id_;
};

// 32 lowercase hex digits from the system's random source.
std::string NewDeviceId();

}  // namespace zt
