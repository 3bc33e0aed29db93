#pragma once
// One row of the feature-unlock pacing: the displayed player level from which each
// feature is available (1 or less: from the start).
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

class TableReader;

struct UnlockFeature {
    int32_t Upgrade_Unlock = 1;
    int32_t Collect_Shop_Unlock = 1;
    int32_t PVE_Sprint_Unlock = 1;
    int32_t PVE_30s_Unlock = 1;
    int32_t PVE_Durable_Unlock = 1;
    int32_t PVE_Hurdle_Unlock = 1;
};

// Reads the columns flow, upgrade, collect_shop, pve_sprint, pve_30s, pve_durable and
// pve_hurdle. The flow column must count 0, 1, 2... so the row a remote flow number
// selects is the row authored for it. Any bad row fails the load with `error` naming its
// cell, and `out` keeps what it held.
bool LoadUnlockFeatures(const TableReader& table, std::vector<UnlockFeature>& out, std::string* error);

}  // namespace zt
