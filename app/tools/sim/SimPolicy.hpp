#pragma once
// What a simulated player does, read from a small JSON file in content/sim/. Every rule maps
// to what a player can do on screen: tap, press a button, claim, start a race, watch an ad.
#include <filesystem>
#include <string>
#include <vector>

namespace zt::sim {

struct SimPolicy {
    enum class Upgrades { None, Cheapest, Speed, Acceleration, Crit };
    enum class Autorun { Off, Granted, Ads, Owned };

    std::string name;
    double tapsPerSecond = 0;        // 0: never taps
    Upgrades upgrades = Upgrades::None;
    Autorun autorun = Autorun::Off;  // Granted: switched on whenever the game offers the toggle
    bool watchAds = false;           // rewarded boost ads, the race's five-times claim
    double fillRate = 1.0;           // share of ad requests the simulated network fills
    std::vector<std::string> challenges;  // race kinds played when unlocked, in this order
    bool claimDaily = false;
    bool claimTimer = false;
    bool acceptConsent = true;
    double thinkSeconds = 1.0;       // how often the player looks at the screen
    // Local times ("HH:MM") a session starts each day, and its length; empty: never closes.
    std::vector<int> sessionStartsMinute;
    int sessionMinutes = 0;
};

// Reads and checks one policy file; on a fault `error` names the file and the field.
bool LoadSimPolicy(const std::filesystem::path& file, SimPolicy* out, std::string* error);

// The policy file for NAME in `dir` (NAME.json).
std::filesystem::path SimPolicyFile(const std::filesystem::path& dir, const std::string& name);

// The race kinds a policy may name.
bool IsRaceKind(const std::string& kind);

}  // namespace zt::sim
