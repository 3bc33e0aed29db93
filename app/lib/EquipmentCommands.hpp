#pragma once
// Driver commands for the cats' equipment:
//   catalogue CAT SLOT     the slot's items in the collection's order, one line each:
//                          position, owned or locked, effective value, name, "worn" if worn;
//                          then "end"
//   wear CAT SLOT INDEX    the cat wears item INDEX of the slot, as the item card's control
//                          does (ownership is the card's check, not this one's)
// CAT is a cat's name or position (Blossom or 0); SLOT is skin, hood, shirt or mask.
#include "app/lib/HeadlessDriver.hpp"

namespace zt {

void AddEquipmentCommands(HeadlessDriver& driver);

}  // namespace zt
