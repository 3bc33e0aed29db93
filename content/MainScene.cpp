#include "content/MainScene.hpp"

#include "content/BoostBar.hpp"
#include "content/BurstIconView.hpp"
#include "content/CatView.hpp"
#include "content/HubTemplates.hpp"
#include "content/PopLabel.hpp"
#include "content/RoomBackgroundView.hpp"
#include "content/SparkleView.hpp"
#include "content/TapHintView.hpp"
#include "content/TreadmillLink.hpp"
#include "content/TreadmillView.hpp"
#include "content/UiBuild.hpp"
#include "content/WindowBar.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/BuffControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "retention/ChangeGameFromRemoteConfig.hpp"
#include "retention/RemoteConfig.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {
namespace {
constexpr Color kPanel{255, 248, 235, 235};

Character* AddCat(SceneObject* parent, const std::string& name, int index, RectF r) {
    SceneObject* o = parent->AddChild(name, r);
    auto* skel = o->AddComponent<SkeletonAnimation>();
    CatView::AddDefaultSkins(skel->skeleton);
    skel->skeleton.SetSkin(CatView::DefaultSkinNames(index));
    skel->skeleton.SetAnimation("run", true);
    auto* anim = o->AddComponent<Animator>();
    for (const char* s : {"Idle1", "Walk", "Jump", "Run"}) anim->AddState(s);
    o->AddComponent<CatView>();
    auto* c = o->AddComponent<Character>();
    c->CharName = name;
    c->myAnimator = anim;
    c->skeletonGraphic = skel;
    return c;
}

struct TopBarIcons {
    SceneObject* gold = nullptr;
    SceneObject* diamond = nullptr;
    SceneObject* exp = nullptr;
};

// The screen hub with its windows and effects, the settings button, and the sound and
// analytics senders the game master reaches.
void BuildHub(Engine& engine, SceneObject* canvas, SceneObject* managers, const TopBarIcons& icons, GameMaster* gm) {
    managers->AddChild("AudioControl")->AddComponent<AudioControl>();
    gm->analystics = managers->AddChild("AnalysticsControl")->AddComponent<AnalysticsControl>();

    // Above the canvas: the level-up pop-up and its sparkle stay on top of open windows.
    SceneObject* small = engine.CreateRoot("SmallCanvas");
    SceneObject* fx = small->AddChild("LevelUpFX", {210, 300, 300, 300});
    fx->AddComponent<SparkleView>()->duration = 1.2f;
    fx->SetActive(false);

    auto* hub = canvas->AddComponent<CanvasComponentList>();
    const HubTemplates t = MakeHubTemplates();
    hub->canvas = canvas;
    hub->smallCanvas = small;
    hub->goldIcon = icons.gold;
    hub->diamondIcon = icons.diamond;
    hub->expIcon = icons.exp;
    hub->roomSceneUI = canvas;
    hub->theRoomScene = engine.FindPath("Room");
    hub->settingUI = t.settingUI;
    hub->rateUsUI = t.rateUsUI;
    hub->levelUpPopUp = t.levelUpPopUp;
    hub->levelUpFX = fx;
    hub->diamondReceiveFX = t.diamondReceiveFX;
    hub->goldReceiveFX = t.goldReceiveFX;
    hub->goldReceiveFXback = t.goldReceiveFXback;
    hub->expReceiveFX = t.expReceiveFX;
    hub->twinkleFX = t.twinkleFX;
    hub->notEnoughWarningDiamond = t.notEnoughWarningDiamond;
    hub->notEnoughWarningGoldCoin = t.notEnoughWarningGoldCoin;

    // Top-right, just below the top bar.
    Image* settings = AddImage(canvas, "SettingButton", {560, 180, 140, 64}, Color(255, 248, 235, 235), 32);
    AddTermLabel(&settings->gameObject(), "Label", {0, 0, 140, 64}, "Settings", 28, kInk, TextAlign::Center, true);
    auto* button = settings->gameObject().AddComponent<Button>();
    button->Bind(hub, "OpenSetting", true);
}
// The remote parameters, the window bar with its right-hand bar, and the boost badges with
// the autorun button.
void BuildRemoteAndBars(SceneObject* canvas, SceneObject* managers, const GameContent& content, GameMaster* gm,
                        BuffControl* buffs) {
    // Its Awake registers the defaults and starts the fetches, after this build has set it up.
    SceneObject* remoteObj = managers->AddChild("RemoteConfig");
    auto* remote = remoteObj->AddComponent<RemoteConfig>();
    remote->changeGame = remoteObj->AddComponent<ChangeGameFromRemoteConfig>();
    remote->unlockFeaturesConditions = content.unlockFeatures;
    if (auto* hub = canvas->GetComponent<CanvasComponentList>()) hub->remote = remote;

    WindowBarParts bar = BuildWindowBar(canvas);
    gm->windowSetButton = bar.control;
    gm->autorun = BuildBoostBar(canvas, buffs);
    // Open windows cover the room's side bars and buttons.
    if (bar.contentArea) bar.contentArea->SetAsLastSibling();
}
}  // namespace

RunLoopScene BuildRunLoop(Engine& engine, const GameContent& content, bool withRunner) {
    // World: the room with its machine and cats.
    SceneObject* room = engine.CreateRoot("Room");
    Image* background = AddImage(room, "Background", {0, 0, 720, 1280}, Color(0, 0, 0, 0));
    background->raycastTarget = false;
    background->gameObject().AddComponent<RoomBackgroundView>();
    SceneObject* treadmillObj = room->AddChild("Treadmill", {100, 790, 520, 220});
    auto* treadmill = treadmillObj->AddComponent<TreadmillView>();
    SceneObject* cats = room->AddChild("Characters", {0, 0, 720, 1280});
    Character* blossom = withRunner ? AddCat(cats, "Blossom", 0, {235, 712, 250, 210}) : nullptr;
    Character* harle = withRunner ? AddCat(cats, "Harle", 1, {235, 712, 250, 210}) : nullptr;

    // Interface.
    SceneObject* canvas = engine.CreateRoot("Canvas");
    SceneObject* tapObj = canvas->AddChild("TapScreen", {0, 0, 720, 1280});
    auto* tapButton = tapObj->AddComponent<Button>();
    tapButton->actOnPress = true;

    SceneObject* topBar = canvas->AddChild("TopBar", {0, 0, 720, 170});
    AddImage(topBar, "Panel", {10, 10, 700, 150}, kPanel, 28);
    SceneObject* goldIcon = topBar->AddChild("GoldIcon", {30, 30, 48, 48});
    goldIcon->AddComponent<BurstIconView>()->kind = "gold";
    Text* gold = AddText(topBar, "Gold", {86, 28, 200, 52}, "0", 36, kInk, TextAlign::Left, true);
    SceneObject* diamondIcon = topBar->AddChild("DiamondIcon", {300, 30, 48, 48});
    diamondIcon->AddComponent<BurstIconView>()->kind = "diamond";
    Text* diamond = AddText(topBar, "Diamond", {356, 28, 160, 52}, "0", 36, kInk, TextAlign::Left, true);
    SceneObject* levelBadge = topBar->AddChild("LevelBadge", {570, 20, 120, 120});
    Image* badge = levelBadge->AddComponent<Image>();
    badge->shape = Image::Shape::Ellipse;
    badge->color = Color(255, 190, 60);
    Text* level = AddText(levelBadge, "Level", {0, 0, 120, 120}, "1", 48, Color(255, 255, 255), TextAlign::Center, true);
    SceneObject* expIcon = topBar->AddChild("ExpIcon", {30, 96, 40, 40});
    expIcon->AddComponent<BurstIconView>()->kind = "exp";
    AddImage(topBar, "ExpBar", {80, 104, 470, 26}, Color(220, 210, 200), 13);
    Image* expFill = AddImage(topBar, "ExpFill", {80, 104, 470, 26}, Color(110, 200, 90), 13);
    expFill->fillMethod = Image::Fill::Horizontal;
    expFill->fillAmount = 0;

    Text* meter = AddText(canvas, "LapText", {160, 1040, 400, 56}, "0.0 m / 50 m", 38, Color(255, 255, 255), TextAlign::Center, true);

    auto popLabel = [&](const std::string& name, RectF r, Color c) {
        Text* t = AddText(canvas, name, r, "", 40, c, TextAlign::Center, true);
        t->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
        t->gameObject().AddComponent<PopLabel>();
        t->gameObject().SetActive(false);
        return t;
    };
    Text* addGold = popLabel("AddGold", {110, 640, 200, 60}, Color(255, 200, 40));
    Text* addExp = popLabel("AddExp", {410, 640, 200, 60}, Color(120, 220, 255));

    Text* crit = AddTermLabel(canvas, "CritText", {110, 470, 500, 80}, "SuperRun", 60, Color(255, 90, 60), TextAlign::Center, true);
    crit->gameObject().SetActive(false);

    SceneObject* hint = canvas->AddChild("TapHint", {90, 500, 160, 160});
    hint->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    hint->AddComponent<TapHintView>();
    AddTermLabel(hint, "Label", {-80, 150, 320, 50}, "TapToRun", 34, Color(255, 255, 255), TextAlign::Center, true);
    hint->SetActive(false);

    // Logic.
    SceneObject* managers = engine.CreateRoot("Managers");
    SceneObject* gmObj = managers->AddChild("GameMaster");
    auto* gm = gmObj->AddComponent<GameMaster>();
    auto* buffs = managers->AddChild("BuffControl")->AddComponent<BuffControl>();
    PlayerController* player = nullptr;
    if (withRunner) {
        player = managers->AddChild("Player")->AddComponent<PlayerController>();
        player->taptaptap = hint;
        player->character = {blossom, harle};
        player->holdLength = 1.0f;        // one tap keeps the cat accelerating for half a second
        player->animAcceleration = 2.5f;
        player->movementSpeed = 1.0f;
        auto* link = managers->AddChild("TreadmillLink")->AddComponent<TreadmillLink>();
        link->player = player;
        link->treadmill = treadmill;

        tapButton->Bind(player, "AddSpeed");
    }

    gm->currentRunnningMachine = &content.runningMachine;
    gm->player = player;
    gm->buffControl = buffs;
    gm->meterText = meter;
    gm->goldText = gold;
    gm->diamondText = diamond;
    gm->levelText = level;
    gm->expFill = expFill;
    gm->addGoldText = addGold;
    gm->addExpText = addExp;
    gm->critText = &crit->gameObject();
    gm->tapScreen = tapObj;
    gm->backgroundSet = content.backgrounds;
    gm->backgroundRoom = background;
    return {canvas, managers, tapObj, hint, gm, buffs, player, {blossom, harle}, goldIcon, diamondIcon, expIcon};
}

void BuildMainScene(Engine& engine, const GameContent& content) {
    const RunLoopScene s = BuildRunLoop(engine, content, true);
    BuildHub(engine, s.canvas, s.managers, {s.goldIcon, s.diamondIcon, s.expIcon}, s.gm);
    BuildRemoteAndBars(s.canvas, s.managers, content, s.gm, s.buffs);
}

}  // namespace zt
