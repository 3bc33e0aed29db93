#pragma once
// A rival runner as authored: its stats and its fixed outfit, one row of the rival table.
#include <string>
#include <vector>

namespace zt {

class TableReader;

struct RivalProfile {
    std::string name;  // the template's name, as stages name it
    float acceleration = 0;
    float maxSpeed = 0;
    float critRate = 0;  // percent per roll
    float animAcceleration = 0;
    float holdLength = 0;
    std::string nameSkin, nameHood, nameShirt, nameMask;
};

// Columns: name, acceleration, maxSpeed, critRate, animAcceleration, holdLength, nameSkin,
// nameHood, nameShirt, nameMask; every outfit piece must be one of `knownSkins`. False with
// *error as file:line:column on the first fault.
bool LoadRivalProfiles(const TableReader& table, const std::vector<std::string>& knownSkins,
                       std::vector<RivalProfile>& out, std::string* error);

}  // namespace zt
