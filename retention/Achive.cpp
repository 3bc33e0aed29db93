#include "retention/Achive.hpp"

#include <charconv>
#include <string_view>

#include "core/AnalysticsControl.hpp"
#include "core/AudioControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/AchivementChecker.hpp"

namespace zt {

int32_t Achive::Tier() const {
    return engine().Require<PrefStore>().GetInt(pref, AchivementChecker::TierDefault(pref));
}

bool Achive::CheckReceive(int condition) { return CheckReceive(condition >= Tier()); }

bool Achive::CheckReceive(bool isSet) {
    if (Text* t = valueText.Get()) {
        // Built on the stack: every goal comes here each second, and the reward rarely moves.
        char line[16];  // "+" and an int32
        line[0] = '+';
        const char* end = std::to_chars(line + 1, line + sizeof line, valueReward).ptr;
        const std::string_view shown(line, static_cast<size_t>(end - line));
        if (t->text != shown) t->text.assign(shown);
    }
    ToggleButton(isSet);
    return isSet;
}

void Achive::ToggleButton(bool isTurnOn) {
    if (Button* b = receiveButton.Get()) b->interactable = isTurnOn;
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = isTurnOn ? 1.0f : 0.7f;
}

void Achive::ReceiveReward() {
    Engine& e = engine();
    if (AudioControl* audio = AudioControl::myInstance(e)) audio->PlayButtonSFX();
    GameMaster* gm = GameMaster::myInstance(e);
    if (gm && gm->analystics) gm->analystics->FireEvent("Claim_Achieve_" + pref);
    if (gm) gm->Reward(valueReward);
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(e)) hub->CallReceiveDiamondFX();
    // Read with the key's own default: the distance tier starts at 9, so a first claim makes
    // it 10 (then 11, 100 m), never back to the 50 m tier.
    PrefStore& p = e.Require<PrefStore>();
    p.SetInt(pref, SatAdd(Tier(), 1));
    // Re-evaluated at once, so the button never stays lit for a tier already paid; a claim
    // is not a second of play.
    if (AchivementChecker* checker = AchivementChecker::myInstance(e)) checker->Evaluate();
}

}  // namespace zt
