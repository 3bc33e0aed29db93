/*
 * Turns the rival table into RivalProfile records, checking each row as it is read. Accepted rows
 * gather in a local list that replaces the caller's only after the last check, so a failed load
 * leaves the caller's records as they were. The first fault ends the load with false.
 */
#include "challenges/RivalProfile.hpp"

#include <algorithm>

#include "platform/tables/TableReader.hpp"

namespace zt {
namespace {
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}
}  // namespace

bool LoadRivalProfiles(const TableReader& table, const std::vector<std::string>& knownSkins,
                       std::vector<RivalProfile>& out, std::string* error) {
    if (!table.RequireColumns({"name", "acceleration", "maxSpeed", "critRate", "animAcceleration", "holdLength",
                               "nameSkin", "nameHood", "nameShirt", "nameMask"},
                              error))
        return false;
    std::vector<RivalProfile> rivals;
    for (const TableRow& r : table.Rows()) {
        if (!r.Error().empty()) return Fail(error, r.Error());
        RivalProfile p;
        p.name = r.Trimmed("name");
        if (p.name.empty()) return Fail(error, r.ErrorAt("name", "a rival needs a name"));
        // Stages refer to a rival by this name, so it must be unique. The names are compared after
        // trimming.
        for (const RivalProfile& q : rivals)
            if (q.name == p.name) return Fail(error, r.ErrorAt("name", "a second rival called \"" + p.name + "\""));
        // These readers receive the error string themselves, so the row only has to return. Zero
        // passes here and is refused below for acceleration and top speed.
        if (!r.NonNegative("acceleration", p.acceleration, error) || !r.NonNegative("maxSpeed", p.maxSpeed, error) ||
            !r.NonNegative("critRate", p.critRate, error) ||
            !r.NonNegative("animAcceleration", p.animAcceleration, error) ||
            !r.NonNegative("holdLength", p.holdLength, error))
            return false;
        // A rival that never moves could never lose nor win.
        if (p.acceleration <= 0) return Fail(error, r.ErrorAt("acceleration", "a rival must accelerate"));
        if (p.maxSpeed <= 0) return Fail(error, r.ErrorAt("maxSpeed", "a rival needs a top speed above 0"));
        if (p.critRate > 100) return Fail(error, r.ErrorAt("critRate", "a chance above 100 percent"));
        p.nameSkin = r.Trimmed("nameSkin");
        p.nameHood = r.Trimmed("nameHood");
        p.nameShirt = r.Trimmed("nameShirt");
        p.nameMask = r.Trimmed("nameMask");
        // Each piece is looked up in the same knownSkins list, whatever its slot. The empty cell
        // is tested first so that the message speaks of a missing piece, not an unknown one.
        for (const char* column : {"nameSkin", "nameHood", "nameShirt", "nameMask"}) {
            const std::string piece = r.Trimmed(column);
            if (piece.empty()) return Fail(error, r.ErrorAt(column, "the outfit needs every piece"));
            if (std::find(knownSkins.begin(), knownSkins.end(), piece) == knownSkins.end())
                return Fail(error, r.ErrorAt(column, "\"" + piece + "\" is no skin of the cat"));
        }
        rivals.push_back(std::move(p));
    }
    // Reached with no rivals when the table has its columns but no rows.
    if (rivals.empty()) return Fail(error, table.Source() + ": no rivals");
    out = std::move(rivals);
    return true;
}

}  // namespace zt
