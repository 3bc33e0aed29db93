#pragma once
// Widget makers for the few pieces that code still puts together (art views, spawned
// labels); windows and the hub come from layout files. Labels take a text style preset,
// so their size, colour and weight are tuned in data like every other label. Any label
// that shows a term goes through AddTermLabel: it follows language switches, even hidden.
#include <string>

#include "content/TextStyle.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"

namespace zt {

// A label with a fixed text: numbers, marks, texts the rules keep literal.
Text* AddText(SceneObject* parent, const std::string& name, RectF r, const std::string& s, const TextStyle& style);

// A label showing a term in the current language, re-translated on every language switch.
Text* AddTermLabel(SceneObject* parent, const std::string& name, RectF r, const std::string& term,
                   const TextStyle& style);

// A coloured shape that takes presses (a button face, a backdrop).
Image* AddImage(SceneObject* parent, const std::string& name, RectF r, Color c);

// A coloured shape that lets presses through to what lies under it.
Image* AddDecor(SceneObject* parent, const std::string& name, RectF r, Color c);

}  // namespace zt
