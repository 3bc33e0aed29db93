/*
 * Start checks the development mode first, then sets both currencies to fixed amounts, whatever
 * they held, and records the run for Ran().
 */
#include "core/cCheat.hpp"

#include "core/DevelopmentMode.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

void cCheat::Start() {
    const DevelopmentMode* dev = engine().Find<DevelopmentMode>();
    // A missing DevelopmentMode refuses too, before the store is touched.
    if (!dev || !dev->on || !dev->dataFolderGiven) {
        LogError("cCheat: refused, the currencies are filled only in a data folder given with --data-dir");
        return;
    }
    PrefStore& p = engine().Require<PrefStore>();
    p.Set(keys::Diamond, kDiamond);
    p.Set(keys::GoldCoin, kGoldCoin);
    ran_ = true;
    Log("cCheat: filled the currencies in " + dev->dataFolder);
}

}  // namespace zt
