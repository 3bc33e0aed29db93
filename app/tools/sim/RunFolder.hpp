#pragma once
// A finished run folder read whole into what the report needs: each run group's description,
// its players' first times (levels, the first upgrade, unlocks), the gold they earned and the
// time they spent at each level, and every player's level at each sample time.
//
// Reading checks everything before anything is kept: a malformed row is an error naming its
// file and line, and the caller writes nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zt::sim {

// What a player earned while at one level, between samples that began at that level.
struct LevelStay {
    double gold = 0;
    double seconds = 0;
};

struct PlayerRecord {
    long long id = 0;
    // The first game time at which the player was seen at each level (from the level events
    // and the samples, whichever is earlier). A level skipped by a jump has no entry.
    std::map<int, double> levelReached;
    std::optional<double> firstUpgrade;
    std::map<std::string, double> unlocks;  // feature → first time
    std::map<int, LevelStay> stays;         // level → gold earned and seconds spent there
};

// Every player's level at one sample time.
struct LevelSample {
    double time_s = 0;
    std::vector<int> levels;
};

struct FolderGroup {
    std::string id;  // <G> in the file names
    std::string policy;
    std::string remote;   // "NAME=V;NAME2=V", empty when none
    std::string content;  // a folder, empty for the game's own tables
    long long declaredPlayers = 0;
    std::string seed;
    double hours = 0;
    std::vector<PlayerRecord> players;  // by id
    std::vector<LevelSample> samples;   // by time
};

struct RunFolder {
    std::vector<FolderGroup> groups;  // in groups.csv's order
};

// Reads groups.csv and every group's sample and event files under `dir`.
bool ReadRunFolder(const std::filesystem::path& dir, RunFolder& out, std::string* error);

}  // namespace zt::sim
