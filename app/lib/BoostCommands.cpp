/*
 * Reports the timed boosts as text, mixing two sources. The contributions come live from the ads
 * control, while the seconds left come from the saved preferences. Autorun is added last in a form
 * of its own, because it has a state in place of a contribution.
 */
#include "app/lib/BoostCommands.hpp"

#include <string>

#include "ads/AdsControl.hpp"
#include "core/AutorunControl.hpp"
#include "core/GameMaster.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {

std::string BoostsCommand(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 1) return "error: usage: boosts";
    Engine& engine = d.game()->engine();
    AdsControl* ads = AdsControl::myInstance(engine);
    PrefStore* prefs = engine.Find<PrefStore>();
    if (!ads || !prefs) return "error: no ads control in this scene";
    // The saved seconds are what a restart resumes from: written at a grant and every tick.
    auto left = [prefs](const SaveKey<float>& key) {
        // Drops the fraction, so 179.8 saved seconds read as 179.
        return std::to_string(TruncToInt(static_cast<double>(prefs->Get(key))));
    };
    std::string out;
    // Each row ties a printed name to its live value and to the key its time is saved under; a new
    // boost of this kind needs one more row here.
    const struct {
        const char* name;
        int value;
        const SaveKey<float>& key;
    } rows[] = {
        {"buffGoldAds", ads->buffGoldAds, keys::GoldBuffX2AdsTime},
        {"buffExpAds", ads->buffExpAds, keys::ExpBuffX2AdsTime},
        {"buffAll", ads->buffAll, keys::X4AllTime},
        {"buffAllAlter", ads->buffAllAlter, keys::X3AllTime},
    };
    for (const auto& r : rows) out += std::string(r.name) + " " + std::to_string(r.value) + " " + left(r.key) + "\n";
    GameMaster* gm = GameMaster::myInstance(engine);
    const AutorunControl* autorun = gm ? gm->autorun.Get() : nullptr;
    const bool on = autorun && autorun->autorunToggle;
    // Ownership outranks the toggle: an unlocked autorun reads "owned" even while it is switched
    // off. With no game master or autorun control in the scene, an autorun that is not unlocked
    // reads "off".
    const char* state = prefs->Get(keys::AutorunUnlocked) == 1 ? "owned" : (on ? "on" : "off");
    out += std::string("autorun ") + state + " " + left(keys::AutorunAdsTime) + "\n";
    return out + "end";
}

}  // namespace

void AddBoostCommands(HeadlessDriver& driver) { driver.AddBlockCommand("boosts", BoostsCommand); }

}  // namespace zt
