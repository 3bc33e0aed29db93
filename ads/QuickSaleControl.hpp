#pragma once
// Pops a sale window on its own: after a buy that failed for lack of currency and after a
// lost race. A daily rotation of sales, shuffled at start, offers each sale at most once a
// local calendar day and never the sale of an offer the player already holds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/QuickSale.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PrefStore;
class SceneObject;

class QuickSaleControl : public QuickSale {
    ZT_COMPONENT(QuickSaleControl)
public:
    std::vector<Template> sale;    // by sale index: 0 silver boost, 1 gold boost, 2 diamond pack, 3, 4 starter
    std::vector<Template> remind;  // reminders after a lost race
    std::vector<int> listSaleRandom{0, 1, 2, 3};  // the rotation still to be offered today

    void Start() override;

    void CheckSaleOnBuyFail() override;
    void CheckSaleAfterLoss(const std::string& namelevel) override;
    void CallQuickSale();
    void CallSale(int index);
    void CallRemind(int index);
    void CheckSaleShowedToday();
    void Shuffle();

    // The sale windows the rotation clears each day.
    static constexpr int kDailySales = 4;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, sale);
        ZT_FIELD(b, remind);
        ZT_OP(b, CheckSaleOnBuyFail);
        ZT_OP(b, CallQuickSale);
        ZT_OP(b, CallSale);
        ZT_OP(b, CallRemind);
    }

private:
    std::vector<int> authored_;  // the rotation as the scene gave it, refilled on a new day
    bool started_ = false;
    PrefStore& Prefs() const;
    int64_t NowTicks() const;
    // Ticks stored in "LastTimeReceiveQuickSale"; 0 (never) when missing or unreadable.
    int64_t LastCheckTicks() const;
    void ClearTakenToday();
    void Spawn(const Template& tmpl, const char* what, int index);
};

}  // namespace zt
