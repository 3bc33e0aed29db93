/*
 * Turns the unlock table into a vector indexed by flow number. Columns are checked first, then
 * each row in turn, then that there was a row at all; the first failure ends the load.
 */
#include "retention/UnlockFeature.hpp"

#include "platform/tables/TableReader.hpp"

namespace zt {

bool LoadUnlockFeatures(const TableReader& table, std::vector<UnlockFeature>& out, std::string* error) {
    if (!table.RequireColumns({"flow", "upgrade", "collect_shop", "pve_sprint", "pve_30s", "pve_durable", "pve_hurdle"},
                              error))
        return false;
    // Rows gather here and reach out only after the last check, so a late failure cannot leave a
    // half-filled list.
    std::vector<UnlockFeature> rows;
    for (const TableRow& r : table.Rows()) {
        if (!r.Error().empty()) {
            if (error) *error = r.Error();
            return false;
        }
        int32_t flow = 0;
        UnlockFeature f;
        if (!r.Number("flow", flow, error) || !r.Number("upgrade", f.Upgrade_Unlock, error) ||
            !r.Number("collect_shop", f.Collect_Shop_Unlock, error) ||
            !r.Number("pve_sprint", f.PVE_Sprint_Unlock, error) || !r.Number("pve_30s", f.PVE_30s_Unlock, error) ||
            !r.Number("pve_durable", f.PVE_Durable_Unlock, error) || !r.Number("pve_hurdle", f.PVE_Hurdle_Unlock, error))
            return false;
        // The size is the index this row will take: after flows 0 and 1 it is 2, so a second 1 or
        // a jump to 3 fails.
        if (flow < 0 || static_cast<size_t>(flow) != rows.size()) {
            if (error)
                *error = r.ErrorAt("flow", "flow " + std::to_string(flow) + " out of order, expected " +
                                               std::to_string(rows.size()));
            return false;
        }
        rows.push_back(f);
    }
    if (rows.empty()) {
        if (error) *error = table.Source() + ": unlock table has no rows";
        return false;
    }
    out = std::move(rows);
    return true;
}

}  // namespace zt
