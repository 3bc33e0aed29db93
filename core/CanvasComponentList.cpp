#include "core/CanvasComponentList.hpp"

#include <string>

#include "collection/Character.hpp"
#include "core/DiamondReceive.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SaveKeys.hpp"
#include "core/WeeklyClaim.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
Vec2 CentreOf(const SceneObject& o) {
    const RectF r = o.WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}
}  // namespace

CanvasComponentList* CanvasComponentList::myInstance(Engine& engine) { return engine.Find<CanvasComponentList>(); }

void CanvasComponentList::Start() {
    Repeat(0.0f, 1.0f, [this] { CheckNoticeAll(); });
    // All seven days collected: the seven-day button goes for good.
    if (engine().Require<PrefStore>().Get(keys::ReceivedDayWeekly) > 6) {
        if (SceneObject* dot = weeklyNotice.Get())
            if (SceneObject* button = dot->Parent()) button->SetActive(false);
    }
}

SceneObject* CanvasComponentList::SpawnAt(const Template& tmpl, Vec2 pos) {
    SceneObject* parent = canvas.Get();
    if (!tmpl || !parent) return nullptr;
    SceneObject* o = engine().Instantiate(tmpl, *parent);
    // Canvas units are screen units; the canvas root sits at the origin.
    const RectF base = parent->WorldRect();
    o->SetPosition({pos.x - base.x, pos.y - base.y});
    return o;
}

SceneObject* CanvasComponentList::SpawnBurstAt(const Template& tmpl, Vec2 pos) {
    SceneObject* parent = canvas.Get();
    if (!tmpl || !parent) return nullptr;
    SceneObject* o = nullptr;
    // Bursts gone with their scene read as unset and are dropped here.
    std::erase_if(idleBursts_, [&](const Ref<SceneObject>& r) {
        SceneObject* idle = r.Get();
        if (!idle) return true;
        if (o || idle->Parent() != parent || idle->name != tmpl.name) return false;
        if (engine().Renew(*idle)) o = idle;
        return true;
    });
    if (o) {
        o->SetAsLastSibling();  // where a new copy would go
    } else {
        o = engine().Instantiate(tmpl, *parent);
        if (auto* burst = o->GetComponent<DiamondReceive>()) burst->ReturnTo(this);
    }
    // Canvas units are screen units; the canvas root sits at the origin.
    const RectF base = parent->WorldRect();
    o->SetPosition({pos.x - base.x, pos.y - base.y});
    o->SetActive(true);
    return o;
}

void CanvasComponentList::ReturnBurst(SceneObject& burst) {
    burst.SetActive(false);
    if (engine().Forget(burst)) idleBursts_.emplace_back(&burst);
}

Routine CanvasComponentList::RemoveAfter(Ref<SceneObject> target, float seconds) {
    co_await WaitSeconds(seconds);
    if (SceneObject* o = target.Get()) o->Destroy();
}

Vec2 CanvasComponentList::TouchPosition() const { return engine().input().LastPointerPosition(); }

void CanvasComponentList::CallReceiveDiamondFX() { SpawnBurstAt(diamondReceiveFX, TouchPosition()); }
void CanvasComponentList::CallReceiveDiamondFX(Vec2 pos) { SpawnBurstAt(diamondReceiveFX, pos); }
void CanvasComponentList::CallReceiveGoldFX() { SpawnBurstAt(goldReceiveFX, TouchPosition()); }

void CanvasComponentList::CallTouchFX() {
    if (SceneObject* o = SpawnAt(twinkleFX, TouchPosition())) StartRoutine(RemoveAfter(o, 2.0f));
}

void CanvasComponentList::CallReceiveAfterRunFX() {
    // The runner's first slot as the camera shows it, so the bursts stay beside the cat
    // however far the view has widened.
    Vec2 p{360, 640};
    GameMaster* gm = GameMaster::myInstance(engine());
    PlayerController* player = gm ? gm->player.Get() : nullptr;
    if (player && !player->character.empty())
        if (Character* c = player->character[0].Get()) {
            p = CentreOf(c->gameObject());
            const Camera* cam = engine().Find<Camera>();
            if (cam && cam->ActiveAndEnabled()) p = cam->WorldToCanvas(p);
        }
    SpawnBurstAt(goldReceiveFXback, {p.x + 120, p.y});
    SpawnBurstAt(expReceiveFX, {p.x - 120, p.y});
}

void CanvasComponentList::ShowRateUs() {
    // A qualifying level while one is open leaves that one: unattended play would stack them.
    if (SceneObject* open = openRateUs_.Get(); open && !open->IsDestroyed()) return;
    if (SceneObject* parent = canvas.Get(); parent && rateUsUI) openRateUs_ = engine().Instantiate(rateUsUI, *parent);
}

void CanvasComponentList::OpenSetting(bool isOpen) {
    if (SceneObject* open = currentSettingUI.Get()) open->Destroy();
    currentSettingUI.Reset();
    if (!isOpen) return;
    if (SceneObject* parent = canvas.Get(); parent && settingUI)
        currentSettingUI = engine().Instantiate(settingUI, *parent);
}

void CanvasComponentList::OpenDaily() {
    if (dailyWindow.empty()) return;
    // Without the remote parameters the first variant is the default.
    const RemoteParameters* rc = remote.Get();
    int index = rc ? rc->DailyVariant() : 0;
    if (index < 0 || static_cast<size_t>(index) >= dailyWindow.size()) index = 0;
    if (SceneObject* w = dailyWindow[static_cast<size_t>(index)].Get()) w->SetActive(true);
}

void CanvasComponentList::CheckNoticeAll() {
    // Shown while a slot can be claimed: hidden for the rest of the claim's date, on any
    // earlier date the clock is set back to, and for good after the seventh.
    if (SceneObject* dot = weeklyNotice.Get())
        dot->SetActive(WeeklyClaimDue(engine().Require<PrefStore>(), engine().Find<WallClock>()));
    // Shown until each ad timer has run once; without the ads feature none has.
    if (SceneObject* dot = adsPanelNotice.Get()) dot->SetActive(!ads || !ads->HoldsTimerHandles());
}

void CanvasComponentList::ShowLevelUp() {
    if (SceneObject* parent = smallCanvas.Get(); parent && levelUpPopUp) engine().Instantiate(levelUpPopUp, *parent);
    if (SceneObject* fx = levelUpFX.Get()) {
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

}  // namespace zt
