/*
 * Two driver commands look at and change what a cat wears. Both resolve their words in the same
 * order, cat first and then slot, and return an error line at the first one that fails. The
 * catalogue prints positions in the slot's own list, and wear takes those same positions, so a
 * number read from one can be given to the other.
 */
#include "app/lib/EquipmentCommands.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "collection/Catalogue.hpp"
#include "collection/CollectionKeys.hpp"
#include "collection/CollectionOrder.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
std::string Err(const std::string& why) { return "error: " + why; }

// Changes only ASCII A to Z; other bytes pass through, so an accented letter matches only in the
// same case.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The whole string must be a number: "12" passes, while "12x", "+1", an empty string and an
// overflow are refused. After "12x" out already holds 12, so use it only on true.
bool ParseInt(const std::string& s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

Character* FindCat(HeadlessDriver& d, const std::string& name, std::string& why) {
    if (!d.game()) {
        why = "no game";
        return nullptr;
    }
    auto* player = dynamic_cast<PlayerController*>(
        d.game()->engine().FindComponentByType(PlayerController::StaticTypeName()));
    if (!player) {
        why = "no runner in the scene";
        return nullptr;
    }
    // Stays -1 when the name is not a number, which no position equals.
    int index = -1;
    std::string names;
    for (size_t i = 0; i < player->character.size(); ++i) {
        Character* c = player->character[i].Get();
        // An empty entry is skipped but keeps its position: with entry 0 empty, the next cat still
        // answers to 1.
        if (!c) continue;
        names += (names.empty() ? "" : ", ") + c->CharName();
        if (Lower(c->CharName()) == Lower(name) || (ParseInt(name, index) && index == static_cast<int>(i))) return c;
    }
    why = "no cat " + name + " (there are: " + names + ")";
    return nullptr;
}

// On false, out is left unset, so callers must return before reading it.
bool ParseSlot(const std::string& s, EquipType& out) {
    for (EquipType t : {EquipType::Skin, EquipType::Hood, EquipType::Shirt, EquipType::Mask}) {
        if (Lower(s) == Lower(EquipTypeName(t))) {
            out = t;
            return true;
        }
    }
    return false;
}

const EquipmentInformation* Worn(const EquipmentGroup& g, EquipType t) {
    switch (t) {
        case EquipType::Skin: return g.current_Skin;
        case EquipType::Hood: return g.curent_Hood;
        case EquipType::Shirt: return g.current_Shirt;
        case EquipType::Mask: return g.current_Mask;
    }
    return nullptr;
}

std::string CatalogueCommand(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 3) return Err("usage: catalogue CAT SLOT");
    std::string why;
    Character* cat = FindCat(d, a[1], why);
    if (!cat) return Err(why);
    EquipType slot;
    if (!ParseSlot(a[2], slot)) return Err("no slot " + a[2] + " (skin, hood, shirt, mask)");
    Engine& engine = d.game()->engine();
    GameMaster* gm = GameMaster::myInstance(engine);
    if (!gm) return Err("no game master in the scene");
    PrefStore& store = engine.Require<PrefStore>();
    const auto& list = SlotList(cat->myEquipment, slot);
    const EquipmentInformation* worn = Worn(cat->myEquipment, slot);
    std::string out;
    // Rows follow the sorted order but carry each item's index in the unsorted list, so the
    // numbers may not run 0, 1, 2.
    for (const EquipmentInformation* e : SortList(list)) {
        const bool owned = store.Get(keys::ItemUnlocked(e->nameId)) > 0;
        out += std::to_string(IndexInList(list, e)) + (owned ? " owned " : " locked ") +
               GeneralNumber(gm->ReturnEquipmentValueStatus(*e)) + " " + HeadlessDriver::Quote(e->nameId) +
               (e == worn ? " worn" : "") + "\n";
    }
    return out + "end";
}

std::string WearCommand(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 4) return Err("usage: wear CAT SLOT INDEX");
    std::string why;
    Character* cat = FindCat(d, a[1], why);
    if (!cat) return Err(why);
    EquipType slot;
    if (!ParseSlot(a[2], slot)) return Err("no slot " + a[2] + " (skin, hood, shirt, mask)");
    int index = 0;
    const size_t count = SlotList(cat->myEquipment, slot).size();
    // A list of 3 accepts 0 to 2, and an empty list refuses every index.
    if (!ParseInt(a[3], index) || index < 0 || static_cast<size_t>(index) >= count)
        return Err("no item " + a[3] + " in " + cat->CharName() + "'s " + Lower(a[2]) + " list of " +
                   std::to_string(count));
    cat->ChangeEquipment(slot, index);
    if (GameMaster* gm = GameMaster::myInstance(d.game()->engine())) gm->UpdateEverything();
    // A store error does not undo the change: the cat already wears the item.
    return d.game()->StoreError().empty() ? "ok" : Err("kept in memory, not saved yet: " + d.game()->StoreError());
}
}  // namespace

void AddEquipmentCommands(HeadlessDriver& driver) {
    // Registered as a block because its listing spans several lines closed by "end"; wear answers
    // with one.
    driver.AddBlockCommand("catalogue", CatalogueCommand);
    driver.AddCommand("wear", WearCommand);
}

}  // namespace zt
