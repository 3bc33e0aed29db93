#include "core/UpgradeControl.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "core/AnalysticsControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameEvents.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SaveKeys.hpp"
#include "core/SafeMath.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
PlayerController* Player(Engine& e) {
    GameMaster* gm = GameMaster::myInstance(e);
    return gm ? gm->player.Get() : nullptr;
}
void SetText(const Ref<Text>& label, const std::string& s) {
    if (Text* t = label.Get()) t->text = s;
}
}  // namespace

void UpgradeControl::OnEnable() {
    Refresh();
    FollowLanguage();
}

void UpgradeControl::OnDisable() {
    // Affordability and the language are only followed while the window is shown.
    if (checkRepeat_) CancelRepeat(checkRepeat_);
    checkRepeat_ = 0;
    StopFollowingLanguage();
    // Hiding ends the routines that would have removed the purchase effects.
    for (Ref<SceneObject>& fx : effects_)
        if (SceneObject* o = fx.Get()) o->Destroy();
    effects_.clear();
}

void UpgradeControl::OnDestroy() { StopFollowingLanguage(); }

void UpgradeControl::FollowLanguage() {
    Localization* loc = engine().Find<Localization>();
    if (!loc || languageListener_) return;
    // The package may call after this window is gone; the weak reference guards the call.
    Ref<UpgradeControl> self(this);
    languageListener_ = loc->AddListener([self] {
        if (UpgradeControl* up = self.Get()) up->ShowTitles();
    });
    listeningTo_ = languageListener_ ? loc : nullptr;
}

void UpgradeControl::StopFollowingLanguage() {
    if (languageListener_ && listeningTo_) listeningTo_->RemoveListener(languageListener_);
    languageListener_ = 0;
    listeningTo_ = nullptr;
}

float UpgradeControl::GetCost(float level) {
    const PlayerController* player = Player(engine());
    return GetCost(level, player ? player->buffCost : 0.0f, &engine().log());
}

float UpgradeControl::GetCost(float level, float buffCost, const Logger* log) {
    // A stored level below 0 or not a number (a hand-edited or imported save) would make
    // the exponent NaN and the price 0 gold: it prices as no level bought. Likewise the
    // reduction stays within 0..99 percent, so no price drops below 0.
    const float L = level >= 0.0f ? level : 0.0f;
    if (!(buffCost >= 0.0f)) buffCost = 0.0f;
    if (buffCost > 99.0f) buffCost = 99.0f;
    const bool more = L > 130.0f;
    // The exponent grows ever more slowly than the level; both branches meet at 130.
    const float e = more ? L - 5.909091f * std::sqrt(L) : L - (L / 22.0f) * std::sqrt(L);
    const float b = std::pow(1.1f, e);
    const float reduce = b * buffCost / 100.0f;
    if (log) {
        log->Debug(std::string(more ? "GetCostMore" : "GetCostLess") + GeneralNumber(L) + ": " + GeneralNumber(b));
        log->Debug("BuffCost:" + GeneralNumber(buffCost));
        log->Debug("ReduceCost:" + GeneralNumber(reduce));
    }
    // Far up the curve b overflows (and an infinite level gives NaN): either way the price
    // is out of reach, never NaN, which would truncate to 0 gold.
    if (!std::isfinite(b)) return std::numeric_limits<float>::infinity();
    return b - reduce;
}

void UpgradeControl::Refresh() {
    PlayerController* player = Player(engine());
    if (player) player->UpdatePlayerInfor();
    PrefStore& p = engine().Require<PrefStore>();
    gold = p.Get(keys::GoldCoin);
    const float speedLv = p.Get(keys::MaxSpeedBonus);
    const float accerLv = p.Get(keys::AccelerationBonus);
    const float critLv = p.Get(keys::CritRateBonus);
    speedCostValue = TruncToInt(100.0f * GetCost(speedLv));
    accerCostValue = TruncToInt(100.0f * GetCost(accerLv));
    critCostValue = TruncToInt(200.0f * GetCost(critLv));

    ShowTitles();

    if (checkRepeat_) CancelRepeat(checkRepeat_);
    checkRepeat_ = 0;
    InvokeCheck();
    // Only while shown: a refresh of a hidden window must not leave the check running.
    if (ActiveAndEnabled()) checkRepeat_ = Repeat(0.5f, 0.5f, [this] { InvokeCheck(); });

    const float speed = player ? player->maxSpeed : 0.0f;
    const float accer = player ? player->acceleration : 0.0f;
    const float crit = player ? player->critRate : 0.0f;
    SetText(oldSpeed, OneDecimal(speed) + " m/s");
    SetText(newSpeed, OneDecimal(speed + 0.2f) + " m/s");
    SetText(oldAccer, OneDecimal(accer) + " m/s²");
    SetText(newAccer, OneDecimal(accer + 0.1f) + " m/s²");
    SetText(oldCrit, OneDecimal(crit) + "%");
    SetText(newCrit, OneDecimal(crit + 0.1f) + "%");
}

void UpgradeControl::ShowTitles() {
    PrefStore& p = engine().Require<PrefStore>();
    const GameMaster* gm = GameMaster::myInstance(engine());
    auto title = [&](const char* term, const SaveKey<float>& key) {
        const std::string name = gm ? gm->GetTerm(term) : std::string(term);
        return name + " - Lv." + std::to_string(static_cast<long long>(TruncToInt(p.Get(key))) + 1);
    };
    SetText(speedTitle, title("Max Speed", keys::MaxSpeedBonus));
    SetText(accerTitle, title("Acceleration", keys::AccelerationBonus));
    SetText(critTitle, title("Super Speed Rate", keys::CritRateBonus));
}

void UpgradeControl::InvokeCheck() {
    gold = engine().Require<PrefStore>().Get(keys::GoldCoin);
    CheckButtonIsInteractable(speedCostValue, speedCost.Get(), speedButton.Get());
    CheckButtonIsInteractable(accerCostValue, accerCost.Get(), accerButton.Get());
    CheckButtonIsInteractable(critCostValue, critCost.Get(), critButton.Get());
}

void UpgradeControl::CheckButtonIsInteractable(int cost, Text* showText, Button* button) {
    if (showText) showText->text = FromNumberToMore(cost);
    if (!button) return;
    Image* bg = button->gameObject().GetComponent<Image>();
    const Image* look = gold < cost ? notEnoughMoneyColor.Get() : affordColor.Get();
    if (bg && look) {
        bg->color = look->color;
        bg->sprite = look->sprite;
    }
    // Pressable either way: a short purchase shows the warning.
}

void UpgradeControl::UpgradeMaxSpeed() { Buy(speedCostValue, keys::MaxSpeedBonus, "Upgrade_MaxSpeed", speedButton.Get()); }
void UpgradeControl::UpgradeAcceleration() {
    Buy(accerCostValue, keys::AccelerationBonus, "Upgrade_Acceleration", accerButton.Get());
}
void UpgradeControl::UpgradeCritRate() { Buy(critCostValue, keys::CritRateBonus, "Upgrade_CritSpeed", critButton.Get()); }

void UpgradeControl::Buy(int32_t price, const SaveKey<float>& key, const char* event, Button* button) {
    PrefStore& p = engine().Require<PrefStore>();
    gold = p.Get(keys::GoldCoin);
    if (gold < price) {
        WarningNotEnoughMoney();
        return;
    }
    p.Set(keys::StatUpgradeCount, SatAdd(p.Get(keys::StatUpgradeCount), 1));
    p.Set(key, p.Get(key) + 1.0f);
    // Taken from the gold stored now, so laps paid while the window was open stay.
    gold = gold - price;  // gold >= price >= 0 here: no overflow
    p.Set(keys::GoldCoin, gold);
    GameEvents::Of(engine()).currencyChanged.Publish(CurrencyChanged{Currency::Gold, gold});
    if (GameMaster* gm = GameMaster::myInstance(engine())) {
        gm->UpdateEverything();
        if (AnalysticsControl* a = gm->analystics.Get()) a->FireEvent(event);
    }
    if (button) ShowFX(button->gameObject().Parent());
    Refresh();
}

void UpgradeControl::WarningNotEnoughMoney() {
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    SceneObject* parent = hub ? hub->canvas.Get() : nullptr;
    if (!parent) parent = mainCanvas.Get();
    if (!parent || !warningMoney) {
        LogError("not enough gold, and no warning to show it");
        return;
    }
    engine().Instantiate(warningMoney, *parent);
}

void UpgradeControl::ShowFX(SceneObject* t) {
    if (!t || !partical) return;
    SceneObject* fx = engine().Instantiate(partical, *t);
    fx->SetPosition({0, 0});  // at the panel's own position, as its child
    std::erase_if(effects_, [](const Ref<SceneObject>& r) { return !r.Get(); });
    effects_.emplace_back(fx);
    StartRoutine(RemoveAfter(fx, 1.0f));
}

Routine UpgradeControl::RemoveAfter(Ref<SceneObject> o, float seconds) {
    co_await WaitSeconds(seconds);
    if (SceneObject* obj = o.Get()) obj->Destroy();
}

}  // namespace zt
