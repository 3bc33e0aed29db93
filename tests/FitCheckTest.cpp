// Every window and the hub, in English and Vietnamese, measured with the real font: no
// label may leave its box, its panel or the canvas, nor overlap a shown sibling label.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/Game.hpp"
#include "app/lib/SaveProblemSession.hpp"
#include "ads/AdsControl.hpp"
#include "ads/QuickSaleControl.hpp"
#include "content/Layout.hpp"
#include "content/HubTemplates.hpp"
#include "content/ShopWindow.hpp"
#include "content/UpgradeWindow.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/SettingControl.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/sdl/OffscreenRenderer.hpp"
#include "retention/AchievementControl.hpp"
#include "retention/AchivementChecker.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "tests/support/DriverFixture.hpp"
#include "tests/support/FitCheck.hpp"
#include "tests/support/HeadlessGame.hpp"
#include "tests/support/LayoutFixture.hpp"
#include "tests/support/OffscreenFixture.hpp"

namespace zt {
namespace {

// Each test here follows one pattern: bring a scene into the state to be measured, give it a frame
// with Step where controllers have to fill labels, then hand the root of the part in question to
// Check.
class FitCheckTest : public test::OffscreenFixture {
protected:
    // Returns one text per fault, so an empty list means that the tree under root fits. Callers
    // loop over the list with ADD_FAILURE instead of asserting, so one run reports the faults of
    // all states and both languages instead of stopping at the first.
    std::vector<std::string> Check(const SceneObject& root) { return test::CheckFit(root, off_->Painter()); }
};

// The widest values a long-time player sees: gold in the compact format, many diamonds, a
// two-digit level.
std::unique_ptr<Game> RichPlayer(const std::string& dir) {
    // The preferences are passed in at the start, so the first Step already sees them. Callers
    // assert the returned pointer before they use it.
    return test::StartHeadlessGame(dir, {{"GoldCoin", 123456000}, {"Diamond", 987654}, {"Level", 98}});
}

// One game serves both languages. The templates are gathered first; then, for each language, the
// hub is measured, and the windows are built, stepped, measured and destroyed one at a time. The
// clean-up matters: the second language begins with a check of the whole canvas, which would also
// measure a window left behind by the first.
TEST_F(FitCheckTest, EveryWindowAndTheHubFitInBothLanguages) {
    test::TempFolder dir("zt-fit");
    auto game = RichPlayer(dir.Path());
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    SceneObject* canvas = e.FindPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* hub = canvas->GetComponent<CanvasComponentList>();
    auto* bar = e.FindPath("Canvas/WindowBar")->GetComponent<ButtonWindowSetControl>();
    ASSERT_TRUE(hub && bar);

    // A template together with the object it is instantiated under. The name serves only the
    // failure message.
    struct Window {
        std::string name;
        Template tmpl;
        SceneObject* parent;
    };
    // The parents differ on purpose: the level-up pop-up goes under smallCanvas and the
    // alternative challenges under the bar's contentWindow, while the rest hang from the canvas. A
    // window is measured against what encloses it, so a wrong parent here would measure it in the
    // wrong place.
    std::vector<Window> windows = {
        {"settings", hub->settingUI, canvas},
        {"rate-us", hub->rateUsUI, canvas},
        {"level-up pop-up", hub->levelUpPopUp, hub->smallCanvas.Get()},
        {"not enough diamonds", hub->notEnoughWarningDiamond, canvas},
        {"not enough gold", hub->notEnoughWarningGoldCoin, canvas},
        {"alternative challenges", bar->alterPVE, bar->contentWindow.Get()},
        {"upgrade gold warning", MakeGoldWarning(test::ShippedLayouts()), canvas},
        {"second cat", GameMaster::myInstance(e)->cat2Unlock, canvas},
        {"quit question", MakeQuitQuestion(test::ShippedLayouts()), canvas},
        {"simulated purchase", MakeSimulatedPurchaseWindow(test::ShippedLayouts()), canvas},
    };
    for (const Template& t : bar->windowSet) windows.push_back({t.name, t, bar->contentWindow.Get()});
    // The hub holds the sale object under a more general type, so the cast is needed to reach the
    // two template lists, sale and remind. A null result stops the test before the lists are read.
    auto* sales = dynamic_cast<QuickSaleControl*>(hub->sale.Get());
    ASSERT_NE(sales, nullptr);
    for (const auto* list : {&sales->sale, &sales->remind})
        for (const Template& t : *list) windows.push_back({t.name, t, canvas});
    const std::size_t barWindows = bar->windowSet.size();
    // The loop that copies windowSet would do nothing for an empty set, and the test would then
    // pass without measuring those windows. The exact count rules that out, and has to be changed
    // along with the set.
    ASSERT_EQ(barWindows, 5u);

    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        // A frame runs between the language switch and the measuring, so that work done per frame
        // has happened in the new language.
        game->Step();
        // The hub with its hidden labels shown, as a super run with the tap hint shows them.
        for (const char* shown : {"CritText", "TapHint", "Fps"}) canvas->Find(shown)->SetActive(true);
        for (const std::string& f : Check(*canvas)) ADD_FAILURE() << "hub, " << lang << ": " << f;
        // Hidden again at once, so that the windows below are built over the hub's usual state and
        // the next language starts from it too.
        for (const char* shown : {"CritText", "TapHint", "Fps"}) canvas->Find(shown)->SetActive(false);

        for (const Window& w : windows) {
            ASSERT_NE(w.parent, nullptr) << w.name;
            SceneObject* o = e.Instantiate(w.tmpl, *w.parent);
            game->Step();  // controllers fill their labels on their first frames
            for (const std::string& f : Check(*o)) ADD_FAILURE() << w.name << ", " << lang << ": " << f;
            // A frame passes after Destroy, so the next window is not built in the same frame in
            // which this one goes.
            o->Destroy();
            game->Step();
        }
        // The ad layer: the house ad with each countdown text, the consent window, the banner.
        for (const char* path : {"AdLayer/HouseAd", "AdLayer/ConsentWindow", "AdLayer/Banner"}) {
            SceneObject* o = e.FindPath(path);
            ASSERT_NE(o, nullptr) << path;
            o->SetActive(true);
            // Null for a path that has no Panel/Countdown. The term loop below then measures the
            // object once and breaks; with a countdown it measures twice, once for AdRewardIn and
            // once for AdRewardEarned.
            auto* countdown = o->Find("Panel/Countdown") ? o->Find("Panel/Countdown")->GetComponent<LocalizedText>() : nullptr;
            for (const char* term : {"AdRewardIn", "AdRewardEarned"}) {
                if (countdown) {
                    countdown->term = term;
                    countdown->args = {"30"};
                    // No Step follows in this loop, so the label has to be told to rebuild its
                    // text from the new term and argument; otherwise the check would measure the
                    // old text.
                    countdown->Localize();
                }
                for (const std::string& f : Check(*o)) ADD_FAILURE() << path << " " << term << ", " << lang << ": " << f;
                if (!countdown) break;
            }
            o->SetActive(false);
        }
        // The save notice, with each of the messages it can read.
        SceneObject* notice = e.Instantiate(MakeSaveNotice(test::ShippedLayouts()), *canvas);
        for (const char* term : {"SaveFailedDiskFull", "SaveFailed"}) {
            // The same notice is reused for both messages: only the label's term changes, and
            // Localize turns it into text before the frame and the check.
            auto* label = notice->Find("Label")->GetComponent<LocalizedText>();
            label->term = term;
            label->Localize();
            game->Step();
            for (const std::string& f : Check(*notice)) ADD_FAILURE() << "save notice " << term << ", " << lang << ": " << f;
        }
        notice->Destroy();
        game->Step();
        // The settings window after each export or import answer, with the longest file name
        // an export gets (two in one second).
        SceneObject* settings = e.Instantiate(hub->settingUI, *canvas);
        game->Step();
        auto* control = settings->GetComponent<SettingControl>();
        ASSERT_NE(control, nullptr);
        for (const char* term : {"SaveExported", "SaveExportFailed", "SaveImported", "SaveImportRefused", "SaveNoExport"}) {
            // The file name is passed with each of the five terms, whether or not the message
            // reports a success, so all of them are measured under the same widest argument.
            control->ShowSaveTransfer(term, "exports/save-20261223-175607-12.json");
            game->Step();
            for (const std::string& f : Check(*settings)) ADD_FAILURE() << "settings " << term << ", " << lang << ": " << f;
        }
        settings->Destroy();
        game->Step();
        // Each reason an import is refused for, with the widest details it gets.
        auto refusal = [](SaveTransfer::Fault kind) {
            // All the detail fields are filled for each kind, so whichever of them a message
            // quotes, it is measured at its widest and not with a blank.
            SaveTransfer::Refusal r;
            r.kind = kind;
            r.line = 123456;
            r.column = 12345;
            r.version = 1000000;
            r.key = "Equipment_Level_Sp...";  // the longest a key is shown
            r.type = "Equipment_Level_Sp...";
            return r;
        };
        using Fault = SaveTransfer::Fault;
        for (Fault kind : {Fault::Unreadable, Fault::NotJson, Fault::NotAnExport, Fault::NewerFormat,
                           Fault::UnknownFormat, Fault::UnknownType, Fault::BadValue, Fault::NotSaved}) {
            // The settings window from the previous block is already destroyed, so this call is
            // what brings one up for the first kind. For the later kinds it is still open, since
            // it is destroyed only after the loop. The window is looked up again each time instead
            // of keeping a pointer across calls.
            game->ShowImportRefusal(refusal(kind));
            game->Step();
            SceneObject* shown = e.FindPath("Canvas/SettingWindow");
            ASSERT_NE(shown, nullptr);
            for (const std::string& f : Check(*shown))
                ADD_FAILURE() << "settings refusal " << static_cast<int>(kind) << ", " << lang << ": " << f;
        }
        e.FindPath("Canvas/SettingWindow")->Destroy();
        game->Step();
    }
    game->Quit();
}

// The race's interface in each state a race shows, with the widest numbers it writes: the
// clock and meters of a long stage, the arrows, the long-run counters, the rewards of the
// richest stage, the win panel with its ad button and both forms of the loss panel.
TEST_F(FitCheckTest, TheRaceInterfaceFitsInEveryStateInBothLanguages) {
    // No race is started. The interface is switched on directly, the widest texts are written into
    // it, and the states are then imitated by turning objects on and off, so each state can be
    // measured without having to be played.
    test::TempFolder dir("zt-fit");
    auto game = RichPlayer(dir.Path());
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    SceneObject* ui = CanvasComponentList::myInstance(e)->timeRunningUI.Get();
    ASSERT_NE(ui, nullptr);
    ui->SetActive(true);
    // ASSERT_NE leaves only the lambda, not the test. A path that is missing or has no Text is
    // recorded as a fatal failure under its name, and the null pointer is not written through.
    auto set = [&](const char* path, const char* text) {
        Text* t = ui->Find(path) ? ui->Find(path)->GetComponent<Text>() : nullptr;
        ASSERT_NE(t, nullptr) << path;
        t->text = text;
    };
    // Switches the listed objects on or off and stops at the first path that does not exist. The
    // same list is used for both directions, so a state undoes exactly what it turned on.
    auto show = [&](const std::vector<const char*>& shown, bool on) {
        for (const char* path : shown) {
            ASSERT_NE(ui->Find(path), nullptr) << path;
            ui->Find(path)->SetActive(on);
        }
    };
    set("Hud/TimeText", "999s");
    set("Hud/MeterText", "9999.9m / 10000m");
    set("Hud/PointerLead/Text", "999m");
    set("Hud/PointerTrail/Text", "999m");
    set("Hud/Counters/Player/Count", "9999.9m");
    set("Hud/Counters/Rival/Count", "9999.9m");
    set("WinPanel/Panel/Rewards/Gold/Amount", "+999999");
    set("WinPanel/Panel/Rewards/Exp/Amount", "+999999");
    // Each list must name all that its state adds to the interface, because show(shown, false)
    // clears it afterwards. That is why Hud/GiveUp stands in three lists: the "go" state turns it
    // off again before "running, both arrows" begins.
    const std::vector<std::pair<const char*, std::vector<const char*>>> states = {
        {"ready", {"Hud/Ready", "Hud/StartButton"}},
        {"go", {"Hud/Go", "Hud/GiveUp"}},
        {"running, both arrows", {"Hud/GiveUp", "Hud/PointerLead", "Hud/PointerTrail"}},
        {"long run", {"Hud/GiveUp", "Hud/Counters"}},
        {"won", {"WinPanel", "WinPanel/Panel/AdsButton"}},
        {"lost in the tutorial", {"LosePanel", "LosePanel/Panel/OnlyRetry"}},
        {"lost", {"LosePanel", "LosePanel/Panel/NormalRetry"}},
    };
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        game->Step();
        for (const auto& [name, shown] : states) {
            show(shown, true);
            // The long run is measured with its counters in place of the meter text. The meter is
            // switched back on after each state, which changes nothing for the states that never
            // hid it.
            if (std::string(name) == "long run") show({"Hud/MeterText"}, false);
            for (const std::string& f : Check(*ui)) ADD_FAILURE() << "race, " << name << ", " << lang << ": " << f;
            show(shown, false);
            show({"Hud/MeterText"}, true);
        }
    }
    game->Quit();
}

// The seven-day windows new and with every slot claimed, and the timer reward window at each
// step of the ladder, waiting and ready, in both languages.
TEST_F(FitCheckTest, TheDailyAndTimerRewardWindowsFitInBothLanguages) {
    test::TempFolder dir("zt-fit");
    auto game = RichPlayer(dir.Path());
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    auto* hub = e.FindPath("Canvas")->GetComponent<CanvasComponentList>();
    AdsControl* ads = AdsControl::myInstance(e);
    // The size is checked along with the pointers because the loop over dailyWindow would pass
    // without measuring if the list were empty.
    ASSERT_TRUE(hub && ads && hub->dailyWindow.size() == 2);
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        for (const int claimed : {0, 7}) {
            // The claimed count is stored before the window is switched on and stepped, so the
            // window opens on it. These windows already stand in the scene, so they are shown and
            // hidden instead of being built and destroyed.
            game->prefs().SetInt("ReceivedDayWeekly", claimed);
            for (const Ref<SceneObject>& w : hub->dailyWindow) {
                w->SetActive(true);
                game->Step();
                for (const std::string& f : Check(*w))
                    ADD_FAILURE() << w->name << ", " << claimed << " claimed, " << lang << ": " << f;
                w->SetActive(false);
            }
        }
        // The bar's timed-gift entry with either of its texts.
        SceneObject* entry = e.FindPath("Canvas/RightBar/Entry1");
        ASSERT_NE(entry, nullptr);
        for (const bool ready : {false, true}) {
            // Exactly one of the two texts is on at a time: ready false shows Time, ready true
            // shows Ready. No frame runs between this and the check, so the text written below is
            // the one measured.
            entry->Find("Countdown/Time")->SetActive(!ready);
            entry->Find("Countdown/Ready")->SetActive(ready);
            entry->Find("Countdown/Time")->GetComponent<Text>()->text = "9m 59s";  // the longest wait that counts down
            for (const std::string& f : Check(*entry)) ADD_FAILURE() << "timed-gift entry, " << lang << ": " << f;
        }
        for (int step = 0; step < 10; ++step) {
            // 3599 seconds is 59 minutes 59 seconds, a waiting reward; 0 is one that is ready.
            // With ten steps and two languages this makes 10 x 2 x 2 = 40 windows. Both
            // preferences have to be written before the window is opened.
            for (const float wait : {3599.0f, 0.0f}) {
                game->prefs().SetInt("RewardTimerProgressStep", step);
                game->prefs().SetFloat("RewardTimer", wait);
                ads->OpenRewardTimerWindow();
                game->Step();
                SceneObject* w = e.FindPath("Canvas/TimerRewardWindow");
                ASSERT_NE(w, nullptr);
                for (const std::string& f : Check(*w))
                    ADD_FAILURE() << "timer reward step " << step << (wait > 0 ? " waiting, " : " ready, ") << lang << ": " << f;
                // The window is looked up by path on each turn, so the old one has to be gone
                // first; otherwise the lookup could return the window of the previous step.
                w->Destroy();
                game->Step();
            }
        }
    }
    game->Quit();
}

// Every card of both cats' catalogues as a new player sees them (locked, with their progress)
// and as a long-time one does (owned, upgraded many times), in both languages.
TEST_F(FitCheckTest, TheCollectionWindowFitsEveryCardOfBothCats) {
    test::TempFolder dir("zt-fit");
    for (const bool owned : {false, true}) {
        for (const int cat : {0, 1}) {
            // A fresh game is started for each of the four pairs of owned and cat, because the
            // chosen cat is given as a starting preference.
            auto game = test::StartHeadlessGame(dir.Path(), {{"Level", 40}, {"CurrentCharacter", cat}, {"Diamond", 987654}});
            ASSERT_TRUE(game);
            game->Step();
            Engine& e = game->engine();
            if (owned) {
                auto* player = GameMaster::myInstance(e)->player.Get();
                const EquipmentGroup& g = player->character[static_cast<size_t>(cat)]->myEquipment;
                // The four lists are the slots of one cat. An item's state is kept under its
                // nameId with a suffix, so an item with the nameId "Red hood" uses the keys "Red
                // hoodUnlocked" and "Red hoodUpgradeLevel". Walking the lists means that a new
                // item in one of them is covered without a change here.
                for (const auto* list : {&g.all_Skin, &g.all_Hood, &g.all_Shirt, &g.all_Mask})
                    for (const EquipmentInformation& item : *list) {
                        game->prefs().SetInt(item.nameId + "Unlocked", 1);
                        game->prefs().SetInt(item.nameId + "UpgradeLevel", 4000);
                    }
            } else {
                // The level drops to 0 only after the first frame has run at level 40, and before
                // the window is opened, so the cards are measured with a new player's progress.
                game->prefs().SetInt("Level", 0);
            }
            auto* bar = e.FindPath("Canvas/WindowBar")->GetComponent<ButtonWindowSetControl>();
            for (const char* lang : {"en", "vi"}) {
                ASSERT_TRUE(game->localization().SetLanguage(lang));
                bar->ChangeWindow(2);
                game->Step();
                // Read again after each ChangeWindow and Step, so the check works on the window
                // that is current now and not on a pointer kept from the other language.
                SceneObject* window = bar->curentWindow.Get();
                ASSERT_NE(window, nullptr);
                for (const std::string& f : Check(*window))
                    ADD_FAILURE() << "collection, cat " << cat << (owned ? ", owned, " : ", new, ") << lang << ": " << f;
            }
            game->Quit();
        }
    }
}

// The inventory on each of its pages: a plain, an in-use and a locked background (its ad
// offer shown), and a chosen and a choosable cat.
TEST_F(FitCheckTest, TheInventoryFitsOnBothPagesInBothLanguages) {
    test::TempFolder dir("zt-fit");
    // Both cats are unlocked and one is current, which gives a chosen and a choosable card on the
    // Cats page. Two backgrounds are owned and one of them is in use, which gives the plain and
    // the in-use card; backgrounds without a stored unlock give the locked one.
    auto game = test::StartHeadlessGame(dir.Path(), {{"Level", 40},
                                                     {"Blossom Character Unlock", 1},
                                                     {"Harle Character Unlock", 1},
                                                     {"CurrentCharacter", 1},
                                                     {"Background_Background 1", 1},
                                                     {"Background_Background 2", 1},
                                                     {"LastBackground", 1}});
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    auto* bar = e.FindPath("Canvas/WindowBar")->GetComponent<ButtonWindowSetControl>();
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        bar->ChangeWindow(3);
        game->Step();
        SceneObject* window = bar->curentWindow.Get();
        ASSERT_NE(window, nullptr);
        for (const char* page : {"Backgrounds", "Cats"}) {
            // The page is changed through its tab button, as a player does it, and a press that is
            // refused fails the test. The assertion on the page afterwards matters as well:
            // without it, a tab that did nothing would have the first page measured twice.
            ASSERT_TRUE(e.Press(*window->Find(std::string("Tabs/") + page)->GetComponent<Button>()));
            game->Step();
            ASSERT_TRUE(window->Find(std::string("Pages/") + page)->ActiveInHierarchy());
            for (const std::string& f : Check(*window)) ADD_FAILURE() << "inventory " << page << ", " << lang << ": " << f;
        }
        // Closed at the end of each language so that the next one opens the inventory afresh.
        bar->Close();
        game->Step();
    }
    game->Quit();
}

// The window shown instead of the game when the save cannot be opened, in each of its forms,
// with a path long enough to need both of its lines.
TEST_F(FitCheckTest, TheSaveProblemWindowFitsInBothLanguages) {
    test::TempFolder dir("zt-fit");
    std::string error;
    auto session = SaveProblemSession::Create(dir.Path(), "", StartFailure::DamagedSave, &error);
    ASSERT_TRUE(session) << error;
    // Fetched once, before the loops: Show changes what this one window says, and the same object
    // is measured for all the problems in both languages.
    SceneObject* window = session->engine().FindPath("Canvas/SaveProblemWindow");
    ASSERT_NE(window, nullptr);
    const std::string longPath = "/home/someone-with-a-long-name/.local/share/zoomtail/save.db";
    using Kind = SaveProblem::Kind;
    // Damaged is listed twice, once with a backup to offer and once without, as its two forms
    // differ in what they have to hold. The failure message tells them apart by whether backupWhen
    // is empty.
    const SaveProblem problems[] = {
        {Kind::Damaged, "2026-12-23 18:40:05", "backups/save-20261223-184005-12.db", longPath},
        {Kind::Damaged, "", "", longPath},
        {Kind::RestoreFailed, "", "", longPath},
        {Kind::InUse, "", "", longPath},
        {Kind::Unreadable, "", "", longPath},
        {Kind::Folder, "", "", "/home/someone-with-a-long-name/.local/share/zoomtail"},
    };
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(session->localization().SetLanguage(lang));
        for (const SaveProblem& p : problems) {
            session->dialog().Show(p);
            session->Step();
            for (const std::string& f : Check(*window))
                ADD_FAILURE() << "save problem " << static_cast<int>(p.kind) << (p.backupWhen.empty() ? "" : " with backup")
                              << ", " << lang << ": " << f;
        }
    }
}

// Creates the game from its own options instead of through the usual helper, because loadingScene
// has to be set before creation. The loading scene must still be there after two frames, one for
// each language, or the lookup fails.
TEST_F(FitCheckTest, TheLoadingSceneFitsInBothLanguages) {
    test::TempFolder dir("zt-fit");
    GameOptions options;
    options.dataDir = dir.Path();
    options.headless = true;
    options.store = std::make_unique<MemoryPrefStore>();
    options.loadingScene = true;
    std::string error;
    auto game = Game::Create(std::move(options), &error);
    ASSERT_TRUE(game) << error;
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        game->Step();
        SceneObject* loading = game->engine().FindPath("LoadingCanvas/Loading");
        ASSERT_NE(loading, nullptr);
        for (const std::string& f : Check(*loading)) ADD_FAILURE() << "loading scene, " << lang << ": " << f;
    }
}

// The window is opened first and the pop-up is created after it, so creation order alone would not
// put the pop-up beneath. The expected order has to come from where smallCanvas and the bar's
// window stand in the tree.
TEST_F(FitCheckTest, TheLevelUpPopUpDrawsBeneathAnOpenWindow) {
    test::TempFolder dir("zt-fit");
    auto game = RichPlayer(dir.Path());
    ASSERT_TRUE(game);
    game->Step();
    Engine& e = game->engine();
    auto* hub = e.FindPath("Canvas")->GetComponent<CanvasComponentList>();
    auto* bar = e.FindPath("Canvas/WindowBar")->GetComponent<ButtonWindowSetControl>();
    bar->ChangeWindow(1);
    SceneObject* pop = e.Instantiate(hub->levelUpPopUp, *hub->smallCanvas.Get());
    game->Step();
    // Draw order is list order: the pop-up's backing must come before the window's title.
    const std::vector<DrawCmd>& cmds = game->Draw().Commands();
    const Color back = pop->Find("Back")->GetComponent<Image>()->color;
    // The list's size stands for "not found". With 120 commands both start at 120; a backing found
    // at 30 and a title at 75 satisfy 30 < 75, while a value still at 120 stops at the assertions
    // below with its own message.
    std::size_t backAt = cmds.size(), titleAt = cmds.size();
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        // Alpha is left out of the comparison, so the backing is found whatever its opacity. The
        // last condition keeps the first match, so a later rectangle of the same colour does not
        // move the position.
        if (cmds[i].kind == DrawCmd::Kind::Rect && cmds[i].color.r == back.r && cmds[i].color.g == back.g &&
            cmds[i].color.b == back.b && backAt == cmds.size())
            backAt = i;
        // The size limit keeps a smaller label with the same word from being taken for the title.
        // The word is the English one, so the game has to be running in English here.
        if (cmds[i].kind == DrawCmd::Kind::Text && cmds[i].text == "Upgrades" && cmds[i].fontSize > 40) titleAt = i;
    }
    ASSERT_LT(backAt, cmds.size()) << "the pop-up was not drawn";
    ASSERT_LT(titleAt, cmds.size()) << "the window title was not drawn";
    EXPECT_LT(backAt, titleAt);
    game->Quit();
}

// A layout of its own with one label whose term is far too long for its box, one that fits
// beside it, and two labels that overlap: the check names each fault and nothing else.
TEST_F(FitCheckTest, FailsOnATermTooLongForItsBox) {
    test::TempFolder dir("zt-fit");
    {
        // The inner block closes the stream, so the file is complete on disk before Localization
        // opens it. Binary mode keeps the line ends and the UTF-8 bytes as written on each
        // platform.
        std::ofstream terms(dir.Path() + "/terms.csv", std::ios::binary);
        terms << "term,en,vi\nShort,OK,Được\nTooLong,This label is far too long for its little box,Dài\n";
    }
    Localization loc(dir.Path() + "/terms.csv", dir.Path() + "/language.txt");
    LayoutSet set;
    std::string err;
    // The styles are the shipped ones, so "body" is the style real labels use. They are set before
    // Parse because the layout refers to that style by name.
    std::ifstream in(DefaultContentDir() + "/layouts/styles.json");
    const std::string styles((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(set.SetStyles(styles, &err)) << err;
    // Spills starts at x 10 and is 280 wide, so its box ends at 290 in a panel of 300, and a long
    // text leaves both. A and B have the same rectangle, so their texts must overlap.
    ASSERT_TRUE(set.Parse("tiny", R"({"name": "Tiny", "kind": "panel", "rect": [100, 100, 300, 200], "color": "panel",
        "children": [
          {"name": "Fits", "kind": "termLabel", "rect": [10, 10, 120, 50], "style": "body", "term": "Short"},
          {"name": "Spills", "kind": "termLabel", "rect": [10, 70, 280, 50], "style": "body", "term": "TooLong"},
          {"name": "A", "kind": "text", "rect": [10, 130, 140, 50], "style": "body", "text": "left"},
          {"name": "B", "kind": "text", "rect": [10, 130, 140, 50], "style": "body", "text": "right"}]})",
                          &err))
        << err;

    Engine engine;
    // Provided before Build, so that the term labels find their texts when the tree is created.
    engine.Provide<Localization>(&loc);
    SceneObject* root = nullptr;
    engine.Build([&] {
        LayoutBuild build(set.Find("tiny"), "tiny");
        root = build.BuildUnder(*engine.CreateRoot("Canvas"));
        EXPECT_NO_THROW(build.Finish());
    });
    ASSERT_NE(root, nullptr);

    const std::vector<std::string> faults = Check(*root);
    // Counts the faults that contain the given text; each comparison adds 1 or 0.
    auto mentions = [&](const std::string& what) {
        int n = 0;
        for (const std::string& f : faults) n += f.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(mentions("Canvas/Tiny/Spills \"This label is far too long for its little box\": drawn"), 3)
        << "its box, its panel and the canvas";
    EXPECT_EQ(mentions("Canvas/Tiny/A and Canvas/Tiny/B overlap"), 1);
    EXPECT_EQ(mentions("Fits"), 0);
    // Three faults for Spills and one for the overlapping pair make 4, so this total shows that
    // nothing else was reported.
    EXPECT_EQ(faults.size(), 4u) << ::testing::PrintToString(faults);

    // The same term in a language where it is short fits.
    ASSERT_TRUE(loc.SetLanguage("vi"));
    const std::vector<std::string> after = Check(*root);
    // The tree is not rebuilt, and no frame runs after the switch: the existing label has to take
    // the short text by itself. The list is not expected to be empty, since A and B still overlap,
    // so only Spills is looked for.
    for (const std::string& f : after) EXPECT_EQ(f.find("Spills"), std::string::npos) << f;
}

// The tutorial's instruction panel and pointers over the room, with the room's own labels,
// in both languages.
TEST_F(FitCheckTest, TheTutorialPanelFitsInBothLanguages) {
    test::TempFolder dir("zt-fit");
    // Has to come before the start, because the game is started on this same folder and would
    // otherwise find no consent there.
    test::ConsentOnRecord(dir.Path());
    auto game = test::StartHeadlessGame(dir.Path(), {{"TutorialAtStart", 3}, {"GoldCoin", 123456000}, {"Level", 98}});
    ASSERT_TRUE(game);
    game->Step();
    SceneObject* canvas = game->engine().FindPath("Canvas");
    SceneObject* panel = game->engine().FindPath("Canvas/Tutorial/Panel");
    ASSERT_TRUE(canvas && panel);
    // Without this a hidden panel would go unnoticed. The check below covers the whole canvas, so
    // the panel is measured together with the room's labels around it.
    ASSERT_TRUE(panel->ActiveInHierarchy());
    for (const char* lang : {"en", "vi"}) {
        ASSERT_TRUE(game->localization().SetLanguage(lang));
        game->Step();
        for (const std::string& f : Check(*canvas)) ADD_FAILURE() << "room in the tutorial, " << lang << ": " << f;
    }
}

// The achievement window as a long-time player sees it: high tiers, long counts, and every
// goal claimable (lit) or not, in both languages.
TEST_F(FitCheckTest, TheAchievementWindowFitsLongTimeNumbersInBothLanguages) {
    test::TempFolder dir("zt-fit");
    for (const bool lit : {false, true}) {
        const int count = lit ? 999999 : 99999;
        // Two means decide whether a goal is lit. For level and stage the number reached stays and
        // the tier moves by one: stage 9999 is lit at tier 9999 and not at 10000. For the others
        // the tier stays and the count moves: 999999 is lit at tier 19999, and 99999 is not.
        auto game = test::StartHeadlessGame(
            dir.Path(), {{"Level", 998}, {"LevelAchievement", lit ? 999 : 1000}, {"DistanceAchievement", 59},
                         {"PVE Stage", 9999}, {"PVEAchievement", lit ? 9999 : 10000}, {"CollectionUpgradeCount", count},
                         {"CollectionUpgradeAchievement", 19999}, {"StatUpgradeCount", count},
                         {"StatUpgradeAchievement", 19999}, {"PlayTimeCount", lit ? 1999999 : 359999},
                         {"TimePlayAchievement", 100}, {"AdsWatchedCount", count}, {"AdsWatchedAchievement", 19999}});
        ASSERT_TRUE(game);
        game->Step();
        Engine& e = game->engine();
        ASSERT_NE(AchivementChecker::myInstance(e), nullptr);
        // The distance is held by the checker object and not given among the starting preferences,
        // so it can be set only once the checker exists, and must be set before the window opens.
        AchivementChecker::myInstance(e)->distance = lit ? 9999999 : 8999999;
        auto* control = e.FindPath("Canvas/AchievementWindow")->GetComponent<AchievementControl>();
        ASSERT_NE(control, nullptr);
        for (const char* lang : {"en", "vi"}) {
            ASSERT_TRUE(game->localization().SetLanguage(lang));
            control->Open();
            game->Step();
            // Confirms that there is an open window to measure. It is closed after each language,
            // so the second one opens it anew with the new texts.
            ASSERT_TRUE(control->IsOpen());
            for (const std::string& f : Check(*control->window))
                ADD_FAILURE() << "achievements" << (lit ? ", lit, " : ", ") << lang << ": " << f;
            control->Close();
        }
        game->Quit();
    }
}

}  // namespace
}  // namespace zt
