/*
 * Overwrites five fields of every catalogue item from a text table, matching rows to items by
 * position and not by name. ReadCSV collects pointers to the character's items with TableOrder,
 * and Import parses and checks every row into temporary records before it touches an item. Errors
 * are gathered across the whole table, so one run reports them all, while warnings do not stop the
 * import.
 */
#include "collection/ReadDataFromCSV.hpp"

#include <map>

#include "platform/tables/TableReader.hpp"

namespace zt {
namespace {

constexpr size_t kFields = 5;

struct Record {
    std::string nameId;
    int32_t tier = 0;
    float value = 0;
    float upgradeBonusValue = 0;
    int32_t upgradeCost = 0;
};

}  // namespace

std::vector<EquipmentInformation*> ReadDataFromCSV::TableOrder(EquipmentGroup& group) {
    std::vector<EquipmentInformation*> out;
    // Shirts come before hoods here, unlike in EquipType; rows are matched by position, so this
    // order must stay that of the table.
    for (auto* list : {&group.all_Skin, &group.all_Shirt, &group.all_Hood, &group.all_Mask})
        for (auto& e : *list) out.push_back(&e);
    return out;
}

CatalogueImport ReadDataFromCSV::Import(const std::string& source, std::string_view text,
                                        const std::vector<EquipmentInformation*>& items) {
    CatalogueImport result;
    const TableReader table(source, text);
    if (!table.Error().empty()) {
        result.errors.push_back(table.Error());
        return result;
    }
    if (table.HeaderSize() != kFields) {
        result.errors.push_back(table.At(table.HeaderLine(), 1) + ": the header has " +
                                std::to_string(table.HeaderSize()) + " fields, every record has 5");
        return result;
    }
    std::vector<Record> records;
    std::map<std::string, int> lineOfName;
    const auto& rows = table.Rows();
    for (size_t k = 0; k < rows.size(); ++k) {
        const TableRow& row = rows[k];
        // Tested before the row's own error, so a malformed row past the last item gives only a
        // warning.
        if (k >= items.size()) {
            result.warnings.push_back(table.At(row.Line(), 1) + ": a record past the catalogue's " +
                                      std::to_string(items.size()) + " items; left out");
            continue;
        }
        if (!row.Error().empty()) {
            result.errors.push_back(row.Error());
            continue;
        }
        Record r;
        std::string error;
        const auto refuse = [&](size_t field, const std::string& why) {
            result.errors.push_back(row.WhereCell(field) + ": " + why);
        };
        r.nameId = row.Cell(0);
        // A blank name is never entered in the map, so two blank rows are each reported as empty
        // and not as duplicates.
        if (TrimView(r.nameId).empty()) {
            refuse(0, "\"item name\" is empty");
        } else if (auto [it, fresh] = lineOfName.emplace(r.nameId, row.Line()); !fresh) {
            // emplace keeps the first entry, so a third use of a name still cites the line of the
            // first.
            refuse(0, "\"item name\" \"" + r.nameId + "\" is also on line " + std::to_string(it->second));
        }
        if (!row.NumberAt(1, "tier", r.tier, &error)) {
            result.errors.push_back(error);
        } else if (r.tier < 0 || r.tier > 4) {
            refuse(1, "\"tier\" is " + std::to_string(r.tier) + ", not 0 to 4");
        }
        if (!row.NumberAt(2, "bonus value", r.value, &error)) result.errors.push_back(error);
        if (!row.NumberAt(3, "upgrade bonus", r.upgradeBonusValue, &error)) result.errors.push_back(error);
        if (!row.NumberAt(4, "upgrade cost", r.upgradeCost, &error)) {
            result.errors.push_back(error);
        } else if (r.upgradeCost < 0) {
            refuse(4, "\"upgrade cost\" may not be negative");
        }
        // Save keys such as ItemUnlocked are built from nameId, which is why a rename cuts an item
        // off from its saved progress.
        if (r.nameId != items[k]->nameId && !TrimView(r.nameId).empty())
            result.warnings.push_back(table.At(row.Line(), 1) + ": renames \"" + items[k]->nameId + "\" to \"" +
                                      r.nameId + "\"; progress saved under the old name stays with it");
        records.push_back(std::move(r));
    }
    if (rows.size() < items.size()) {
        const int line = rows.empty() ? table.HeaderLine() + 1 : rows.back().Line() + 1;
        result.errors.push_back(table.At(line, 1) + ": the table ends after " + std::to_string(rows.size()) +
                                " records; the catalogue has " + std::to_string(items.size()) + " items (next: \"" +
                                items[rows.size()]->nameId + "\")");
    }
    // Past this point records[k] belongs to items[k]: a row skipped as unreadable has left an
    // error, and so has a short table, so there is exactly one record for each item.
    if (!result.errors.empty()) return result;
    for (size_t k = 0; k < items.size(); ++k) {
        // Type, icon, buff and the unlock fields are not in the table and keep their values.
        EquipmentInformation& e = *items[k];
        e.nameId = records[k].nameId;
        e.tier = records[k].tier;
        e.value = records[k].value;
        e.upgradeBonusValue = records[k].upgradeBonusValue;
        e.upgradeCost = records[k].upgradeCost;
    }
    result.ok = true;
    return result;
}

void ReadDataFromCSV::ReadCSV() {
    // A fresh working list each run, so a second run reads the same items once.
    listEquip.clear();
    Character* c = myChar.Get();
    if (!c) {
        LogError("ReadCSV: no character to import into");
        return;
    }
    // Points into the character's own lists, so the import changes its catalogue in place.
    listEquip = TableOrder(c->myEquipment);
    lastImport = Import(textAssetName, textAssetData, listEquip);
    for (const auto& w : lastImport.warnings) Log("warning: " + w);
    for (const auto& e : lastImport.errors) LogError(e);
    if (!lastImport.ok) LogError("ReadCSV: nothing imported into " + c->CharName() + "'s catalogue");
}

}  // namespace zt
