#include "content/MainScene.hpp"
#include "ads/QuickSaleControl.hpp"
#include "content/NoticeWindows.hpp"

#include "content/ShopWindow.hpp"

#include "ads/AdMediationControl.hpp"
#include "ads/AdsControl.hpp"
#include "challenges/ChallengeStageList.hpp"
#include "collection/ChangeSkin.hpp"
#include "content/AchievementWindow.hpp"
#include "content/AdOverlay.hpp"
#include "content/BoostBar.hpp"
#include "content/BurstIconView.hpp"
#include "content/CatView.hpp"
#include "content/ConsentWindow.hpp"
#include "content/DailyWindows.hpp"
#include "content/HubTemplates.hpp"
#include "content/PopLabel.hpp"
#include "content/RaceScene.hpp"
#include "content/RoomBackgroundView.hpp"
#include "content/SparkleView.hpp"
#include "content/SpeedStreaksView.hpp"
#include "content/TapHintView.hpp"
#include "content/TreadmillLink.hpp"
#include "content/TreadmillView.hpp"
#include "content/TutorialLayer.hpp"
#include "content/WindowBar.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/BackgroundScroll.hpp"
#include "core/BuffControl.hpp"
#include "core/CameraZoomControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/GetCamera.hpp"
#include "core/CrashCheck.hpp"
#include "core/QualityControl.hpp"
#include "core/TestCompression.hpp"
#include "core/PlayerController.hpp"
#include "retention/AndroidNotifications.hpp"
#include "retention/ChangeGameFromRemoteConfig.hpp"
#include "retention/RemoteConfig.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {
namespace {

// A cat with its own catalogue and skin names (an empty one when the content has none for
// it); it wears what its saved choice says from the first frame on.
Character* AddCat(SceneObject* parent, const std::string& name, int index, RectF r, const GameContent& content) {
    SceneObject* o = parent->AddChild(name, r);
    const CatBody body = AddCatBody(*o);
    SkeletonAnimation* skel = body.skeleton;
    Animator* anim = body.animator;
    skel->skeleton.SetSkin(CatView::DefaultSkinNames(index));
    auto* look = o->AddComponent<ChangeSkin>();
    look->skeletonGraphic = skel;
    look->CharName = name;
    auto* c = o->AddComponent<Character>();
    c->myAnimator = anim;
    c->skeletonGraphic = skel;
    c->changeSkin = look;
    for (const Catalogue& cat : content.catalogues) {
        if (cat.CharName != name) continue;
        look->skinSet = cat.skinSet;
        look->hoodSet = cat.hoodSet;
        look->shirtSet = cat.shirtSet;
        look->maskSet = cat.maskSet;
        c->myEquipment = cat.equipment;
        look->UpdateCharacterSkin();
    }
    c->UpdateCurrentEquipment();
    return c;
}

struct TopBarIcons {
    SceneObject* gold = nullptr;
    SceneObject* diamond = nullptr;
    SceneObject* exp = nullptr;
};

// The screen hub with its windows and effects, the settings button, and the sound and
// analytics senders the game master reaches.
CanvasComponentList* BuildHub(Engine& engine, SceneObject* canvas, SceneObject* managers, const TopBarIcons& icons,
                              GameMaster* gm, const LayoutSet& layouts) {
    managers->AddChild("AudioControl")->AddComponent<AudioControl>();
    gm->analystics = managers->AddChild("AnalysticsControl")->AddComponent<AnalysticsControl>();

    // The level-up pop-up and its sparkle show over the room but beneath the window layer
    // (added after this), so an open window's title is never covered.
    SceneObject* small = canvas->AddChild("SmallCanvas", {0, 0, 720, 1280});
    SceneObject* fx = small->AddChild("LevelUpFX", {210, 300, 300, 300});
    fx->AddComponent<SparkleView>()->duration = 1.2f;
    fx->SetActive(false);

    auto* hub = canvas->AddComponent<CanvasComponentList>();
    const HubTemplates t = MakeHubTemplates(layouts);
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
    for (int i = 0; i <= 4; ++i) hub->tier.push_back("icons/tier" + std::to_string(i));
    gm->cat2Unlock = t.cat2Unlock;
    return hub;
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
    auto* ads = managers->AddChild("AdsControl")->AddComponent<AdsControl>();
    WindowBarParts bar = BuildWindowBar(canvas, content.layouts, ads);
    gm->ads = ads;
    gm->windowSetButton = bar.control;  // the shop's grants close the open window
    ConnectSimulatedStore(canvas->engine(), canvas, content.layouts);
    buffs->adsControl = ads;
    const BoostBarParts boosts = BuildBoostBar(canvas, buffs, ads, content.layouts);
    gm->autorun = boosts.autorun;
    if (auto* hub = canvas->GetComponent<CanvasComponentList>()) {
        hub->ads = ads;
        hub->remote = remote;
        hub->weeklyNotice = bar.weeklyNotice;
        hub->adsPanelNotice = boosts.adsPanelNotice;
    }
    // Quick sales: a failed buy's notice and a lost race reach them through the hub.
    auto* sales = managers->AddChild("QuickSaleControl")->AddComponent<QuickSaleControl>();
    sales->sale = MakeSaleWindows(content.layouts);
    sales->remind = MakeRemindWindows(content.layouts);
    if (auto* hub = canvas->GetComponent<CanvasComponentList>()) hub->sale = sales;
    // Beside the right-hand bar; its window comes to the top when it opens.
    BuildAchievements(*canvas, *managers, content.layouts, content.achievements);
    // The level-up pop-up shows over the room's side bars and buttons, open windows over it.
    if (SceneObject* small = canvas->Find("SmallCanvas")) small->SetAsLastSibling();
    if (bar.contentArea) bar.contentArea->SetAsLastSibling();
    // The seven-day and timer reward windows, over the window bar.
    ads->rewardTimerPanel = MakeTimerRewardWindow(content.layouts);
    SceneObject* weeklyEntry = bar.weeklyNotice ? bar.weeklyNotice->Parent() : nullptr;
    for (SceneObject* daily : BuildDailyWindows(canvas, content.layouts, weeklyEntry))
        if (auto* hub = canvas->GetComponent<CanvasComponentList>()) hub->dailyWindow.push_back(daily);
}

// The ad network's control, and above everything else the banner, the consent window and the
// full-screen ads.
void BuildAds(Engine& engine, SceneObject* managers, const GameContent& content, GameMaster* gm) {
    auto* mediation = managers->AddChild("AdMediationControl")->AddComponent<AdMediationControl>();
#ifdef ZT_DEVELOPMENT_BUILD
    mediation->developmentBuild = true;
#endif
    gm->maxAds = mediation;
    AudioControl* audio = nullptr;
    if (SceneObject* a = managers->Find("AudioControl")) audio = a->GetComponent<AudioControl>();

    SceneObject* layer = engine.CreateRoot("AdLayer");
    auto* overlay = layer->AddComponent<AdOverlay>();
    overlay->mediation = mediation;
    LayoutBuild banner(content.layouts.Find("banner"), "banner");
    overlay->banner = banner.BuildUnder(*layer);
    banner.Finish();
    if (SceneObject* b = overlay->banner.Get()) b->SetActive(false);

    auto* consent = layer->AddComponent<ConsentWindow>();
    LayoutBuild form(content.layouts.Find("consent"), "consent");
    consent->window = form.BuildUnder(*layer);
    form.Target(audio).Target(consent).Finish();
    if (SceneObject* w = consent->window.Get()) w->SetActive(false);

    LayoutBuild ad(content.layouts.Find("house_ad"), "house_ad");
    overlay->houseAd = ad.BuildUnder(*layer);
    ad.Wire(overlay->countdown, "Panel/Countdown");
    ad.Target(overlay).Finish();
    if (SceneObject* h = overlay->houseAd.Get()) h->SetActive(false);
}
}  // namespace

RunLoopScene BuildRunLoop(Engine& engine, const GameContent& content, bool withRunner) {
    // World: the room with its machine and cats, seen through the camera.
    SceneObject* room = engine.CreateRoot("Room");
    room->worldSpace = true;
    // The room's own pieces in one group, hidden while a race shows its track; the cats stay.
    SceneObject* interior = room->AddChild("Interior", {0, 0, 720, 1280});
    Image* background = interior->AddChild("Background", {0, 0, 720, 1280})->AddComponent<Image>();
    background->color = Color(0, 0, 0, 0);
    background->raycastTarget = false;
    background->gameObject().AddComponent<RoomBackgroundView>();
    // Streaks behind the cat, scrolling with its speed.
    SceneObject* streaks = interior->AddChild("SpeedLines", {60, 690, 520, 170});
    Image* streakLayer = streaks->AddComponent<Image>();
    streakLayer->color = Color(0, 0, 0, 0);
    streakLayer->raycastTarget = false;
    streaks->AddComponent<SpeedStreaksView>();
    auto* scroll = streaks->AddComponent<BackgroundScroll>();
    scroll->scrollSpeed = 6.5f;  // about the belt's pace
    scroll->maxSpeed = 20;
    SceneObject* treadmillObj = interior->AddChild("Treadmill", {100, 790, 520, 220});
    auto* treadmill = treadmillObj->AddComponent<TreadmillView>();
    SceneObject* cats = room->AddChild("Characters", {0, 0, 720, 1280});
    Character* blossom = withRunner ? AddCat(cats, "Blossom", 0, {235, 712, 250, 210}, content) : nullptr;
    Character* harle = withRunner ? AddCat(cats, "Harle", 1, {235, 712, 250, 210}, content) : nullptr;

    // Interface: the canvas's widgets come from the hub layout; the art views are code.
    SceneObject* canvas = engine.CreateRoot("Canvas");
    auto ui = std::make_shared<LayoutBuild>(content.layouts.Find("hub"), "hub");
    ui->BuildChildrenInto(*canvas);
    SceneObject *tapObj = nullptr, *goldIcon = nullptr, *diamondIcon = nullptr, *expIcon = nullptr, *hint = nullptr;
    Text *gold = nullptr, *diamond = nullptr, *level = nullptr, *meter = nullptr, *addGold = nullptr, *addExp = nullptr,
         *crit = nullptr;
    Image* expFill = nullptr;
    ui->Wire(tapObj, "TapScreen");
    ui->Wire(goldIcon, "TopBar/GoldIcon");
    ui->Wire(diamondIcon, "TopBar/DiamondIcon");
    ui->Wire(expIcon, "TopBar/ExpIcon");
    ui->Wire(gold, "TopBar/Gold");
    ui->Wire(diamond, "TopBar/Diamond");
    ui->Wire(level, "TopBar/LevelBadge/Level");
    ui->Wire(expFill, "TopBar/ExpFill");
    ui->Wire(meter, "LapText");
    ui->Wire(addGold, "AddGold");
    ui->Wire(addExp, "AddExp");
    ui->Wire(crit, "CritText");
    ui->Wire(hint, "TapHint");
    if (goldIcon) goldIcon->AddComponent<BurstIconView>()->kind = "gold";
    if (diamondIcon) diamondIcon->AddComponent<BurstIconView>()->kind = "diamond";
    if (expIcon) expIcon->AddComponent<BurstIconView>()->kind = "exp";
    if (expFill) {
        expFill->fillMethod = Image::Fill::Horizontal;
        expFill->fillAmount = 0;
    }
    for (Text* pop : {addGold, addExp}) {
        if (!pop) continue;
        pop->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
        pop->gameObject().AddComponent<PopLabel>();
    }
    if (hint) {
        hint->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        hint->AddComponent<TapHintView>();
    }

    // Logic.
    SceneObject* managers = engine.CreateRoot("Managers");
    SceneObject* gmObj = managers->AddChild("GameMaster");
    auto* gm = gmObj->AddComponent<GameMaster>();
    auto* buffs = managers->AddChild("BuffControl")->AddComponent<BuffControl>();
    PlayerController* player = nullptr;
    if (withRunner) {
        // The runner stands where the cat is drawn; the camera moves with it.
        SceneObject* runner = managers->AddChild("Player", {360, 817, 0, 0});
        SceneObject* camObj = managers->AddChild("MainCamera", {360, 640, 0, 0});
        auto* cam = camObj->AddComponent<Camera>();
        cam->pixelsPerUnit = 160;
        cam->orthographicSize = 4;
        player = runner->AddComponent<PlayerController>();
        auto* holder = runner->AddComponent<GetCamera>();
        holder->cam = cam;
        holder->width = 4;
        holder->background = RoomBackgroundView::SurroundFor(RoomBackgroundView::Room::Living).wall;
        auto* zoom = camObj->AddComponent<CameraZoomControl>();
        zoom->camControl = holder;
        zoom->player = player;
        zoom->target = 6;
        zoom->speedLerpCam = 0.05f;
        player->taptaptap = hint;
        player->character = {blossom, harle};
        player->holdLength = 1.0f;        // one tap keeps the cat accelerating for half a second
        player->animAcceleration = 2.5f;
        player->movementSpeed = 1.0f;
        auto* link = managers->AddChild("TreadmillLink")->AddComponent<TreadmillLink>();
        link->player = player;
        link->treadmill = treadmill;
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
    gm->critText = crit ? &crit->gameObject() : nullptr;
    gm->tapScreen = tapObj;
    gm->backgroundSet = content.backgrounds;
    gm->backgroundRoom = background;
    ui->Wire(gm->fps, "Fps");

    // The tap area binds to the runner; without it that binding is left out on purpose.
    ui->Target(player);
    return {ui, canvas, managers, tapObj, hint, gm, buffs, player, {blossom, harle}, goldIcon, diamondIcon, expIcon};
}

void BuildMainScene(Engine& engine, const GameContent& content) {
    RunLoopScene s = BuildRunLoop(engine, content, true);
    CanvasComponentList* hub =
        BuildHub(engine, s.canvas, s.managers, {s.goldIcon, s.diamondIcon, s.expIcon}, s.gm, content.layouts);
    s.ui->Target(hub).Finish();
    BuildRemoteAndBars(s.canvas, s.managers, content, s.gm, s.buffs);
    BuildTutorial(s.canvas, content.layouts);
    BuildAds(engine, s.managers, content, s.gm);
    auto* challenges = s.managers->AddChild("ChallengeStages")->AddComponent<ChallengeStageList>();
    challenges->stages = content.stages;
    challenges->rivals = content.rivalTemplates;
    BuildRaceScene(engine, s, hub, content);
    // The reminders are scheduled once, at the first launch's start.
    s.managers->AddChild("AndroidNotifications")->AddComponent<AndroidNotifications>();
    // Start-up: the frame rate, the crash-report service, and the empty component kept with them.
    s.managers->AddChild("QualityControl")->AddComponent<QualityControl>();
    s.managers->AddChild("CrashCheck")->AddComponent<CrashCheck>();
    s.managers->AddChild("TestCompression")->AddComponent<TestCompression>();
}

}  // namespace zt
