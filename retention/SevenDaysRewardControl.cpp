/*
 * Shows the seven-day gift's slots and pays out the one that is due. Progress lives in PrefStore
 * as a count of claimed slots and the time of the last claim, and the count doubles as the
 * zero-based index of the next slot. UpdateUI rebuilds the buttons from these two values. Receive
 * checks the date rule, stores the claim, pays from one of two tables and refreshes the window,
 * while Update refreshes it when the local date changes.
 */
#include "retention/SevenDaysRewardControl.hpp"

#include <array>

#include "ads/AdsControl.hpp"
#include "collection/Character.hpp"
#include "core/AnalysticsControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SaveKeys.hpp"
#include "core/WeeklyClaim.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {
namespace {

// Days 1 and 4 of the standard table: the hood, mask and shirt at these list positions.
constexpr int kDay1Cat0 = 3, kDay1Cat1 = 1;
constexpr int kDay4Cat0 = 5, kDay4Cat1 = 6;

void ShowChild(SceneObject& o, int index, bool shown) {
    if (SceneObject* c = o.Child(index)) c->SetActive(shown);
}

// Null when the game master, the player or the list entry is absent, so callers need a single
// check.
const Character* Cat(const GameMaster* gm, size_t index) {
    const PlayerController* player = gm ? gm->player.Get() : nullptr;
    return player && index < player->character.size() ? player->character[index].Get() : nullptr;
}

// The pointers lead into the character itself and are valid only while it lives. The order hood,
// mask, shirt must match the slot names in MissingRewardItems.
std::array<const std::vector<EquipmentInformation>*, 3> RewardLists(const Character& c) {
    return {&c.myEquipment.all_Hood, &c.myEquipment.all_Mask, &c.myEquipment.all_Shirt};
}

}  // namespace

// Close only hides the window, so the slots are worked out afresh each time it is shown.
void SevenDaysRewardControl::OnEnable() { UpdateUI(); }

void SevenDaysRewardControl::Update() {
    const WallClock* clock = engine().Find<WallClock>();
    // UpdateUI stores the new day number, so this per-frame check redraws once for a date change
    // and not on every frame after it.
    if (clock && LocalDayNumber(clock->LocalTicks()) != shownDay_) UpdateUI();
}

void SevenDaysRewardControl::UpdateUI() {
    PrefStore& p = engine().Require<PrefStore>();
    const WallClock* clock = engine().Find<WallClock>();
    shownDay_ = clock ? LocalDayNumber(clock->LocalTicks()) : -1;

    const int n = p.Get(keys::ReceivedDayWeekly);
    for (size_t i = 0; i < daysbutton.size(); ++i) {
        Button* b = daysbutton[i].Get();
        if (!b) continue;
        // Each button starts closed, and just the due slot is opened again below. With n = 2,
        // slots 0 and 1 carry the claimed mark and slot 2 is the only one that can open.
        b->interactable = false;
        ShowChild(b->gameObject(), 3, static_cast<int>(i) < n);
        ShowChild(b->gameObject(), 4, false);  // the claimable slot's marker, where it has one
    }
    // Leaves before the date check, so a finished series opens no further slot on later dates.
    if (n >= kWeeklySlots) {
        if (SceneObject* icon = dayIcon.Get()) icon->SetActive(false);
        return;
    }
    const std::optional<int64_t> last = LastWeeklyClaim(p);
    Log("seven-day gift: " + std::to_string(n) + " claimed, last claim " +
        (last ? FormatLocalDateTime(*last) : std::string("never")));
    // Only a later date opens a slot, so setting the clock back re-opens nothing.
    if (!clock || !WeeklyClaimDue(p, clock) || n < 0) return;
    // The cast is sound because a negative n has already returned; a window with fewer buttons
    // than the count simply opens none.
    if (static_cast<size_t>(n) < daysbutton.size())
        if (Button* b = daysbutton[static_cast<size_t>(n)].Get()) {
            b->interactable = true;
            ShowChild(b->gameObject(), 4, true);
        }
}

void SevenDaysRewardControl::Receive() {
    PrefStore& p = engine().Require<PrefStore>();
    const WallClock* clock = engine().Find<WallClock>();
    // Reached only through the claimable slot; a tool calling it directly gets the same rule.
    if (!clock || !WeeklyClaimDue(p, clock)) {
        Log("seven-day gift: nothing to claim today");
        return;
    }
    // Local ticks, so the next slot depends on the player's own midnight, as the day number in
    // Update does.
    p.Set(keys::LastTimeReceiveWeekly, std::to_string(clock->LocalTicks()));
    const int dayIndex = p.Get(keys::ReceivedDayWeekly);
    if (isAlter)
        GetRewardOfDaysAlternative(dayIndex);
    else
        GetRewardOfDays(dayIndex);
    // Must come before the refresh: UpdateUI reads this count to mark the slot just paid as
    // claimed. After slot 2 is paid the count is 3, and index 3 is next.
    p.Set(keys::ReceivedDayWeekly, dayIndex + 1);
    UpdateUI();
    // The right-hand bar drops the entry after the seventh at once, not at the next level.
    if (auto* bar = engine().Find<ButtonWindowSetControl>()) bar->CheckUnlock();
}

// Takes the zero-based index, so case 3 is day 4. It pays and reports only; the claim date and the
// count are moved by Receive, and a direct call leaves both as they were.
void SevenDaysRewardControl::GetRewardOfDays(int dayIndex) {
    switch (dayIndex) {
        case 0: Equipment(kDay1Cat0, kDay1Cat1); break;
        case 1: Diamonds(200); break;
        case 2: Diamonds(300); break;
        case 3: Equipment(kDay4Cat0, kDay4Cat1); break;
        case 4: Diamonds(500); break;
        case 5:
            if (auto* ads = AdsControl::myInstance(engine())) ads->ReceiceWeekend();
            break;
        case 6: Diamonds(1000); break;
        default: break;
    }
    Claimed(dayIndex);
}

// This table has no equipment days. Its own diamond amounts add up to 4000 (200, 300, 500, 1000
// and 2000), against 2000 in the standard table.
void SevenDaysRewardControl::GetRewardOfDaysAlternative(int dayIndex) {
    AdsControl* ads = AdsControl::myInstance(engine());
    switch (dayIndex) {
        case 0: Diamonds(200); break;
        case 1: Diamonds(300); break;
        case 2: Diamonds(500); break;
        case 3:
            if (ads) ads->ReceiceWeekendAlter();
            break;
        case 4: Diamonds(1000); break;
        case 5:
            if (ads) ads->ReceiceWeekend();
            break;
        case 6: Diamonds(2000); break;
        default: break;
    }
    Claimed(dayIndex);
}

// Resets only the stored claim time and keeps the count, so the series goes on from the same slot
// instead of starting over.
void SevenDaysRewardControl::NextDay() {
    engine().Require<PrefStore>().Set(keys::LastTimeReceiveWeekly, std::string("0"));
    UpdateUI();
}

void SevenDaysRewardControl::Close() { gameObject().SetActive(false); }

void SevenDaysRewardControl::Diamonds(int amount) {
    if (GameMaster* gm = GameMaster::myInstance(engine())) gm->Reward(amount);
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) hub->CallReceiveDiamondFX();
}

// One position per cat is used in all three lists, so a day unlocks up to three items for each
// cat. Day 1 passes 3 and 1: entry 3 of cat 0's hoods, masks and shirts, and entry 1 of cat 1's. A
// missing cat or a list that is too short is passed over silently; MissingRewardItems is the way
// to find such gaps.
void SevenDaysRewardControl::Equipment(int positionCat0, int positionCat1) {
    const GameMaster* gm = GameMaster::myInstance(engine());
    PrefStore& p = engine().Require<PrefStore>();
    const int positions[2] = {positionCat0, positionCat1};
    for (size_t cat = 0; cat < 2; ++cat) {
        const Character* c = Cat(gm, cat);
        if (!c) continue;
        const size_t at = static_cast<size_t>(positions[cat]);
        for (const auto* list : RewardLists(*c))
            if (at < list->size()) p.Set(keys::ItemUnlocked((*list)[at].nameId), 1);
    }
}

// The event carries the zero-based index: the first day is sent as Claim_Weekly_0.
void SevenDaysRewardControl::Claimed(int dayIndex) {
    if (GameMaster* gm = GameMaster::myInstance(engine()))
        if (AnalysticsControl* a = gm->analystics.Get()) a->FireEvent("Claim_Weekly_" + std::to_string(dayIndex));
}

// Checks the equipment positions against the cats' lists without changing anything; an empty
// result means they all exist. If cat 0 has five hoods, position 3 passes and position 5 is
// reported.
std::vector<std::string> SevenDaysRewardControl::MissingRewardItems() const {
    std::vector<std::string> missing;
    const GameMaster* gm = GameMaster::myInstance(engine());
    const char* slots[3] = {"hood", "mask", "shirt"};
    // Grouped by cat, whereas Equipment is called by day: cat 0 needs positions 3 and 5, cat 1
    // needs 1 and 6.
    const std::array<std::array<int, 2>, 2> positions = {{{kDay1Cat0, kDay4Cat0}, {kDay1Cat1, kDay4Cat1}}};
    for (size_t cat = 0; cat < 2; ++cat) {
        const Character* c = Cat(gm, cat);
        if (!c) {
            missing.push_back("cat " + std::to_string(cat) + " is not in the player's list");
            continue;
        }
        const auto lists = RewardLists(*c);
        for (size_t s = 0; s < lists.size(); ++s)
            for (const int at : positions[cat])
                if (static_cast<size_t>(at) >= lists[s]->size())
                    missing.push_back("cat " + std::to_string(cat) + " has no " + slots[s] + " at position " +
                                      std::to_string(at));
    }
    return missing;
}

}  // namespace zt
