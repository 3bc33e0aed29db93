/*
 * Makes the hub's pop-ups: settings, rating, the second cat, level-up, reward bursts, warnings,
 * and the quit and save dialogs. The layout-based ones pair a layout with a callback that adds
 * components to the new copy and connects them to nodes by path; the bursts and the twinkle build
 * their objects in code instead. Messages that remove themselves match their removal time to their
 * animation and let clicks through, while dialogs wire a button for the back key.
 */
#include "content/HubTemplates.hpp"

#include "content/AutoRemove.hpp"
#include "content/BackKeyClose.hpp"
#include "content/CatPortrait.hpp"
#include "content/CatView.hpp"
#include "content/QuitQuestion.hpp"
#include "content/SaveProblemDialog.hpp"
#include "content/BurstIconView.hpp"
#include "content/PopLabel.hpp"
#include "content/SparkleView.hpp"
#include "core/AudioControl.hpp"
#include "core/DiamondFlying.hpp"
#include "core/DiamondReceive.hpp"
#include "core/SaveKeys.hpp"
#include "retention/PanelControl.hpp"
#include "retention/PanelUnlockCatAfterTutorial.hpp"
#include "retention/ReceiveCatPanel.hpp"
#include "retention/RateUsControl.hpp"
#include "core/SettingControl.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {
namespace {
// Every window button clicks; without a sound control (a bare test scene) they stay silent.
void Sounds(LayoutBuild& build, Engine& engine) { build.Target(AudioControl::myInstance(engine)); }

Template Settings(const LayoutSet& layouts) {
    return LayoutTemplate("SettingWindow", layouts.Find("settings"), [](SceneObject& root, LayoutBuild& build) {
        Sounds(build, root.engine());
        auto* setting = root.AddComponent<SettingControl>();
        build.Wire(setting->soundToggle, "Panel/SoundToggle");
        build.Wire(setting->musicToggle, "Panel/MusicToggle");
        // Sized before wiring because the two entries are filled by index: 0 English, 1
        // Vietnamese.
        setting->language.resize(2);
        build.Wire(setting->language[0], "Panel/English");
        build.Wire(setting->language[1], "Panel/Vietnamese");
        build.Wire(setting->verText, "Panel/Version");
        build.Wire(setting->transferStatus, "Panel/TransferStatus");
        build.Wire(setting->transferFile, "Panel/TransferFile");
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
    });
}

Template RateUs(const LayoutSet& layouts) {
    return LayoutTemplate("RateUsWindow", layouts.Find("rate_us"), [](SceneObject& root, LayoutBuild& build) {
        Sounds(build, root.engine());
        // Closing without rating is a lower rating: the panel goes and returns at the next
        // qualifying level.
        root.AddComponent<PanelControl>();
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
        SceneObject* panel = build.Get<SceneObject>("Panel");
        if (!panel) return;
        auto* rate = panel->AddComponent<RateUsControl>();
        for (int i = 0; i < 5; ++i) {
            SceneObject* fill = build.Get<SceneObject>("Panel/Star" + std::to_string(i) + "/Fill");
            // A missing star is skipped rather than stored as null, so star may hold fewer than
            // five entries and later fills move down: without Star1, Star2's fill is entry 1.
            if (!fill) continue;
            fill->AddComponent<BurstIconView>()->kind = "exp";
            rate->star.push_back(fill);
        }
    });
}

// The second cat is the one the player did not start with: entry i of the cat set names the
// cat that joins a player who started with cat i.
Template Cat2Unlock(const LayoutSet& layouts) {
    return LayoutTemplate("Cat2UnlockWindow", layouts.Find("cat2_unlock"), [](SceneObject& root, LayoutBuild& build) {
        Sounds(build, root.engine());
        root.AddComponent<PanelControl>();
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Close");
        if (SceneObject* panel = build.Get<SceneObject>("Panel")) build.Target(panel->AddComponent<ReceiveCatPanel>());
        auto* cats = root.AddComponent<PanelUnlockCatAfterTutorial>();
        // The order carries the meaning: Harle goes to Panel/Cat0 as entry 0, for a player who
        // started with Blossom (cat 0), and Blossom goes to Panel/Cat1 as entry 1, for one who
        // started with Harle.
        for (const char* name : {"Harle", "Blossom"}) {
            Image* entry = build.Get<Image>(std::string("Panel/Cat") + (name[0] == 'H' ? "0" : "1"));
            if (!entry) continue;
            entry->sprite = name;
            cats->catSet.push_back(entry);
        }
        if (SceneObject* picture = build.Get<SceneObject>("Panel/Picture")) {
            SkeletonGraphic* skel = AddCatPicture(*picture, 0);  // the portrait dresses it as its cat
            auto* portrait = picture->AddComponent<CatPortrait>();
            portrait->skeleton = skel;
            build.Wire(portrait->picture, "Panel/Picture");
            build.Wire(portrait->nameLabel, "Panel/Name");
            // Copied after the wire above, so the unlock panel and the portrait refer to the same
            // image.
            cats->catReceive = portrait->picture;
        }
    });
}

// The label's animation and the removal share 1.6 seconds, so the object goes as its animation
// ends; change both together. Raycasts are not blocked, so the hub stays clickable underneath.
Template LevelUpPopUp(const LayoutSet& layouts) {
    return LayoutTemplate("LevelUpPopUp", layouts.Find("level_up"), [](SceneObject& root, LayoutBuild&) {
        root.AddComponent<CanvasGroup>()->blocksRaycasts = false;
        auto* pop = root.AddComponent<PopLabel>();
        pop->duration = 1.6f;
        pop->rise = 90;
        root.AddComponent<AutoRemove>()->seconds = 1.6f;
    });
}

// Two templates are nested: the outer object carries the effect's settings, and the icon template
// is handed to it as coinObject. Both callbacks capture by value, because they run after this
// function's arguments are gone.
Template Burst(const std::string& name, const std::string& kind, bool isDiamond, bool isExp, bool isBackward,
               int number) {
    Template icon{name + "Icon", [kind](SceneObject& o) {
                      o.rect = {0, 0, 44, 44};
                      o.AddComponent<BurstIconView>()->kind = kind;
                      o.AddComponent<DiamondFlying>();
                  }};
    return Template{name, [=](SceneObject& o) {
                        // The root has no size of its own; the 44 by 44 icons carry the picture.
                        o.rect = {0, 0, 0, 0};
                        o.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                        auto* burst = o.AddComponent<DiamondReceive>();
                        burst->coinObject = icon;
                        burst->isDiamond = isDiamond;
                        burst->isExp = isExp;
                        burst->isBackward = isBackward;
                        burst->number = number;
                    }};
}

Template Warning(const LayoutSet& layouts, const std::string& name, const std::string& term) {
    return LayoutTemplate(name, layouts.Find("warning"), [term](SceneObject& root, LayoutBuild& build) {
        root.AddComponent<CanvasGroup>()->blocksRaycasts = false;
        if (auto* label = build.Get<LocalizedText>("Label")) {
            // The shared layout can't know the message, so the term is set on the copy and
            // Localize is called to apply it.
            label->term = term;
            label->Localize();
        }
        auto* pop = root.AddComponent<PopLabel>();
        pop->duration = 1.5f;
        pop->rise = 50;
        root.AddComponent<AutoRemove>()->seconds = 1.5f;
    });
}
}  // namespace

// Nothing is placed in a scene here: the templates are only assembled, and their callbacks run
// when a copy is made.
HubTemplates MakeHubTemplates(const LayoutSet& layouts) {
    HubTemplates h;
    h.settingUI = Settings(layouts);
    h.rateUsUI = RateUs(layouts);
    h.levelUpPopUp = LevelUpPopUp(layouts);
    h.diamondReceiveFX = Burst("DiamondReceiveFX", "diamond", true, false, false, 8);
    // Gold is the case with both the diamond and exp flags false; the backward version below sets
    // the last flag and uses a number of 5 instead of 8.
    h.goldReceiveFX = Burst("GoldReceiveFX", "gold", false, false, false, 8);
    h.goldReceiveFXback = Burst("GoldReceiveFXBack", "gold", false, false, true, 5);
    h.expReceiveFX = Burst("ExpReceiveFX", "exp", false, true, false, 5);
    h.twinkleFX = {"TwinkleFX", [](SceneObject& o) {
                       o.rect = {0, 0, 0, 0};
                       o.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                       // Offsetting by half the size centres the sparkle on the zero-sized root:
                       // -60 + 120 / 2 = 0 on both axes.
                       o.AddChild("Sparkle", {-60, -60, 120, 120})->AddComponent<SparkleView>()->duration = 0.8f;
                   }};
    // The first string names the template, the second is the localization term; here the two are
    // equal.
    h.notEnoughWarningDiamond = Warning(layouts, "NotEnoughDiamond", "NotEnoughDiamond");
    h.notEnoughWarningGoldCoin = Warning(layouts, "NotEnoughGold", "NotEnoughGold");
    h.cat2Unlock = Cat2Unlock(layouts);
    return h;
}

Template MakeQuitQuestion(const LayoutSet& layouts) {
    return LayoutTemplate("QuitWindow", layouts.Find("quit"), [](SceneObject& root, LayoutBuild& build) {
        Sounds(build, root.engine());
        build.Target(root.AddComponent<QuitQuestion>());
        // Escape on the question itself answers it.
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Quit");
    });
}

Template MakeSaveNotice(const LayoutSet& layouts) {
    // No back-key component is added and raycasts are not blocked, so the notice leaves input to
    // what lies below it. Unlike the level-up label it gets no timed removal here; taking it away
    // is left to whoever shows it.
    return LayoutTemplate("SaveNotice", layouts.Find("save_notice"), [](SceneObject& root, LayoutBuild&) {
        root.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    });
}

Template MakeSaveProblemDialog(const LayoutSet& layouts) {
    return LayoutTemplate("SaveProblemWindow", layouts.Find("save_problem"), [](SceneObject& root, LayoutBuild& build) {
        auto* dialog = root.AddComponent<SaveProblemDialog>();
        // Unlike the dialogs above, this one registers only itself as a target, with no sound
        // control.
        build.Target(dialog);
        build.Wire(dialog->title, "Panel/Title");
        build.Wire(dialog->body, "Panel/Body");
        build.Wire(dialog->backup, "Panel/Backup");
        build.Wire(dialog->path, "Panel/Path");
        build.Wire(dialog->pathMore, "Panel/PathMore");
        build.Wire(dialog->restoreButton, "Panel/Restore");
        build.Wire(dialog->quitButton, "Panel/Quit");
        // Escape answers Quit, as the window's close would.
        build.Wire(root.AddComponent<BackKeyClose>()->closeButton, "Panel/Quit");
    });
}

}  // namespace zt
