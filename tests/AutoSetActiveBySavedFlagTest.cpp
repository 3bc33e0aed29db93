// The saved-flag switch: each time its object becomes active it stays only while the flag
// says so.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "retention/AutoSetActiveBySavedFlag.hpp"

namespace zt {
namespace {

// With isSame set, the object stays only for a saved 1; without it, the object stays for
// everything but 1. A key that was never written gives the same result as 0.
TEST(AutoSetActiveBySavedFlagTest, KeepsItsObjectOnlyWhenTheFlagMatches) {
    struct Case {
        bool isSame;
        std::optional<int> saved;  // none: never written
        bool kept;
    };
    const Case cases[] = {
        {false, std::nullopt, true}, {false, 0, true}, {false, 2, true}, {false, 1, false}, {false, -1, true},
        {true, std::nullopt, false}, {true, 0, false}, {true, 2, false}, {true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isSame ? "same " : "not same ") + (c.saved ? std::to_string(*c.saved) : "absent"));
        // Each case gets its own engine and store, so no saved value leaks into the next one.
        Engine e{1};
        MemoryPrefStore store;
        e.Provide<PrefStore>(&store);
        // Stored before Build, because the flag is checked as the scene comes up.
        if (c.saved) store.SetInt("Starter_Pack", *c.saved);
        SceneObject* offer = nullptr;
        e.Build([&] {
            offer = e.CreateRoot("Offer");
            auto* flag = offer->AddComponent<AutoSetActiveBySavedFlag>();
            flag->pref = "Starter_Pack";
            flag->isSame = c.isSame;
        });
        EXPECT_EQ(offer->ActiveSelf(), c.kept);
    }
}

TEST(AutoSetActiveBySavedFlagTest, ChecksAgainEachTimeItsObjectBecomesActive) {
    Engine e{1};
    MemoryPrefStore store;
    e.Provide<PrefStore>(&store);
    SceneObject* page = e.CreateRoot("Page");
    SceneObject* offer = nullptr;
    e.Build([&] {
        offer = page->AddChild("Offer");
        auto* flag = offer->AddComponent<AutoSetActiveBySavedFlag>();
        flag->pref = "Starter_Pack";
        flag->isSame = false;
    });
    EXPECT_TRUE(offer->ActiveSelf());
    store.SetInt("Starter_Pack", 1);  // bought
    // Hiding and showing the parent makes the offer active again without touching its own switch,
    // and that is enough to trigger the check, which then turns the offer itself off.
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_FALSE(offer->ActiveSelf()) << "the parent shown again: the offer checks and goes";
    store.SetInt("Starter_Pack", 0);
    // The offer switched itself off, so it has to be turned on directly; with 0 saved, the new
    // check lets it stay.
    offer->SetActive(true);
    EXPECT_TRUE(offer->ActiveSelf());
}

}  // namespace
}  // namespace zt
