#include "retention/SalePurchaseControl.hpp"

#include "ads/AdsControl.hpp"
#include "core/GameMaster.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void SalePurchaseControl::Start() {
    if (GameMaster* gm = GameMaster::myInstance(engine()))
        if (WindowSwitch* bar = gm->windowSetButton.Get()) bar->Close();
}

void SalePurchaseControl::Done() { gameObject().Destroy(); }

void SalePurchaseControl::GetDiamond(int diamondGet) {
    if (GameMaster* gm = GameMaster::myInstance(engine())) gm->Reward(diamondGet);
    Done();
}

void SalePurchaseControl::Buy_Silver_Boost() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->Buy_Silver_Boost();
    Done();
}

void SalePurchaseControl::Buy_Gold_Boost() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->Buy_Gold_Boost();
    Done();
}

void SalePurchaseControl::Buy_Diamond_Pack() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->Buy_Diamond_Pack();
    Done();
}

}  // namespace zt
