#pragma once
// One cat's authored catalogue file (content/data/catalogue/<cat>.json): its name, the
// skeleton skin names by slot and the four slot lists of records. Read at start; written
// back by the authoring tool in a fixed key order, so an unchanged catalogue writes the
// same bytes.
#include <string>
#include <string_view>
#include <vector>

#include "collection/EquipmentInformation.hpp"

namespace zt {

struct Catalogue {
    std::string CharName;
    std::vector<std::string> skinSet;
    std::vector<std::string> hoodSet;
    std::vector<std::string> shirtSet;
    std::vector<std::string> maskSet;
    EquipmentGroup equipment;  // the four lists; nothing worn
};

// `source` names the text in errors. False with *error ("source: where: why") on a bad file.
bool ParseCatalogue(const std::string& source, std::string_view text, Catalogue& out, std::string* error);
bool LoadCatalogue(const std::string& path, Catalogue& out, std::string* error);
// Every *.json of a folder, in file-name order.
bool LoadCatalogueFolder(const std::string& dir, std::vector<Catalogue>& out, std::string* error);
std::string CatalogueText(const Catalogue& c);

// The list of a slot, and its skin names.
std::vector<EquipmentInformation>& SlotList(EquipmentGroup& g, EquipType type);
const std::vector<EquipmentInformation>& SlotList(const EquipmentGroup& g, EquipType type);
const std::vector<std::string>& SlotSet(const Catalogue& c, EquipType type);

// Names as the files and the driver write them ("Gold", "Hood", "Ads"); false when unknown.
bool ParseBuffType(std::string_view s, BuffType& out);
bool ParseEquipType(std::string_view s, EquipType& out);
bool ParseUnlockType(std::string_view s, UnlockType& out);
const char* UnlockTypeName(UnlockType t);

}  // namespace zt
