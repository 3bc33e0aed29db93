// The inventory window played through the headless driver: opened from the window bar, its
// marks read back, backgrounds and cats chosen by pressing them, a locked background offered
// for a rewarded ad.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/InventoryWindow.hpp"
#include "retention/InventoryControl.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt {
namespace {

const std::string kWindow = "Canvas/WindowContent/InventoryWindow";

// The quote opened here is left open so that callers can append a longer path and close it
// themselves; the background names contain a space, so the driver needs the whole path quoted.
// Indices count from 0 and names from 1: Entry(1) ends in "Background 2".
std::string Entry(int index) { return "\"" + kWindow + "/Pages/Backgrounds/Background " + std::to_string(index + 1); }
std::string Mark(int index, const char* mark) { return Entry(index) + "/Face/" + mark + "\""; }
// Left unquoted, since no cat's path holds a space. The tab and close paths are quoted by their
// callers, the cat buttons are not.
std::string CatButton(const char* name) { return kWindow + "/Pages/Cats/" + name; }

class InventoryControlTest : public test::DriverFixture {
protected:
    // A player past the window's unlock level with both cats, background 1 and those given.
    void Player(int lastBackground, int currentCharacter, const std::vector<int>& owned) {
        // An ASSERT that fails in this helper leaves only the helper, so the calling test would
        // still run on with a half-prepared player.
        StartGame(11, "2026-12-23T10:00:00");
        Do("frames 2");
        Do("consent accept");
        // The values go into the store first and the restart follows, so the game starts up from
        // them.
        for (const std::string& set :
             {std::string("set int Level 40"), std::string("set int \"Blossom Character Unlock\" 1"),
              std::string("set int \"Harle Character Unlock\" 1"), "set int LastBackground " + std::to_string(lastBackground),
              "set int CurrentCharacter " + std::to_string(currentCharacter)})
            ASSERT_EQ(Do(set), "ok") << set;
        // Only the indices given are written, and each caller here includes 0. For {0, 2} the keys
        // are "Background_Background 1" and "Background_Background 3".
        for (int i : owned) ASSERT_EQ(Do("set int \"Background_Background " + std::to_string(i + 1) + "\" 1"), "ok");
        ASSERT_EQ(Do("restart"), "ok");
        Do("advance 3");  // a rewarded video has loaded
    }
    void Open() {
        // Goes through the window bar's own binding, with 3 as the inventory's number, then runs
        // one frame and confirms that window 3 is the one open.
        ASSERT_EQ(Do("press-bound ButtonWindowSetControl.ChangeWindow 3"), "ok");
        ASSERT_EQ(Do("frames 1"), "ok");
        ASSERT_EQ(Do("window"), "3");
    }
    // Which entries show their in-use mark, which their lock.
    std::vector<int> Marked(const char* mark) {
        // Gives zero-based indices in ascending order, so results compare directly with a sorted
        // list. An answer other than "true" counts as not shown.
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            if (Do("active " + Mark(i, mark)) == "true") out.push_back(i);
        return out;
    }
};

TEST_F(InventoryControlTest, OpeningMarksTheBackgroundInUseAndTheCurrentCatOnly) {
    struct Case {
        int last, cat;
        std::vector<int> owned;
    };
    // With three backgrounds the cases leave {1, 2}, {1} and nothing locked, and between them use
    // each cat as the current one.
    for (const Case& c : {Case{0, 0, {0}}, Case{2, 1, {0, 2}}, Case{1, 0, {0, 1, 2}}}) {
        SCOPED_TRACE(c.last);
        Player(c.last, c.cat, c.owned);
        Open();
        EXPECT_EQ(Marked("InUse"), std::vector<int>{c.last});
        // The entries expected to be locked are those missing from the owned list: for {0, 2} that
        // is {1}.
        std::vector<int> locked;
        for (int i = 0; i < 3; ++i)
            if (std::find(c.owned.begin(), c.owned.end(), i) == c.owned.end()) locked.push_back(i);
        EXPECT_EQ(Marked("Lock"), locked);
        EXPECT_EQ(Do("active \"" + kWindow + "/Pages/Backgrounds\""), "true") << "opens on the backgrounds";
        EXPECT_EQ(Do("active \"" + kWindow + "/Pages/Cats\""), "false");
        ASSERT_EQ(Do("press \"" + kWindow + "/Tabs/Cats\""), "ok");
        ASSERT_EQ(Do("frames 1"), "ok");  // the buttons' faces follow on the page's first frame
        // Stored character 0 is Blossom and 1 is Harle.
        const char* current = c.cat == 0 ? "Blossom" : "Harle";
        const char* other = c.cat == 0 ? "Harle" : "Blossom";
        // The driver answers something other than "ok" when a button does not take the press.
        EXPECT_NE(Do("press " + CatButton(current)), "ok") << "the current cat cannot be chosen again";
        EXPECT_EQ(Do("text " + CatButton(current) + "/State/Label"), "In use");
        EXPECT_EQ(Do("text " + CatButton(other) + "/State/Label"), "Choose");
        // Drops this case's game, so that the next pass sets up its own player from the start.
        driver.reset();
    }
}

TEST_F(InventoryControlTest, AnOwnedBackgroundIsPutInUseAndChoosingItAgainChangesNothing) {
    Player(0, 0, {0, 1});
    Open();
    ASSERT_EQ(Do("press " + Entry(1) + "\""), "ok");
    EXPECT_EQ(Do("get int LastBackground"), "1");
    EXPECT_EQ(Marked("InUse"), std::vector<int>{1});
    // Unlike the current cat's button, the entry in use still takes a press; it is the stored
    // value and the marks that must stay as they were.
    ASSERT_EQ(Do("press " + Entry(1) + "\""), "ok");
    EXPECT_EQ(Do("get int LastBackground"), "1");
    EXPECT_EQ(Marked("InUse"), std::vector<int>{1});
}

TEST_F(InventoryControlTest, ALockedBackgroundIsOfferedForAnAdAndOnlyAPaidAdUnlocksIt) {
    Player(0, 0, {0});
    Open();
    Do("events");
    // Closed without payout: still locked, the background in use unchanged.
    ASSERT_EQ(Do("ad close"), "ok");
    // How the ad will end is told to the driver before the press that asks for the ad.
    ASSERT_EQ(Do("press " + Entry(2) + "\""), "ok");
    Do("advance 1");
    // "absent" is stricter than 0: an ad closed early must not write the key at all.
    EXPECT_EQ(Do("get int \"Background_Background 3\""), "absent");
    EXPECT_EQ(Do("get int LastBackground"), "0");
    EXPECT_EQ(Marked("Lock"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Marked("InUse"), std::vector<int>{0});

    // Watched to the end: owned, its lock gone at once, but not put in use until chosen.
    Do("advance 3");
    ASSERT_EQ(Do("ad earn"), "ok");
    // The same press as before, now with a paying ad. The entry is still locked at this point, so
    // the press asks for the ad instead of choosing the background.
    ASSERT_EQ(Do("press " + Entry(2) + "\""), "ok");
    Do("advance 6");
    EXPECT_EQ(Do("get int \"Background_Background 3\""), "1");
    EXPECT_EQ(Marked("Lock"), std::vector<int>{1});
    EXPECT_EQ(Do("get int LastBackground"), "0");
    EXPECT_NE(Do("events").find("Unlock_Background_Background 3"), std::string::npos);
    // The background is owned now, so this second press takes the other path and puts it in use
    // without an ad.
    ASSERT_EQ(Do("press " + Entry(2) + "\""), "ok");
    EXPECT_EQ(Do("get int LastBackground"), "2");
    EXPECT_EQ(Marked("InUse"), std::vector<int>{2});
}

TEST_F(InventoryControlTest, ChoosingACatMakesItTheRunner) {
    Player(0, 0, {0});
    Open();
    ASSERT_EQ(Do("press \"" + kWindow + "/Tabs/Cats\""), "ok");
    EXPECT_EQ(Do("field PlayerController.curentCharacter"), "Room/Characters/Blossom");
    ASSERT_EQ(Do("press " + CatButton("Harle")), "ok");
    // The choice is checked in three places: the stored index, the runner the player controller
    // holds, and the old cat's object, which must be switched off so that two cats are not on
    // screen.
    EXPECT_EQ(Do("get int CurrentCharacter"), "1");
    EXPECT_EQ(Do("field PlayerController.curentCharacter"), "Room/Characters/Harle");
    EXPECT_EQ(Do("active Room/Characters/Blossom"), "false");
    // The refusal moves with the choice: Harle's button, which took the press a moment ago, now
    // declines it, while Blossom's is open again.
    EXPECT_NE(Do("press " + CatButton("Harle")), "ok");
    EXPECT_EQ(Do("press " + CatButton("Blossom")), "ok") << "the other cat can be chosen back";
    EXPECT_EQ(Do("get int CurrentCharacter"), "0");
}

TEST_F(InventoryControlTest, ACatButtonShowsOnlyOnceThatCatIsOwned) {
    // Player() is not used here because it unlocks both cats; this start leaves Harle at 0.
    StartGame(11, "2026-12-23T10:00:00");
    Do("frames 2");
    Do("consent accept");
    ASSERT_EQ(Do("set int Level 40"), "ok");
    ASSERT_EQ(Do("set int \"Blossom Character Unlock\" 1"), "ok");
    ASSERT_EQ(Do("set int \"Harle Character Unlock\" 0"), "ok");
    ASSERT_EQ(Do("restart"), "ok");
    Open();
    ASSERT_EQ(Do("press \"" + kWindow + "/Tabs/Cats\""), "ok");
    EXPECT_EQ(Do("active " + CatButton("Blossom")), "true");
    EXPECT_EQ(Do("active " + CatButton("Harle")), "false");
    // Owned while the window is open: offered the next time the window opens.
    ASSERT_EQ(Do("set int \"Harle Character Unlock\" 1"), "ok");
    ASSERT_EQ(Do("press \"" + kWindow + "/Close\""), "ok");
    ASSERT_EQ(Do("frames 1"), "ok");
    Open();
    ASSERT_EQ(Do("press \"" + kWindow + "/Tabs/Cats\""), "ok");
    EXPECT_EQ(Do("active " + CatButton("Harle")), "true");
}

// The window on the room alone (no ads): entries against the room's backgrounds, and indices
// that name no entry, as a remote start-up choice may leave in "LastBackground" or
// "CurrentCharacter".
class InventoryInRoomTest : public test::RoomFixture {
protected:
    // Null until Open() has run.
    InventoryControl* control = nullptr;
    void Open() {
        BuildRoom();
        // The room gets one step before the window exists and none after it, so the tests read
        // what instantiating the window has already set up. Values the window should find must be
        // in the store before Open().
        engine.Step(kStep);
        SceneObject* w = engine.Instantiate(MakeInventoryWindow(test::ShippedLayouts(), {}), *canvas);
        control = w->GetComponent<InventoryControl>();
        ASSERT_NE(control, nullptr);
    }
    // The marks are children of the entry's first child and are addressed by position, not by
    // name; position 2 is the in-use mark.
    bool Shown(int entry, int mark) {
        return control->equipBackground[static_cast<size_t>(entry)]->Child(0)->Child(mark)->ActiveSelf();
    }
};

TEST_F(InventoryInRoomTest, EntryNIsTheRoomsBackgroundNAndPutsItInTheRoom) {
    store.SetInt("Background_Background 3", 1);
    Open();
    ASSERT_EQ(control->equipBackground.size(), gm->backgroundSet.size());
    // The window and the room share one index, so both lists must agree in order as well as in
    // size, or a press would put up a different picture from the one shown.
    for (size_t i = 0; i < gm->backgroundSet.size(); ++i) {
        EXPECT_EQ(control->equipBackground[i]->name, "Background " + std::to_string(i + 1));
        EXPECT_EQ(control->equipBackground[i]->name, gm->backgroundSet[i]);
    }
    control->ChangeBackground(2);
    EXPECT_EQ(store.GetInt("LastBackground", -1), 2);
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 3");
    // Locked, and no ads to unlock it with: nothing changes.
    control->ChangeBackground(1);
    EXPECT_EQ(store.GetInt("LastBackground", -1), 2);
    // The -1 default tells a key that was never written from one stored as 0.
    EXPECT_EQ(store.GetInt("Background_Background 2", -1), -1);
}

TEST_F(InventoryInRoomTest, IndicesThatNameNoEntryLogAndDoNothing) {
    store.SetInt("LastBackground", 7);
    store.SetInt("CurrentCharacter", 5);
    Open();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i, 2)) << "no entry is in use";
    // With no valid current cat, neither button is held back, so the player can still choose one.
    for (const Ref<Button>& b : control->equipCharacter) EXPECT_TRUE(b->interactable);
    for (const char* part : {"background 7", "cat 5"})
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }))
            << part;

    // These are one below the first index, one past the last of the three backgrounds, and the
    // largest int, where index + 1 would overflow.
    for (int index : {-1, 3, 2147483647}) {
        SCOPED_TRACE(index);
        control->ChangeBackground(index);
        control->ChangeCharacter(index);
        // A refused index neither replaces the stored value nor corrects it: 7 and 5 stay as they
        // were.
        EXPECT_EQ(store.GetInt("LastBackground", -1), 7);
        EXPECT_EQ(store.GetInt("CurrentCharacter", -1), 5);
    }
    EXPECT_EQ(gm->backgroundRoom->sprite, "Background 1") << "the room kept the picture it fell back to";
}

}  // namespace
}  // namespace zt
