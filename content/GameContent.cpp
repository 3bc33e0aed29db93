/*
 * Loads the authored content in one pass, stopping at the first table, layout or art file that is
 * refused and passing that loader's message to the caller. Single tables share a read, parse and
 * load step; the catalogues and layouts are read as folders. Challenges need two tables in
 * sequence, because the stages are checked against the rival names and the rivals against the cat
 * art's skins.
 */
#include "content/GameContent.hpp"

#include "content/CatArt.hpp"
#include "content/RivalTemplates.hpp"
#include "platform/device/ContentFolders.hpp"
#include "platform/tables/TableReader.hpp"

#include <cstdlib>

namespace zt {
namespace {

// Rows are gathered in a local list and moved to out only when the whole table passes, so a
// failure leaves out untouched. A blank name and a table with no rows are both refused.
bool LoadBackgrounds(const TableReader& table, std::vector<std::string>& out, std::string* error) {
    if (!table.RequireColumns({"name"}, error)) return false;
    std::vector<std::string> names;
    for (const TableRow& r : table.Rows()) {
        if (!r.Error().empty()) {
            if (error) *error = r.Error();
            return false;
        }
        std::string name = r.Trimmed("name");
        if (name.empty()) {
            if (error) *error = r.ErrorAt("name", "a background needs a name");
            return false;
        }
        names.push_back(std::move(name));
    }
    if (names.empty()) {
        if (error) *error = table.Source() + " has no backgrounds";
        return false;
    }
    out = std::move(names);
    return true;
}

// The cat's skeleton and skins are art files; a broken one stops the start with its name
// rather than leaving an undressed cat.
bool CatArtLoads(std::string* error) {
    std::string why;
    // The returned art is not needed here; failure shows as a non-empty reason, so that is what
    // gets tested.
    CatArt::Shared(&why);
    if (why.empty()) return true;
    if (error) *error = why;
    return false;
}

// The rivals first, so the stage table can refuse a rival nobody authored.
bool LoadChallenges(const std::string& dataDir, GameContent& out, std::string* error) {
    const std::string rivalsPath = dataDir + "/rivals.csv";
    const std::string stagesPath = dataDir + "/challenge_stages.csv";
    std::string text;
    if (!TableReader::ReadFile(rivalsPath, text, error)) return false;
    std::vector<RivalProfile> rivals;
    {
        std::string why;
        const CatArt& art = CatArt::Shared(&why);
        if (!why.empty()) {
            if (error) *error = why;
            return false;
        }
        std::vector<std::string> skins;
        for (const SkeletonSkin& s : art.skins) skins.push_back(s.name);
        const TableReader table(rivalsPath, text);
        if (!LoadRivalProfiles(table, skins, rivals, error)) return false;
    }
    // The text buffer is reused; the rivals' table above has already gone out of scope.
    if (!TableReader::ReadFile(stagesPath, text, error)) return false;
    const TableReader table(stagesPath, text);
    std::vector<std::string> names;
    for (const RivalProfile& r : rivals) names.push_back(r.name);
    ChallengeStages stages;
    if (!LoadChallengeStages(table, names, stages, error)) return false;
    // Must come before the moves below, which take the contents of rivals and stages.
    AttachRivalTemplates(stages, rivals, &out.rivalTemplates);
    out.rivals = std::move(rivals);
    out.stages = std::move(stages);
    return true;
}

}  // namespace

std::string DefaultContentDir() {
    return ContentFolder("data", "ZOOMTAIL_CONTENT_DIR");
}

bool LoadGameContent(const std::string& dataDir, GameContent& out, std::string* error) {
    // Each loader names the file, line and column of what it refuses.
    const auto load = [&](const std::string& file, const auto& loader, auto& target) {
        const std::string path = dataDir + "/" + file;
        std::string text;
        if (!TableReader::ReadFile(path, text, error)) return false;
        const TableReader table(path, text);
        return loader(table, target, error);
    };
    // The && chain fixes the order and skips the rest after a failure, so out then keeps what
    // earlier steps loaded. For example, a bad unlock_features.csv leaves the running machine and
    // backgrounds already filled.
    return load("running_machine.csv", LoadRunningMachine, out.runningMachine) &&
           load("backgrounds.csv", LoadBackgrounds, out.backgrounds) &&
           load("unlock_features.csv", LoadUnlockFeatures, out.unlockFeatures) &&
           LoadCatalogueFolder(dataDir + "/catalogue", out.catalogues, error) &&
           out.layouts.Load(dataDir + "/layouts", error) && CatArtLoads(error) &&
           LoadChallenges(dataDir, out, error) &&
           load("achievements.csv", LoadAchievementRows, out.achievements);
}

}  // namespace zt
