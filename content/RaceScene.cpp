#include "content/RaceScene.hpp"

#include <string>
#include <vector>

#include "ads/AdsControl.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "content/BurstIconView.hpp"
#include "content/CatView.hpp"
#include "content/RaceLayerView.hpp"
#include "content/RoomUiGroup.hpp"
#include "content/RunnerTrackLink.hpp"
#include "core/BackgroundScroll.hpp"
#include "core/CameraZoomControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Slider.hpp"

namespace zt {
namespace {

struct Layer {
    const char* name;
    const char* art;
    RectF rect;  // x and w follow the camera
    float tileW, tileH;
    bool alignBottom;
    Color fill;
    float scrollSpeed;  // 0: fixed in the world, no scroll
};

// Far to near. The sky and the hills travel with the camera and scroll slowly with the cat's
// speed; the track stays in the world, so it passes at the cat's own speed, like the hurdles.
constexpr Layer kLayers[] = {
    {"Sky", "race/sky", {0, -700, 0, 1380}, 720, 900, true, Color(126, 195, 238), 0.25f},
    {"Hills", "race/hills", {0, 470, 0, 320}, 720, 320, true, Color(0, 0, 0, 0), 0.9f},
    {"Track", "race/track", {0, TrackPlace::kLanesTop, 0, 1100}, 640, 300, false, Color(95, 174, 82), 0},
};

SceneObject* ArtChild(SceneObject& parent, const char* name, RectF r, const char* art) {
    SceneObject* o = parent.AddChild(name, r);
    Image* img = o->AddComponent<Image>();
    img->art = art;
    img->raycastTarget = false;
    return o;
}

Template HurdleTemplate() {
    return Template{"Hurdle", [](SceneObject& o) {
                        // Its position is the hurdle's place on the track; the picture stands on it.
                        o.rect = {0, 0, 0, 0};
                        ArtChild(o, "Art", {-60, 0, 120, 260}, "race/hurdle");
                    }};
}

}  // namespace

void BuildRaceScene(Engine& engine, const RunLoopScene& s, CanvasComponentList* hub, const GameContent& content) {
    PlayerController* player = s.player;
    SceneObject* room = engine.FindPath("Room");
    if (!player || !room || !hub) return;
    // The runner's spot in the room is meter 0 (its own record of it is made when it wakes).
    const Vec2 origin = player->gameObject().Position();

    // World: the race's root sits between the room's pieces and the cats, so the same cats run
    // on the track. Built hidden: showing it sets the race up.
    SceneObject* race = room->AddChild("TimerRunScene", {0, 0, 0, 0});
    race->SetActive(false);
    if (SceneObject* cats = room->Find("Characters")) {
        cats->SetAsLastSibling();
        auto* link = cats->AddComponent<RunnerTrackLink>();
        link->player = player;
        link->track = race;
        link->trackShift = CatView::kDesignW * 0.5f;
    }
    SceneObject* layers = race->AddChild("Layers");
    std::vector<Ref<BackgroundScroll>> paralex;
    for (const Layer& l : kLayers) {
        SceneObject* o = layers->AddChild(l.name, l.rect);
        Image* img = o->AddComponent<Image>();
        img->color = Color(0, 0, 0, 0);
        img->raycastTarget = false;
        auto* view = o->AddComponent<RaceLayerView>();
        view->art = l.art;
        view->tileW = l.tileW;
        view->tileH = l.tileH;
        view->alignBottom = l.alignBottom;
        view->fill = l.fill;
        view->anchoredToWorld = l.scrollSpeed == 0;
        if (l.scrollSpeed > 0) {
            auto* scroll = o->AddComponent<BackgroundScroll>();
            scroll->scrollSpeed = l.scrollSpeed;
            scroll->maxSpeed = 30;
            paralex.push_back(scroll);
        }
    }
    // At the cats' noses as they stand on meter 0 (drawn half a rival on, see RunnerTrackLink).
    SceneObject* start = race->AddChild("StartLine", {origin.x + CatView::kDesignW - 4, TrackPlace::kLanesTop + 30, 8, 220});
    start->AddComponent<Image>()->raycastTarget = false;
    // The finish line is moved along the track by the race; its parent holds the decoration
    // and is what the way back hides.
    SceneObject* finish = race->AddChild("Finish");
    SceneObject* finishLine = finish->AddChild("FinishLine", {origin.x, 0, 0, 0});
    ArtChild(*finishLine, "Art", {-120, TrackPlace::kLanesTop - 240, 240, 520}, "race/finish");
    SceneObject* hurdles = race->AddChild("Hurdles", {origin.x, TrackPlace::kHurdleTop, 0, 0});

    // Interface: on the canvas above the tap area, hidden until a race shows.
    SceneObject* canvas = s.canvas;
    LayoutBuild ui(content.layouts.Find("race_ui"), "race_ui");
    SceneObject* raceUi = ui.BuildUnder(*canvas);
    auto* pve = race->AddComponent<PVEGameSceneControl>();
    pve->paralex = paralex;
    pve->finishLine = finishLine;
    pve->hurdlePosition = hurdles;
    pve->hurdleObject = HurdleTemplate();
    pve->rivalParent = race;
    pve->offsetRival = {origin.x, TrackPlace::kRivalTop};
    pve->iconTimerMode = "icons/clock";
    pve->iconRivalMode = "icons/flag";
    ui.Wire(pve->ready, "Hud/Ready");
    ui.Wire(pve->go, "Hud/Go");
    ui.Wire(pve->win, "WinPanel");
    ui.Wire(pve->lose, "LosePanel");
    ui.Wire(pve->giveUpButton, "Hud/GiveUp");
    ui.Wire(pve->adsButton, "WinPanel/Panel/AdsButton");
    ui.Wire(pve->gameStartButton, "Hud/StartButton");
    for (auto [field, path] : {std::pair{&pve->playerSlider, "Hud/Bars/PlayerSlider"},
                               std::pair{&pve->timerSlider, "Hud/Bars/TimerSlider"}}) {
        if (SceneObject* o = ui.Get<SceneObject>(path)) {
            auto* slider = o->AddComponent<Slider>();
            slider->background = Color(220, 210, 200);
            slider->fill = field == &pve->playerSlider ? Color(110, 200, 90) : Color(232, 69, 60);
            slider->SetValue(1);
            *field = slider;
        }
    }
    ui.Wire(pve->timeText, "Hud/TimeText");
    ui.Wire(pve->meterText, "Hud/MeterText");
    ui.Wire(pve->rewardGoldText, "WinPanel/Panel/Rewards/Gold/Amount");
    ui.Wire(pve->rewardExpText, "WinPanel/Panel/Rewards/Exp/Amount");
    ui.Wire(pve->iconMode, "Hud/Bars/ModeIcon");
    for (auto [path, kind] : {std::pair{"WinPanel/Panel/Rewards/Gold/Icon", "gold"}, std::pair{"WinPanel/Panel/Rewards/Exp/Icon", "exp"}})
        if (SceneObject* o = ui.Get<SceneObject>(path)) o->AddComponent<BurstIconView>()->kind = kind;
    ui.Wire(pve->durableCountPlayer, "Hud/Counters/Player/Count");
    ui.Wire(pve->durableCountOpponent, "Hud/Counters/Rival/Count");
    ui.Wire(pve->onlyRetry, "LosePanel/Panel/OnlyRetry");
    ui.Wire(pve->normalRetry, "LosePanel/Panel/NormalRetry");

    // The zoom frames both runners and points at the other one when it is off to one side.
    if (SceneObject* camObj = s.managers->Find("MainCamera"))
        if (auto* zoom = camObj->GetComponent<CameraZoomControl>()) {
            pve->zoomControl = zoom;
            zoom->pointer.clear();
            zoom->pointerText.clear();
            for (const char* path : {"Hud/PointerLead", "Hud/PointerTrail"}) {
                zoom->pointer.push_back(ui.Get<SceneObject>(path));
                zoom->pointerText.push_back(ui.Get<Text>(std::string(path) + "/Text"));
            }
            zoom->distanceStartShowPointer = 4;
            zoom->maxdistanceCounting = 12;
        }

    AdsControl* ads = nullptr;
    if (SceneObject* o = s.managers->Find("AdsControl")) ads = o->GetComponent<AdsControl>();
    ui.Target(pve).Target(ads).Finish();
    if (raceUi) raceUi->SetActive(false);

    // The room's own controls as one switchable object; the rest of the canvas serves both.
    SceneObject* roomUi = canvas->AddChild("RoomUI");
    roomUi->AddComponent<RoomUiGroup>()->shared = {"TapScreen", "TopBar",      "AddGold", "AddExp",
                                                   "CritText",  "TapHint",     "SmallCanvas", "RaceUI"};
    hub->roomSceneUI = roomUi;
    hub->timeRunningUI = raceUi;
    hub->theRoomScene = room->Find("Interior");
    hub->timerRunScene = race;
    hub->PVE = pve;
    s.gm->timerRunSceneControl = pve;
}

}  // namespace zt
