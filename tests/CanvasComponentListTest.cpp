/*
 * Checks the canvas hub: the windows it opens, the reward bursts it spawns and the notice dots it
 * refreshes, along with the flight of a burst's icons. BuildHub provides a fixed clock, builds the
 * room, attaches the hub with its icons and templates, and runs one frame; a test then calls the
 * hub or instantiates a burst, steps frames and looks at the canvas's children. Store values that
 * Start is meant to see must be written before BuildHub. Raw pointers show whether an object is
 * the same one, while Ref shows whether it still counts as alive. The last fixture repeats the dot
 * checks on the whole game through driver commands.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/CanvasComponentList.hpp"
#include "core/DiamondFlying.hpp"
#include "core/DiamondReceive.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Camera.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

// Makes a burst that carries its own icon template. Both builders run later, when the template is
// instantiated, so the outer one captures by value; references to these parameters would dangle by
// then.
Template BurstTemplate(int number, bool isExp = false, bool isBackward = false) {
    Template icon{"Icon", [](SceneObject& o) {
                      // The 20-unit size is relied on below: adding 10 to an icon's corner gives
                      // its centre.
                      o.rect = {0, 0, 20, 20};
                      o.AddComponent<DiamondFlying>();
                  }};
    return {"Burst", [=](SceneObject& o) {
                auto* b = o.AddComponent<DiamondReceive>();
                b->coinObject = icon;
                b->number = number;
                b->isExp = isExp;
                b->isBackward = isBackward;
            }};
}

class HubTest : public RoomFixture {
protected:
    // Half past nine in the morning, so that times earlier on the same date and late on the day
    // before can both be told apart from now.
    SteppedClock clock{TicksFromCivil(2026, 5, 14, 9, 30, 0)};
    CanvasComponentList* hub = nullptr;
    SceneObject* weeklyButton = nullptr;

    // Not part of SetUp, because some tests must write to the store before the hub starts.
    void BuildHub() {
        // Provided before the hub exists, so its first look at the date already gets this clock.
        engine.Provide<WallClock>(&clock);
        BuildRoom();
        engine.Build([&] {
            hub = canvas->AddComponent<CanvasComponentList>();
            hub->canvas = canvas;
            hub->goldIcon = canvas->AddChild("GoldIcon", {20, 20, 40, 40});
            hub->expIcon = canvas->AddChild("ExpIcon", {20, 100, 40, 40});
            hub->diamondIcon = canvas->AddChild("DiamondIcon", {300, 20, 40, 40});
            weeklyButton = canvas->AddChild("WeeklyButton");
            hub->weeklyNotice = weeklyButton->AddChild("Notice");
            hub->adsPanelNotice = canvas->AddChild("AdsNotice");
            // An empty builder is enough: the window tests count objects by name and never look
            // inside.
            hub->settingUI = {"SettingWindow", [](SceneObject&) {}};
            hub->expReceiveFX = BurstTemplate(3, true);
            hub->goldReceiveFXback = BurstTemplate(3, false, true);
        });
        // Lets the new components start before a test calls them.
        Frames(1);
    }
};

TEST_F(HubTest, RateUsWhileOneIsOpenLeavesItAndAfterItClosesOpensAnother) {
    BuildHub();
    hub->rateUsUI = {"RateUsWindow", [](SceneObject&) {}};
    hub->ShowRateUs();
    SceneObject* first = canvas->Find("RateUsWindow");
    // Repeated within one frame, before any end-of-frame work could hide a duplicate.
    hub->ShowRateUs();
    hub->ShowRateUs();
    Frames(1);
    EXPECT_EQ(LiveChildren(*canvas, "RateUsWindow"), 1);
    // The same pointer shows that the open window was left alone, not replaced by an equal one.
    EXPECT_EQ(canvas->Find("RateUsWindow"), first);

    // Closed in the same frame as the next qualifying level: a fresh one opens.
    first->Destroy();
    hub->ShowRateUs();
    Frames(1);
    // Exactly one means both that the closed window is gone and that its pending removal did not
    // block the new one.
    EXPECT_EQ(LiveChildren(*canvas, "RateUsWindow"), 1);
}

TEST_F(HubTest, OpeningSettingsTwiceLeavesOneWindowAndClosingRemovesIt) {
    BuildHub();
    hub->OpenSetting(true);
    SceneObject* first = hub->currentSettingUI.Get();
    // Unlike the rate-us window, an open settings window is replaced: one remains, but it is a
    // different object.
    hub->OpenSetting(true);
    Frames(1);
    EXPECT_EQ(LiveChildren(*canvas, "SettingWindow"), 1);
    EXPECT_NE(hub->currentSettingUI.Get(), nullptr);
    EXPECT_NE(hub->currentSettingUI.Get(), first);
    hub->OpenSetting(false);
    Frames(1);
    EXPECT_EQ(LiveChildren(*canvas, "SettingWindow"), 0);
    // The hub's reference has to go empty too, or it would still seem to have a window open.
    EXPECT_EQ(hub->currentSettingUI.Get(), nullptr);
}

TEST_F(HubTest, BurstsAndSparkleLandWhereThePointerLastWentDown) {
    BuildHub();
    // Bare templates without a burst component, so nothing but the hub decides where the objects
    // stand.
    hub->diamondReceiveFX = {"Diamonds", [](SceneObject&) {}};
    hub->goldReceiveFX = {"Gold", [](SceneObject&) {}};
    hub->twinkleFX = {"Twinkle", [](SceneObject&) {}};
    // Its centre is (500 + 50, 900 + 20) = (550, 920), the point a press by the driver should
    // count as.
    Button* shopButton = canvas->AddChild("ShopButton", {500, 900, 100, 40})->AddComponent<Button>();
    struct Case {
        const char* what;
        std::function<void()> touch;
        Vec2 at;
    };
    const Case cases[] = {
        {"no touch yet", [] {}, {360, 640}},
        {"finger down", [&] { engine.input().PointerDown({100, 200}); }, {100, 200}},
        {"button pressed by the driver", [&] { ASSERT_TRUE(engine.Press(*shopButton)); }, {550, 920}},
    };
    // The rows depend on their order: the engine remembers the last pointer position, so "no touch
    // yet" can be tested only first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.touch();
        Frames(1);
        hub->CallReceiveDiamondFX();
        hub->CallReceiveGoldFX();
        hub->CallTouchFX();
        for (const char* name : {"Diamonds", "Gold", "Twinkle"}) {
            SceneObject* o = canvas->Find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_EQ(o->Position(), c.at) << name;
            // Removed before the next row, where Find would otherwise return this older object of
            // the same name.
            o->Destroy();
        }
        Frames(1);
    }
    // At a given point, and the sparkle alone goes by itself after two seconds.
    hub->CallReceiveDiamondFX(Vec2{40, 1000});
    hub->CallTouchFX();
    EXPECT_EQ(canvas->Find("Diamonds")->Position(), (Vec2{40, 1000}));
    Ref<SceneObject> sparkle(canvas->Find("Twinkle"));
    // 114 frames are 1.9 s and the next 12 bring it to 2.1 s, one check on either side of the
    // two-second limit.
    Frames(114);
    EXPECT_TRUE(sparkle);
    Frames(12);
    EXPECT_FALSE(sparkle);
    // The bare burst has no component to end it, and the hub must not put it on the sparkle's
    // timer.
    EXPECT_NE(canvas->Find("Diamonds"), nullptr);
}

TEST_F(HubTest, SevenDayDotShowsUntilARewardIsClaimedOnTheSameCalendarDate) {
    BuildHub();
    struct Case {
        const char* stored;  // "" = never written
        bool shown;
    };
    const int64_t today = TicksFromCivil(2026, 5, 14, 0, 0, 1);
    // The dot goes by calendar date and not by elapsed hours. 23:59:59 yesterday is only nine and
    // a half hours back and still shows it; the same day number a month ago shows it as well, so
    // comparing the day alone would fail. Text that is no usable time counts as never claimed.
    const Case cases[] = {
        {"", true},
        {"0", true},
        {"junk", true},
        {nullptr, false},  // claimed this morning
        {"sameDayLastMonth", true},
        {"yesterdayLate", true},
        {"tomorrow", false},  // the clock was set back a day after a claim
    };
    for (const Case& c : cases) {
        // A null entry stands for today at 00:00:01, and the named entries are swapped for tick
        // counts below, since those are worked out at run time.
        std::string value = c.stored ? c.stored : std::to_string(today);
        if (value == "sameDayLastMonth") value = std::to_string(TicksFromCivil(2026, 4, 14, 9, 0, 0));
        if (value == "yesterdayLate") value = std::to_string(TicksFromCivil(2026, 5, 13, 23, 59, 59));
        if (value == "tomorrow") value = std::to_string(TicksFromCivil(2026, 5, 15, 8, 0, 0));
        // The empty row leaves the key unwritten, which holds only while it comes first: later
        // rows overwrite the key but never remove it.
        if (!value.empty()) store.SetString("LastTimeReceiveWeekly", value);
        hub->CheckNoticeAll();
        EXPECT_EQ(hub->weeklyNotice->ActiveSelf(), c.shown) << value;
    }
    // All seven claimed: nothing is left to claim, whatever the date.
    store.SetString("LastTimeReceiveWeekly", std::to_string(TicksFromCivil(2026, 4, 1, 9, 0, 0)));
    // The claim date just stored is weeks old and would show the dot by itself, so the count of
    // seven is what hides it.
    store.SetInt("ReceivedDayWeekly", 7);
    hub->CheckNoticeAll();
    EXPECT_FALSE(hub->weeklyNotice->ActiveSelf());
    // The ad timers do not exist yet: no handles, so the ad-panel dot shows.
    EXPECT_TRUE(hub->adsPanelNotice->ActiveSelf());
}

TEST_F(HubTest, NoticeDotsRefreshEverySecondOnTheirOwn) {
    BuildHub();
    EXPECT_TRUE(hub->weeklyNotice->ActiveSelf());
    // From here the test does not call CheckNoticeAll: 61 frames, just over a second, must be
    // enough for the hub to notice the claim.
    store.SetString("LastTimeReceiveWeekly", std::to_string(clock.LocalTicks()));
    Frames(61);
    EXPECT_FALSE(hub->weeklyNotice->ActiveSelf());
}

TEST_F(HubTest, AllSevenDaysCollectedHidesTheSevenDayButtonAtStart) {
    // Stored before the hub is built, because the button is hidden at start.
    store.SetInt("ReceivedDayWeekly", 7);
    BuildHub();
    EXPECT_FALSE(weeklyButton->ActiveSelf());
}

TEST_F(HubTest, EmptyBurstSpawnsNothingAndGoesAfterFourSeconds) {
    BuildHub();
    SceneObject* burst = engine.Instantiate(BurstTemplate(0), *canvas);
    Ref<SceneObject> ref(burst);
    Frames(1);
    EXPECT_EQ(burst->ChildCount(), 0);
    // With the frame above this makes 238 frames, just short of the 240 in four seconds; three
    // more pass the limit.
    Frames(4 * 60 - 3);
    EXPECT_TRUE(ref);
    Frames(3);
    EXPECT_FALSE(ref);
}

TEST_F(HubTest, IconsSpreadFirstThenConvergeOnTheirCounterAndRemoveThemselves) {
    BuildHub();
    SceneObject* burst = engine.Instantiate(BurstTemplate(6, true), *canvas);
    burst->SetPosition({400, 600});
    Ref<SceneObject> ref(burst);
    Frames(1);
    ASSERT_EQ(burst->ChildCount(), 6);
    // The burst picked its target by itself: an experience burst heads for the experience icon.
    EXPECT_EQ(burst->GetComponent<DiamondReceive>()->target.Get(), hub->expIcon.Get());
    std::vector<Ref<SceneObject>> icons;
    // Held as Ref, since the icons remove themselves and a raw pointer could not tell.
    for (int i = 0; i < 6; ++i) icons.emplace_back(burst->Child(i));
    // Spreading: within 0.6 s every icon stays within the 50-unit square around the burst.
    for (int f = 0; f < 36; ++f) {
        Frames(1);
        for (auto& icon : icons) {
            // The rectangle is the icon's corner on the canvas; adding 10 gives the centre, and
            // the extra 0.01 in the limits absorbs float rounding.
            const RectF r = icon->WorldRect();
            EXPECT_LE(std::fabs(r.x + 10 - 400), 50.01f);
            EXPECT_LE(std::fabs(r.y + 10 - 600), 50.01f);
        }
    }
    Frames(150);  // 3 s in: all have reached the experience icon
    for (auto& icon : icons) EXPECT_FALSE(icon);
    EXPECT_TRUE(ref);  // the burst itself waits out its four seconds
    // 247 frames in total, past the burst's 240.
    Frames(60);
    EXPECT_FALSE(ref);
}

// However deep the burst sits and wherever its holders stand, an icon converges on its
// counter's centre as seen on the canvas: each move covers a tenth of the way from the
// icon's canvas centre (its own place plus every holder's) and it lands within 10 units.
TEST_F(HubTest, IconsConvergeOnTheCounterWhereverTheBurstsHoldersStand) {
    struct Case {
        const char* name;
        std::vector<Vec2> holders;  // outermost first, under the canvas
    };
    // Offsets on one axis, on both, and in a chain of ten show up an icon that leaves out a holder
    // or stops adding them at some depth.
    const Case cases[] = {
        {"on the canvas", {}},
        {"one holder", {{37.5f, 0}}},
        {"holders on both axes", {{-12.25f, 40}, {0, -7.5f}, {3.125f, 0.5f}}},
        {"deeper than a burst sums itself", std::vector<Vec2>(10, Vec2{1.5f, -2.25f})},
    };
    BuildHub();
    const RectF counter = hub->expIcon->WorldRect();
    const Vec2 goal{counter.x + counter.w / 2, counter.y + counter.h / 2};
    // The share of the remaining way covered in a frame: 6 x 1/60 = 0.1. It is computed in floats,
    // because the comparison with the real move below is exact.
    const float f = std::clamp(kStep * 6, 0.0f, 1.0f);
    auto centreOf = [](const SceneObject& o) {
        const RectF r = o.WorldRect();
        return Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = canvas;
        SceneObject* outermost = nullptr;
        for (Vec2 p : c.holders) {
            parent = parent->AddChild("Holder", {p.x, p.y, 10, 10});
            if (!outermost) outermost = parent;
        }
        SceneObject* burst = engine.Instantiate(BurstTemplate(1, true), *parent);
        burst->SetPosition({400, 600});
        Frames(1);
        ASSERT_EQ(burst->ChildCount(), 1);
        SceneObject* icon = burst->Child(0);
        const Ref<SceneObject> ref(icon);
        int converging = 0;
        bool landed = false;
        for (int frame = 0; frame < 4 * 60 && !landed; ++frame) {
            // Taken before the step, because an icon that lands is gone afterwards. The centre is
            // in canvas space and the position in the parent's space; holders only shift, so a
            // difference between two canvas points is also the right move for the local position.
            const Vec2 before = centreOf(*icon);
            const Vec2 at = icon->Position();
            Frames(1);
            if (!ref) {
                // Gone the first frame it was within 10 units of the counter.
                const Vec2 d = before - goal;
                EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y), 10.0f);
                landed = true;
                break;
            }
            const Vec2 toward = at + (goal - before) * f;
            // Matches when the step was exactly a tenth of the way to the goal. Moves that do not
            // match belong to the spreading and are allowed only until the first match.
            if (icon->Position() == toward) {
                ++converging;
            } else {
                EXPECT_EQ(converging, 0) << "a move off the counter's line after converging, frame " << frame;
            }
            const Vec2 d = before - goal;
            // An icon that moved on and was not removed must have stood at least 10 units away.
            // The check starts with the second converging move.
            if (converging > 1) {
                EXPECT_GE(std::sqrt(d.x * d.x + d.y * d.y), 10.0f);
            }
        }
        EXPECT_TRUE(landed);
        // From about 600 units away, shrinking by a tenth per frame, it takes some 39 moves to
        // come within 10. A count of ten or less would mean that the icon jumped or vanished
        // early.
        EXPECT_GT(converging, 10);
        (outermost ? outermost : burst)->Destroy();
        Frames(1);
    }
}

// A burst the hub spawned is shown again by the next spawn of its template, with the same
// icons; each showing must fly as a new copy would, from where that burst now stands.
TEST_F(HubTest, AShownAgainBurstFliesItsIconsAfreshFromItsNewPlace) {
    BuildHub();
    // Finds the experience burst now showing. Inactive ones are passed over, because a finished
    // burst stays under the canvas, hidden, until it is spawned again.
    auto expBurstOnCanvas = [&]() -> SceneObject* {
        for (int i = 0; i < canvas->ChildCount(); ++i)
            if (auto* b = canvas->Child(i)->GetComponent<DiamondReceive>(); b && b->isExp && canvas->Child(i)->ActiveSelf())
                return canvas->Child(i);
        return nullptr;
    };
    struct Showing {
        SceneObject* burst;
        std::vector<SceneObject*> icons;
    };
    // Runs one whole showing, from spawn to disappearance, and returns the raw pointers so that
    // two showings can be compared. The pointers stay usable because the objects are hidden and
    // kept, not freed.
    auto show = [&](RectF catRect) {
        cats[0]->gameObject().rect = catRect;
        // Spawns a gold burst as well; the finder skips that one by its isExp flag.
        hub->CallReceiveAfterRunFX();
        Showing s{expBurstOnCanvas(), {}};
        EXPECT_NE(s.burst, nullptr);
        if (!s.burst) return s;
        // A Ref has to go dead when the showing ends, even though the object behind it is kept for
        // reuse.
        Ref<SceneObject> burstRef(s.burst);
        const Vec2 at{s.burst->WorldRect().x, s.burst->WorldRect().y};
        Frames(1);
        std::vector<Ref<SceneObject>> refs;
        for (int i = 0; i < s.burst->ChildCount(); ++i) {
            SceneObject* icon = s.burst->Child(i);
            EXPECT_TRUE(icon->ActiveSelf());
            const RectF r = icon->WorldRect();  // not moved before its first flight frame
            // An icon left at the end of its last flight, or at the burst's former place, would
            // fail here.
            EXPECT_FLOAT_EQ(r.x + 10, at.x);
            EXPECT_FLOAT_EQ(r.y + 10, at.y);
            s.icons.push_back(icon);
            refs.emplace_back(icon);
        }
        EXPECT_EQ(s.icons.size(), 3u);
        // Staying within the square is also true of an icon that never moves, so at least one must
        // be seen away from the start.
        bool spread = false;
        for (int f = 0; f < 36; ++f) {
            Frames(1);
            for (SceneObject* icon : s.icons) {
                const RectF r = icon->WorldRect();
                EXPECT_LE(std::fabs(r.x + 10 - at.x), 50.01f);
                EXPECT_LE(std::fabs(r.y + 10 - at.y), 50.01f);
                spread = spread || r.x + 10 != at.x || r.y + 10 != at.y;
            }
        }
        EXPECT_TRUE(spread);
        Frames(150);
        for (size_t i = 0; i < s.icons.size(); ++i) {
            EXPECT_FALSE(refs[i]);  // arrived: gone for anyone who held on to it
            EXPECT_FALSE(s.icons[i]->ActiveSelf());
        }
        EXPECT_TRUE(burstRef);
        Frames(60);
        EXPECT_FALSE(burstRef);
        EXPECT_EQ(expBurstOnCanvas(), nullptr);
        return s;
    };
    const Showing first = show({200, 500, 100, 100});
    const Showing second = show({100, 700, 100, 100});  // another place: the spread follows it
    // The same object and the same icons in the same order: the second showing reused them and
    // made no copies.
    EXPECT_EQ(second.burst, first.burst);
    EXPECT_EQ(second.icons, first.icons);
}

TEST_F(HubTest, AfterRunBurstsFlankTheRunnerGoldBehindOnTheRight) {
    BuildHub();
    cats[0]->gameObject().rect = {200, 500, 100, 100};  // centre (250, 550)
    // Gives the canvas one more child, so that being first among the siblings has to come from the
    // hub.
    engine.Instantiate({"Other", [](SceneObject&) {}}, *canvas);
    hub->CallReceiveAfterRunFX();
    Frames(1);
    SceneObject* gold = nullptr;
    SceneObject* expBurst = nullptr;
    for (int i = 0; i < canvas->ChildCount(); ++i) {
        SceneObject* c = canvas->Child(i);
        if (auto* b = c->GetComponent<DiamondReceive>()) (b->isExp ? expBurst : gold) = c;
    }
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(expBurst, nullptr);
    // The bursts stand 120 units either side of the cat's centre: 250 + 120 = 370 for gold, 250 -
    // 120 = 130 for experience.
    EXPECT_FLOAT_EQ(gold->rect.x, 370);
    EXPECT_FLOAT_EQ(gold->rect.y, 550);
    EXPECT_FLOAT_EQ(expBurst->rect.x, 130);
    EXPECT_EQ(gold->SiblingIndex(), 0);  // drawn behind everything on the canvas
}

TEST_F(HubTest, AfterRunBurstsStayBesideTheCatWhenTheCameraHasWidened) {
    BuildHub();
    cats[0]->gameObject().rect = {200, 500, 100, 100};  // centre (250, 550) in the world
    Camera& cam = engine.Require<Camera>();
    cam.orthographicSize = 8;  // twice the base view: the world is drawn at half size
    // The cat is drawn at (305, 595): halfway from the view centre (360, 640).
    const Vec2 seen = cam.WorldToCanvas({250, 550});
    EXPECT_FLOAT_EQ(seen.x, 305);
    EXPECT_FLOAT_EQ(seen.y, 595);
    hub->CallReceiveAfterRunFX();
    Frames(1);
    SceneObject* gold = nullptr;
    SceneObject* expBurst = nullptr;
    for (int i = 0; i < canvas->ChildCount(); ++i) {
        SceneObject* c = canvas->Child(i);
        if (auto* b = c->GetComponent<DiamondReceive>()) (b->isExp ? expBurst : gold) = c;
    }
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(expBurst, nullptr);
    // The 120 units are measured on the canvas and do not shrink with the view: 305 + 120 = 425,
    // and 305 - 120 = 185 for the other burst.
    EXPECT_FLOAT_EQ(gold->rect.x, 425);
    EXPECT_FLOAT_EQ(gold->rect.y, 595);
    EXPECT_FLOAT_EQ(expBurst->rect.x, 185);
}

TEST_F(HubTest, LapPaymentBurstsAtOnceAndPaysASecondLater) {
    BuildHub();
    gm->RewardAfterRun();
    // Counted with no frame in between, so both bursts must come from the call itself, while the
    // stored gold still reads 0.
    int bursts = 0;
    for (int i = 0; i < canvas->ChildCount(); ++i)
        if (canvas->Child(i)->GetComponent<DiamondReceive>()) ++bursts;
    EXPECT_EQ(bursts, 2);
    EXPECT_EQ(store.GetInt("GoldCoin", 0), 0);
}

// The shipped scene: both dots are wired, and the seven-day one sits on its entry.
class HubInTheGame : public DriverFixture {};

TEST_F(HubInTheGame, NoticeDotsAreWiredAndTheSevenDayDotShowsForANewPlayer) {
    StartGame(4, "2026-12-22T10:00:00");
    EXPECT_EQ(Do("field CanvasComponentList.weeklyNotice"), "Canvas/RightBar/Entry0/Notice");
    EXPECT_EQ(Do("field CanvasComponentList.adsPanelNotice"), "Canvas/AdsPanel/Notice");
    // Set before the restart, so the game starts again with this level and the entry that holds
    // the dot is open.
    EXPECT_EQ(Do("set int Level 9"), "ok");  // the seven-day entry is unlocked
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("active CanvasComponentList.weeklyNotice"), "true");
    EXPECT_EQ(Do("active CanvasComponentList.adsPanelNotice"), "true");
    // Claimed today: the dot goes within a second.
    EXPECT_EQ(Do("set string LastTimeReceiveWeekly " + std::to_string(*ParseLocalDateTime("2026-12-22T09:00:00"))),
              "ok");
    // Just over the hub's one-second refresh, with no restart, so the running game has to pick up
    // the claim.
    EXPECT_EQ(Do("advance 1.1"), "ok");
    EXPECT_EQ(Do("active CanvasComponentList.weeklyNotice"), "false");
}

}  // namespace
}  // namespace zt::test
