#pragma once
// The notice windows of a failed buy (layouts "notice_gold", "notice_diamond") and the sale
// and reminder windows the quick sales pop (layouts "sale", "remind").
#include <string>
#include <vector>

#include "content/Layout.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

// `name` is the window's object name (the hub's and the upgrade window's differ).
Template MakeGoldNotice(const LayoutSet& layouts, const std::string& name);
Template MakeDiamondNotice(const LayoutSet& layouts);
// By sale index 0..4, and the three reminders.
std::vector<Template> MakeSaleWindows(const LayoutSet& layouts);
std::vector<Template> MakeRemindWindows(const LayoutSet& layouts);

}  // namespace zt
