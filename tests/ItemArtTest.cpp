// Every picture the catalogue and the cat's skins name is a file that draws something.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

namespace fs = std::filesystem;

const std::string kArt = ZT_SOURCE_DIR "/content/art";

// Empty when the file rasterises to at least one visible pixel, else why not.
std::string DrawProblem(const std::string& path) {
    if (!fs::is_regular_file(path)) return "no such file";
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return SDL_GetError();
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 64, 64);
    SDL_RWclose(rw);
    if (!raw) return std::string("not an SVG: ") + IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return SDL_GetError();
    bool seen = false;
    for (int y = 0; y < s->h && !seen; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w && !seen; ++x) seen = row[x * 4 + 3] != 0;
    }
    SDL_FreeSurface(s);
    return seen ? std::string() : "draws nothing";
}

std::vector<fs::path> JsonFiles(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path());
    return out;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Every "icon" text anywhere in a catalogue file: the records' layout is the catalogue's business.
void CollectIcons(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "icon" && value.is_string()) out.insert(value.get<std::string>());
            else CollectIcons(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectIcons(v, out);
    }
}

// (No plain-text case: SDL_image 2.6 leaks the parsed image of a file that is not SVG at all, which
// the sanitizer build would report against this test.)
TEST(ItemArtTest, TheCheckRefusesMissingAndBlankFiles) {
    test::TempFolder dir("zt-itemart");
    ASSERT_FALSE(dir.Path().empty());
    const std::string good = dir.Path() + "/good.svg", blank = dir.Path() + "/blank.svg";
    std::ofstream(good) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">)"
                           R"(<circle cx="32" cy="32" r="8" fill="#ff0000"/></svg>)";
    std::ofstream(blank) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"></svg>)";
    EXPECT_EQ(DrawProblem(good), "");
    EXPECT_NE(DrawProblem(blank), "");
    EXPECT_EQ(DrawProblem(dir.Path() + "/absent.svg"), "no such file");
}

TEST(ItemArtTest, EveryCataloguePictureAndTierBadgeDraws) {
    std::set<std::string> names;
    const auto files = JsonFiles(ZT_SOURCE_DIR "/content/data/catalogue");
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        const nlohmann::json j = ReadJson(f);
        ASSERT_FALSE(j.is_discarded()) << f;
        const size_t before = names.size();
        CollectIcons(j, names);
        EXPECT_GT(names.size(), before) << f << " names no pictures";
    }
    for (int tier = 0; tier <= 4; ++tier) names.insert("icons/tier" + std::to_string(tier));
    for (const std::string& name : names) EXPECT_EQ(DrawProblem(kArt + "/" + name + ".svg"), "") << name;
}

// An attachment is drawn once for each piece of its slot in the skeleton, each from the piece's
// folder; a slot no piece draws would make the item invisible.
TEST(ItemArtTest, EveryAttachmentOfEverySkinDrawsInEachPieceOfItsSlot) {
    const nlohmann::json skeleton = ReadJson(kArt + "/cat/skeleton.json");
    ASSERT_TRUE(!skeleton.is_discarded() && skeleton.contains("pieces"));
    std::map<std::string, std::vector<std::string>> folders;  // slot -> piece folders
    for (const auto& piece : skeleton["pieces"]) {
        const std::string slot = piece.value("slot", "");
        folders[slot].push_back(piece.value("folder", slot));
    }
    const auto files = JsonFiles(kArt + "/cat/skins");
    ASSERT_FALSE(files.empty());
    size_t pieces = 0;
    for (const fs::path& f : files) {
        const nlohmann::json j = ReadJson(f);
        ASSERT_TRUE(!j.is_discarded() && j.contains("skins") && j["skins"].is_object()) << f;
        for (const auto& [skin, slots] : j["skins"].items()) {
            for (const auto& [slot, attachment] : slots.items()) {
                ASSERT_TRUE(attachment.is_string()) << f << ": " << skin << " " << slot;
                const auto drawn = folders.find(slot);
                EXPECT_NE(drawn, folders.end()) << f.filename() << ": " << skin << " puts a piece on slot \"" << slot
                                                << "\", which the skeleton never draws";
                if (drawn == folders.end()) continue;
                for (const std::string& folder : drawn->second) {
                    const std::string rel = "cat/" + folder + "/" + attachment.get<std::string>() + ".svg";
                    EXPECT_EQ(DrawProblem(kArt + "/" + rel), "") << f.filename() << ": " << skin << " -> " << rel;
                    ++pieces;
                }
            }
        }
    }
    EXPECT_GT(pieces, 0u);
}

}  // namespace
}  // namespace zt
