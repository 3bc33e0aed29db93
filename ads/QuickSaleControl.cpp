/*
 * Decides when a sale or reminder window appears and which one. Start keeps a copy of the authored
 * rotation, drops the entries marked as taken today and shuffles the rest. Failed buys then use up
 * the list from the front, marking each entry in the preferences so that a restart on the same
 * date does not offer it again. Lost races bypass the rotation and are steered by a saved loss
 * count and a mark per level name.
 */
#include "ads/QuickSaleControl.hpp"

#include <algorithm>
#include <charconv>

#include "core/CanvasComponentList.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

namespace {
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr int kTakenMark = 999;

// Whole local calendar days since the start of the count: two stamps fall on the same date
// exactly when these are equal (day, month and year alike).
int64_t LocalDate(int64_t ticks) { return ticks >= 0 ? ticks / kTicksPerDay : -1 - (-1 - ticks) / kTicksPerDay; }
}  // namespace

PrefStore& QuickSaleControl::Prefs() const { return engine().Require<PrefStore>(); }

int64_t QuickSaleControl::NowTicks() const {
    if (const WallClock* clock = engine().Find<WallClock>()) return clock->LocalTicks();
    return SystemClock().LocalTicks();
}

int64_t QuickSaleControl::LastCheckTicks() const {
    const std::string text = Prefs().Get(keys::LastTimeReceiveQuickSale);
    int64_t ticks = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text has to be a number: "12x" parses as 12 but stops short of the end, so it
    // counts as 0 like a missing stamp. Day 0 differs from today, which makes the next check treat
    // today as a new day.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || ticks < 0) return 0;
    return ticks;
}

void QuickSaleControl::Start() {
    // A second run would copy the already shortened list into authored_, and the sales taken today
    // would be missing from later refills.
    if (started_) return;
    started_ = true;
    authored_ = listSaleRandom;
    CheckSaleShowedToday();
    Shuffle();
}

void QuickSaleControl::ClearTakenToday() {
    PrefStore& p = Prefs();
    for (int i = 0; i < kDailySales; ++i) p.Set(keys::SaleShowedToday(i), 0);
}

void QuickSaleControl::CheckSaleShowedToday() {
    // The stamp is not renewed here but in CheckSaleOnBuyFail, so the first failed buy after a
    // start on a new date still takes the new-day branch there.
    if (LocalDate(NowTicks()) != LocalDate(LastCheckTicks())) ClearTakenToday();
    PrefStore& p = Prefs();
    for (int& entry : listSaleRandom)
        if (p.Get(keys::SaleShowedToday(entry)) >= 1) entry = kTakenMark;
    listSaleRandom.erase(std::remove(listSaleRandom.begin(), listSaleRandom.end(), kTakenMark), listSaleRandom.end());
}

void QuickSaleControl::Shuffle() {
    const int n = static_cast<int>(listSaleRandom.size());
    for (int i = 0; i < n; ++i) {
        // Fisher-Yates: place i receives a random entry from i onward. This relies on Range
        // leaving out its upper end, since j == n would index past the list.
        const int j = engine().random().Range(i, n);
        std::swap(listSaleRandom[static_cast<size_t>(i)], listSaleRandom[static_cast<size_t>(j)]);
    }
}

void QuickSaleControl::CheckSaleOnBuyFail() {
    const int64_t now = NowTicks();
    if (LocalDate(now) != LocalDate(LastCheckTicks())) {
        // A day that began while the game ran: yesterday's taken sales come back first.
        ClearTakenToday();
        // The refill has to come before the filter and the shuffle, which both work on
        // listSaleRandom in place.
        listSaleRandom = authored_;
        CheckSaleShowedToday();
        Shuffle();
        Prefs().Set(keys::LastTimeReceiveQuickSale, std::to_string(now));
        CallQuickSale();
        return;
    }
    // Later failures on the same date show a sale about one time in ten: a draw from 0 to 1000
    // that falls below 100.
    if (engine().random().Range(0.0f, 1000.0f) < 100.0f) CallQuickSale();
}

void QuickSaleControl::CallQuickSale() {
    // Once the day's entries are used up nothing more is offered until a new date refills the
    // list.
    if (listSaleRandom.empty()) return;
    const int first = listSaleRandom.front();
    CallSale(first);
    // Taken even when its offer is owned and nothing showed.
    Prefs().Set(keys::SaleShowedToday(first), 1);
    listSaleRandom.erase(listSaleRandom.begin());
}

void QuickSaleControl::CallSale(int index) {
    PrefStore& p = Prefs();
    const bool owned = (index == 0 && p.Get(keys::SilverBoost) >= 1) || (index == 1 && p.Get(keys::GoldBoost) >= 1) ||
                       (index == 2 && p.Get(keys::DiamondPack) >= 1);
    if (owned) return;
    if (index < 0 || static_cast<size_t>(index) >= sale.size()) {
        Log("quick sale " + std::to_string(index) + ": no such sale window; nothing shown");
        return;
    }
    Spawn(sale[static_cast<size_t>(index)], "sale", index);
}

void QuickSaleControl::CallRemind(int index) {
    if (index < 0 || static_cast<size_t>(index) >= remind.size()) {
        Log("reminder " + std::to_string(index) + ": no such reminder window; nothing shown");
        return;
    }
    Spawn(remind[static_cast<size_t>(index)], "reminder", index);
}

void QuickSaleControl::Spawn(const Template& tmpl, const char* what, int index) {
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    SceneObject* parent = hub ? hub->canvas.Get() : nullptr;
    if (!parent || !tmpl) {
        LogError(std::string(what) + " " + std::to_string(index) + ": no canvas or window to show it");
        return;
    }
    engine().Instantiate(tmpl, *parent);
}

void QuickSaleControl::CheckSaleAfterLoss(const std::string& namelevel) {
    PrefStore& p = Prefs();
    // The first loss shows sale 4 and leaves the level unmarked, so a second loss on that same
    // level can still bring a reminder. After that the level's own mark holds reminders to one per
    // level name, while the loss count goes on rising with each call.
    if (p.Get(keys::LostCount) == 0) {
        CallSale(4);
    } else if (p.GetInt(namelevel, 0) == 0) {
        CallRemind(engine().random().Range(0, 3));
        p.SetInt(namelevel, SatAdd(p.GetInt(namelevel, 0), 1));
    }
    p.Set(keys::LostCount, SatAdd(p.Get(keys::LostCount), 1));
}

}  // namespace zt
