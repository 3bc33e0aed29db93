// The layout loader: what a designer can get wrong in a file fails the load with the file
// and the node's path; what code gets wrong when it wires a layout fails its build.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "content/GameContent.hpp"
#include "content/Layout.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "retention/PanelControl.hpp"
#include "tests/support/LayoutFixture.hpp"

namespace zt {
namespace {

// Reads the whole styles file into one string and gives it to a new set. The check is an EXPECT
// because an ASSERT returns without a value, which a function returning a LayoutSet cannot do;
// after a failure the tests still run, with the set as SetStyles left it.
LayoutSet WithShippedStyles() {
    std::ifstream in(DefaultContentDir() + "/layouts/styles.json");
    const std::string styles((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LayoutSet set;
    std::string err;
    EXPECT_TRUE(set.SetStyles(styles, &err)) << err;
    return set;
}

// One panel holding the given child node.
std::string WithChild(const std::string& child) {
    // The child goes in as raw text, not as a parsed node, so one argument may hold several nodes
    // parted by commas: the case with two groups named "X" relies on this. The fixed parents are
    // why the expected paths start with Win/Box.
    return R"({"name": "Win", "kind": "panel", "rect": [0, 0, 100, 100], "children": [
        {"name": "Box", "kind": "group", "children": [)" + child + "]}]}";
}

TEST(LayoutTest, FaultsInAFileNameTheFileAndTheNodePath) {
    struct Case {
        const char* child;
        const char* message;
    };
    // An expected message is only a part of the error. Those starting with "bad: " also pin the
    // layout's name and the full node path; the shorter ones pin just the reason.
    const Case cases[] = {
        {R"({"name": "Lbl", "kind": "label"})", "bad: Win/Box/Lbl: unknown kind \"label\""},
        {R"({"name": "Lbl", "kind": "text", "style": "titel"})", "bad: Win/Box/Lbl: unknown style preset \"titel\""},
        {R"({"name": "Lbl", "kind": "termLabel", "style": "title"})", "bad: Win/Box/Lbl: termLabel without a term"},
        {R"({"name": "Btn", "kind": "button", "bind": "SettingControl"})", "bad: Win/Box/Btn: binding \"SettingControl\": not Type.Operation"},
        {R"({"name": "Btn", "kind": "button", "bind": "A.B 1x"})", "argument \"1x\" is not a value"},
        {R"({"name": "Btn", "kind": "button", "bind": "A.B \"open"})", "an unclosed quote"},
        {R"({"name": "Img", "kind": "decor", "color": "#12345"})", "bad: Win/Box/Img: unknown colour \"#12345\""},
        {R"({"name": "Img", "kind": "decor", "rect": [0, 0, 10]})", "rect is not [x, y, w, h]"},
        {R"({"name": "Img", "kind": "decor", "colour": "ink"})", "unknown field \"colour\""},
        {R"({"name": "Lbl", "kind": "text", "style": "body", "bind": "A.B"})", "bind and actOnPress belong to button"},
        {R"({"name": "X", "kind": "group"}, {"name": "X", "kind": "group"})", "Win/Box: two children named \"X\""},
        {R"({"name": "a/b", "kind": "group"})", "cannot be part of a path"},
    };
    for (const Case& c : cases) {
        // A fresh set for each case, so the Find below can only see what this one Parse left
        // behind.
        LayoutSet set = WithShippedStyles();
        std::string err;
        EXPECT_FALSE(set.Parse("bad", WithChild(c.child), &err)) << c.child;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.child << "\n  got: " << err;
        // A rejected layout must not stay registered, not even in part: looking up its name gives
        // null.
        EXPECT_EQ(set.Find("bad"), nullptr);
    }
}

// The way an argument is written decides its type: 3 gives an int, 1.5 a float, true a bool, and
// quoted text a string that may hold spaces. No argument at all gives the default BindArg.
TEST(LayoutTest, BindingArgumentsKeepTheirType) {
    struct Case {
        const char* text;
        BindArg arg;
    };
    const Case cases[] = {
        {"T.Op", BindArg{}},          {"T.Op 3", BindArg{3}},          {"T.Op -2", BindArg{-2}},
        {"T.Op 1.5", BindArg{1.5f}},  {"T.Op true", BindArg{true}},    {"T.Op false", BindArg{false}},
        {"T.Op \"a b\"", BindArg{std::string("a b")}},
    };
    for (const Case& c : cases) {
        LayoutBinding b;
        std::string err;
        ASSERT_TRUE(ParseLayoutBinding(c.text, b, &err)) << c.text << ": " << err;
        EXPECT_EQ(b.type, "T");
        EXPECT_EQ(b.operation, "Op");
        EXPECT_EQ(b.arg, c.arg) << c.text;
    }
    LayoutBinding b;
    // In order: nothing at all, no type, no operation, a space with no argument after it, a type
    // starting with a digit, and a number beyond a 32-bit int (the largest is 2147483647). The
    // null error pointer also shows that a caller may decline the message.
    for (const char* bad : {"", ".Op", "T.", "T.Op ", "1T.Op", "T.Op 99999999999"})
        EXPECT_FALSE(ParseLayoutBinding(bad, b, nullptr)) << bad;
}

TEST(LayoutTest, TheShippedLayoutsLoad) {
    for (const char* name : {"hub", "window_bar", "boost_bar", "upgrade_window", "notice_gold",
                             "settings", "rate_us", "level_up", "notice_diamond", "sale", "remind"})
        EXPECT_NE(test::ShippedLayouts().Find(name), nullptr) << name;
}

// Parses one small layout for each test. Its root is bound to PanelControl, which the layout
// itself does not add, so each test decides whether that target exists, is missing or is declared
// absent.
class LayoutBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(set.Parse("win", R"({"name": "Win", "kind": "backdrop", "rect": [0, 0, 720, 1280],
            "bind": "PanelControl.DestroyMe", "children": [
              {"name": "Panel", "kind": "panel", "rect": [10, 20, 300, 200], "color": "panel", "children": [
                {"name": "Title", "kind": "text", "rect": [0, 0, 300, 50], "style": "title", "text": "Hi"},
                {"name": "Hidden", "kind": "group", "active": false}]}]})",
                              &err))
            << err;
    }
    // Initialised when the fixture is constructed, before SetUp runs, so the "title" preset is
    // already known when the layout using it is parsed.
    LayoutSet set = WithShippedStyles();
    Engine engine;
};

// Follows the order a caller keeps: create the objects, add the components the bindings name, wire
// the pointers, then Finish. Bindings are resolved in Finish, so PanelControl may arrive after
// BuildUnder.
TEST_F(LayoutBuildTest, BuildsTheTreeStylesItsLabelsAndBindsToComponentsAddedAfterIt) {
    SceneObject* root = nullptr;
    Text* title = nullptr;
    engine.Build([&] {
        LayoutBuild build(set.Find("win"), "win");
        root = build.BuildUnder(*engine.CreateRoot("Canvas"));
        ASSERT_NE(root, nullptr);
        root->AddComponent<PanelControl>();  // after the objects, before the bindings
        // The path starts below the root, so "Win" is not part of it, and the pointer's type picks
        // which component is fetched.
        EXPECT_TRUE(build.Wire(title, "Panel/Title"));
        EXPECT_NO_THROW(build.Finish());
    });
    // An ASSERT that fails inside the lambda leaves only the lambda, so title has to be checked
    // again before it is used here.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Hi");
    EXPECT_EQ(title->fontSize, set.Styles().Find("title")->size);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(root->Find("Panel")->WorldRect().x, 10);
    EXPECT_FALSE(root->Find("Panel/Hidden")->ActiveSelf());
    const Button* b = root->GetComponent<Button>();
    ASSERT_EQ(b->onClick.size(), 1u);
    EXPECT_EQ(b->onClick[0].operation, "DestroyMe");
    EXPECT_EQ(b->onClick[0].target.Get(), root->GetComponent<PanelControl>());
}

TEST_F(LayoutBuildTest, AMissingPathOrBindingTargetFailsTheBuildNamingTheNode) {
    engine.Build([&] {
        LayoutBuild build(set.Find("win"), "win");
        build.BuildUnder(*engine.CreateRoot("Canvas"));
        Text* t = nullptr;
        Button* notThere = nullptr;
        // Wire reports a failure by returning false and noting a fault; it does not throw, so one
        // build can gather several faults before Finish.
        EXPECT_FALSE(build.Wire(t, "Panel/Titel"));
        EXPECT_FALSE(build.Wire(notThere, "Panel/Title"));
        EXPECT_THROW(build.Finish(), LayoutError);  // no PanelControl was added
        const std::vector<std::string>& f = build.Faults();
        // Two faults from Wire and one from Finish, kept in the order they arose. The size is
        // asserted first because the lines below index up to f[2].
        ASSERT_EQ(f.size(), 3u) << ::testing::PrintToString(f);
        EXPECT_EQ(f[0], "layout win: Win/Panel/Titel: no such object");
        EXPECT_EQ(f[1], "layout win: Win/Panel/Title: has no Button");
        EXPECT_EQ(f[2], "layout win: Win: no PanelControl for binding PanelControl.DestroyMe");
    });
}

TEST_F(LayoutBuildTest, ATargetGivenAsAbsentDropsItsBindings) {
    engine.Build([&] {
        LayoutBuild build(set.Find("win"), "win");
        SceneObject* root = build.BuildUnder(*engine.CreateRoot("Canvas"));
        // Giving null for the type says that its absence is intended. Finish then drops the click
        // binding, where the same layout without this call throws in the test above.
        build.Target<PanelControl>(nullptr);
        EXPECT_NO_THROW(build.Finish());
        EXPECT_TRUE(root->GetComponent<Button>()->onClick.empty());
    });
}

}  // namespace
}  // namespace zt
