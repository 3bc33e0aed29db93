/*
 * Loads or creates the identifier once, in the constructor, so later reads touch no file.
 */
#include "platform/device/DeviceId.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>

namespace zt {

std::string NewDeviceId() {
    std::random_device rd;
    std::string id;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        uint32_t word = rd();
        // Lowest four bits first: the word 0x1234abcd adds "dcba4321".
        for (int j = 0; j < 8; ++j, word >>= 4) id += hex[word & 0xf];
    }
    return id;
}

StoredDeviceId::StoredDeviceId(const std::string& dataDir) {
    const std::string path = dataDir + "/device_id";
    {
        std::ifstream in(path);
        std::string line;
        if (in && std::getline(in, line) && line.size() == 32 &&
            line.find_first_not_of("0123456789abcdef") == std::string::npos) {
            id_ = line;
            stored_ = true;
            return;
        }
    }
    id_ = NewDeviceId();
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id_ << '\n';
        // id_ is already set, so a failed write loses only the storing.
        if (!out.flush()) return;
    }
    // Renaming a finished file means a run stopped mid-write leaves its partial text in the .tmp
    // file, not at `path`.
    stored_ = std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace zt
