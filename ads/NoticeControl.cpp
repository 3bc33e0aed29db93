/*
 * Keeps a label at the gold a rewarded ad would pay and passes the notice's requests on to the ads
 * control or the quick sale, looking each up at the moment of use so that a scene without it gets
 * +0 or a log line.
 */
#include "ads/NoticeControl.hpp"

#include "ads/AdsControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {

void NoticeControl::Start() { ShowCoin(); }

void NoticeControl::Update() { ShowCoin(); }

void NoticeControl::ShowCoin() {
    Text* label = coinText.Get();
    if (!label) return;
    AdsControl* ads = AdsControl::myInstance(engine());
    const int gold = ads ? ads->AdGoldReward() : 0;
    // shown_ starts at -1, so a first amount of 0 still writes "+0"; after that the text is
    // rebuilt only when the amount changes.
    if (gold == shown_) return;
    shown_ = gold;
    GameMaster* gm = GameMaster::myInstance(engine());
    label->text = "+" + (gm ? gm->FromNumberToMore(gold) : std::to_string(gold));
}

void NoticeControl::WatchAds() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->CallShowRewardAds(8);
    else LogError("notice: no rewarded ads in this scene");
}

void NoticeControl::WatchAdsDiamond() {
    if (AdsControl* ads = AdsControl::myInstance(engine())) ads->CallShowRewardAds(5);
    else LogError("notice: no rewarded ads in this scene");
}

void NoticeControl::CallSaleCheck() {
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    if (QuickSale* s = hub ? hub->sale.Get() : nullptr) s->CheckSaleOnBuyFail();
    else Log("notice: no quick sales in this scene");
}

}  // namespace zt
