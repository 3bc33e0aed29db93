#include "content/GameContent.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zt {
namespace {
bool ReadFile(const std::string& path, std::string& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

std::string DefaultContentDir() {
    if (const char* env = std::getenv("ZOOMTAIL_CONTENT_DIR"); env && *env) return env;
    return std::string(ZT_SOURCE_DIR) + "/content/data";
}

bool LoadGameContent(const std::string& dataDir, GameContent& out, std::string* error) {
    std::string text;
    if (!ReadFile(dataDir + "/running_machine.csv", text, error)) return false;
    std::string why;
    if (!LoadRunningMachine(text, out.runningMachine, &why)) {
        if (error) *error = dataDir + "/running_machine.csv: " + why;
        return false;
    }
    if (!ReadFile(dataDir + "/backgrounds.csv", text, error)) return false;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    out.backgrounds.clear();
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        if (!line.empty()) out.backgrounds.push_back(line);
    }
    if (out.backgrounds.empty()) {
        if (error) *error = dataDir + "/backgrounds.csv has no backgrounds";
        return false;
    }
    if (!ReadFile(dataDir + "/unlock_features.csv", text, error)) return false;
    if (!LoadUnlockFeatures(text, out.unlockFeatures, &why)) {
        if (error) *error = dataDir + "/unlock_features.csv: " + why;
        return false;
    }
    return out.layouts.Load(dataDir + "/layouts", error);
}

}  // namespace zt
