#pragma once
// Refills the numbers and names of one cat's whole catalogue from a comma-separated table:
// a header, then one record a line of item name, tier, bonus value, upgrade bonus and
// upgrade cost, in the order skins, shirts, hoods, masks. The whole table is checked first;
// the catalogue changes only when every record is good.
#include <string>
#include <string_view>
#include <vector>

#include "collection/Character.hpp"
#include "collection/EquipmentInformation.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

struct CatalogueImport {
    bool ok = false;
    std::vector<std::string> errors;    // "table:line:column: why"; nothing changed when any
    std::vector<std::string> warnings;  // renamed items, records past the last item
};

class ReadDataFromCSV : public Component {
    ZT_COMPONENT(ReadDataFromCSV)
public:
    std::string textAssetData;
    std::string textAssetName = "catalogue table";  // names the table in messages
    Ref<Character> myChar;
    std::vector<EquipmentInformation*> listEquip;
    CatalogueImport lastImport;

    void ReadCSV();

    // The records in table order: skins, shirts, hoods, masks.
    static std::vector<EquipmentInformation*> TableOrder(EquipmentGroup& group);
    // Reads `text` into `items` (table order); `source` names the table in messages.
    static CatalogueImport Import(const std::string& source, std::string_view text,
                                  const std::vector<EquipmentInformation*>& items);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, myChar);
        ZT_OP(b, ReadCSV);
    }
};

}  // namespace zt
