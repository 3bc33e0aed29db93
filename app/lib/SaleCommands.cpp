/*
 * Shows the state of the quick sales and triggers their parts from a driver script. The one
 * handler finds the sale control through the scene's hub, then tries the forms fail, notice and
 * show before it falls back to the report. The report joins the control's rotation in memory with
 * what the prefs hold: the taken marks and the time of the last check.
 */
#include "app/lib/SaleCommands.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "ads/QuickSaleControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
std::string Err(const std::string& why) { return "error: " + why; }
constexpr const char* kUsage = "usage: sales, sales fail, sales show N, sales notice gold|diamond";

std::string Sales(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (!d.game()) return Err("no game");
    Engine& e = d.game()->engine();
    CanvasComponentList* hub = CanvasComponentList::myInstance(e);
    auto* sales = hub ? dynamic_cast<QuickSaleControl*>(hub->sale.Get()) : nullptr;
    if (!sales) return Err("no quick sales in this scene");
    if (a.size() == 2 && a[1] == "fail") {
        sales->CheckSaleOnBuyFail();
        return "ok";
    }
    // A notice for anything but gold or diamond fails this test, matches no later form and ends at
    // the usage error.
    if (a.size() == 3 && a[1] == "notice" && (a[2] == "gold" || a[2] == "diamond")) {
        const Template& t = a[2] == "gold" ? hub->notEnoughWarningGoldCoin : hub->notEnoughWarningDiamond;
        SceneObject* canvas = hub->canvas.Get();
        if (!canvas || !t) return Err("no notice window in this scene");
        e.Instantiate(t, *canvas);
        return "ok";
    }
    if (a.size() == 3 && a[1] == "show") {
        int index = 0;
        const auto r = std::from_chars(a[2].data(), a[2].data() + a[2].size(), index);
        // The argument has to be a complete int: "2x" leaves a rest and gets the usage text.
        if (r.ec != std::errc{} || r.ptr != a[2].data() + a[2].size()) return Err(kUsage);
        sales->CallSale(index);
        return "ok";
    }
    if (a.size() != 1) return Err(kUsage);
    PrefStore& p = e.Require<PrefStore>();
    std::string out = "rotation";
    if (sales->listSaleRandom.empty()) out += " empty";
    for (int s : sales->listSaleRandom) out += " " + std::to_string(s);
    std::string taken;
    for (int i = 0; i < QuickSaleControl::kDailySales; ++i)
        if (p.Get(keys::SaleShowedToday(i)) >= 1) taken += " " + std::to_string(i);
    out += "; taken" + (taken.empty() ? std::string(" none") : taken);
    const std::string last = p.Get(keys::LastTimeReceiveQuickSale);
    int64_t ticks = 0;
    const auto r = std::from_chars(last.data(), last.data() + last.size(), ticks);
    // The time is stored as text. An empty or partly numeric value is not readable, and a count of
    // zero or less is treated the same way, so these print "never" instead of a date.
    const bool readable = r.ec == std::errc{} && r.ptr == last.data() + last.size();
    out += "; last check " + (!readable || ticks <= 0 ? std::string("never") : FormatLocalDateTime(ticks));
    return out;
}
}  // namespace

void AddSaleCommands(HeadlessDriver& driver) { driver.AddCommand("sales", Sales); }

}  // namespace zt
