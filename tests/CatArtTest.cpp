/*
 * Exercises the reading of the cat's art in two halves: skin files merged from a folder, and the
 * skeleton file with its bones and pieces. The fault tests write small JSON files into temporary
 * folders and look for telling words in the returned error, so rewording a message can fail them.
 * The last test turns to the shipped art and follows each listed skin from its attachments,
 * through the pieces that show their slots, to picture files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/CatArt.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt {
namespace {

class CatSkinsTest : public ::testing::Test {
protected:
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // following Load sees the whole text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_.Path() + "/" + name) << text; }
    bool Load(std::vector<SkeletonSkin>* skins, std::string* error) {
        return CatArt::LoadSkins(dir_.Path(), skins, error);
    }
    test::TempFolder dir_{"zt-skins"};
};

// Skins are spread over two JSON files beside a text file that is not JSON, so the load succeeds
// only if the text file is passed over. The three skins are then worn together: each fills its own
// slots, "bare" adds nothing, and a slot that none of them fills, "mask", reads as an empty name.
TEST_F(CatSkinsTest, EveryFileIsMergedIntoOneList) {
    Write("a.json", R"({"skins": {"skin/peach": {"body": "body-peach", "tail": "tail-peach"}, "bare": {}}})");
    Write("b.json", R"({"skins": {"hood/crown": {"hood": "hood-crown"}}})");
    Write("notes.txt", "not a skin file");
    std::vector<SkeletonSkin> skins;
    std::string error;
    ASSERT_TRUE(Load(&skins, &error)) << error;
    Skeleton sk;
    for (const SkeletonSkin& s : skins) sk.AddSkin(s);
    ASSERT_EQ(skins.size(), 3u);
    ASSERT_TRUE(sk.SetSkin({"skin/peach", "hood/crown", "bare"}));
    EXPECT_EQ(sk.AttachmentAt("body"), "body-peach");
    EXPECT_EQ(sk.AttachmentAt("tail"), "tail-peach");
    EXPECT_EQ(sk.AttachmentAt("hood"), "hood-crown");
    EXPECT_EQ(sk.AttachmentAt("mask"), "");
}

TEST_F(CatSkinsTest, FaultsNameTheFilesAndLoadNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<std::string> said;
    };
    // The words in the last list must all appear in the error. For a name defined twice that means
    // both files and the skin, so an author can find either definition. The bad JSON case lacks
    // its two last closing braces.
    const Case cases[] = {
        {"a name in two files",
         {{"base.json", R"({"skins": {"hood/red": {"hood": "hood-red"}}})"},
          {"items.json", R"({"skins": {"hood/red": {"hood": "hood-crimson"}}})"}},
         {"items.json", "base.json", "hood/red"}},
        {"bad JSON", {{"base.json", R"({"skins": {"hood/red": {"hood": "hood-red"})"}}, {"base.json", "parse"}},
        {"no skins object", {{"items.json", R"({"skin": {}})"}}, {"items.json", "skins"}},
        {"an attachment that is not a name", {{"items.json", R"({"skins": {"mask/x": {"mask": 3}}})"}},
         {"items.json", "mask/x", "mask"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases reuse file names and the loader reads the whole folder, so a file left from the
        // case before could cause the wrong fault.
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directories(dir_.Path());
        for (const auto& [name, text] : c.files) Write(name, text);
        // One entry is there beforehand, so a failed load that cleared the list or added a partial
        // result would change the size from 1.
        std::vector<SkeletonSkin> skins = {{"kept", {}}};
        std::string error;
        EXPECT_FALSE(Load(&skins, &error));
        for (const std::string& s : c.said) EXPECT_NE(error.find(s), std::string::npos) << error;
        EXPECT_EQ(skins.size(), 1u) << "a failed load leaves the list as it was";
    }
    std::vector<SkeletonSkin> skins;
    std::string error;
    // A folder that does not exist is a failure with its path in the error, not an empty list of
    // skins.
    EXPECT_FALSE(CatArt::LoadSkins(dir_.Path() + "/nowhere", &skins, &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

TEST(CatSkeletonTest, AFaultySkeletonSaysWhatIsWrong) {
    test::TempFolder dir("zt-skeleton");
    const std::string file = dir.Path() + "/skeleton.json";
    struct Case {
        const char* json;
        const char* said;
    };
    // A bone that is well formed, used after the table so that the box of the piece is what the
    // loader has to object to.
    const std::string bone = R"({"name": "body", "motion": "body", "joint": [112, 118]})";
    const Case cases[] = {
        {R"({"bones": [], "pieces": []})", "design"},
        {R"({"design": [240, 200], "bones": [{"name": "b", "motion": "fly", "joint": [0, 0]}], "pieces": []})", "fly"},
        {R"({"design": [240, 200], "bones": [{"name": "low", "motion": "leg-lower", "joint": [0, 0]}], "pieces": []})",
         "parent"},
        {R"({"design": [240, 200], "bones": [{"name": "low", "motion": "leg-lower", "joint": [0, 0], "parent": "up"},
                                            {"name": "up", "motion": "leg-upper", "joint": [0, 0]}], "pieces": []})",
         "must come before"},
        {R"({"design": [240, 200], "bones": [], "pieces": [{"slot": "tail", "bone": "tail", "box": [0, 0, 9, 9]}]})",
         "unknown bone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Opening the stream truncates the file, so each case replaces the one before under the
        // same name.
        std::ofstream(file) << c.json;
        CatArt art;
        std::string error;
        EXPECT_FALSE(CatArt::LoadSkeleton(file, &art, &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find("skeleton.json"), std::string::npos) << error;
    }
    std::ofstream(file) << R"({"design": [240, 200], "bones": [)" + bone +
                               R"(], "pieces": [{"slot": "body", "bone": "body", "box": [48, 84, 0, 68]}]})";
    CatArt art;
    std::string error;
    EXPECT_FALSE(CatArt::LoadSkeleton(file, &art, &error));
    EXPECT_NE(error.find("box"), std::string::npos) << error;
}

// Every piece the shipped base skins put on the cat has its picture.
TEST(CatSkeletonTest, TheBaseSkinsHaveEveryPicture) {
    std::string error;
    const CatArt& art = CatArt::Shared(&error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string dir = CatArt::DefaultArtDir();
    for (const char* name : {"skin/blossom", "skin/harle", "hood/red", "hood/blue", "shirt/stripes", "shirt/green",
                             "mask/hero", "mask/glasses"}) {
        SCOPED_TRACE(name);
        const SkeletonSkin* skin = nullptr;
        for (const SkeletonSkin& s : art.skins)
            if (s.name == name) skin = &s;
        ASSERT_TRUE(skin);
        ASSERT_FALSE(skin->attachments.empty());
        for (const SkinAttachment& a : skin->attachments) {
            // Several pieces may show one slot, each from its own folder, and each needs the
            // picture. The flag catches a slot that no piece shows; without it the inner loop
            // would check nothing and the attachment would pass.
            bool placed = false;
            for (const CatPiece& p : art.pieces) {
                if (p.slot != a.slot) continue;
                placed = true;
                const std::string file = dir + "/cat/" + p.folder + "/" + a.attachment + ".svg";
                EXPECT_TRUE(std::filesystem::exists(file)) << file;
            }
            EXPECT_TRUE(placed) << "no piece shows slot " << a.slot;
        }
    }
}

}  // namespace
}  // namespace zt
