#pragma once
// Widget makers shared by the scene and window builders, so every screen is put together
// the same way. Any label that shows a term goes through AddTermLabel: it follows language
// switches, even while it is hidden.
#include <string>

#include "platform/engine/DrawList.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"

namespace zt {

inline constexpr Color kInk{40, 30, 50};  // the ink of every dark label

// A label with a fixed text: numbers, marks, texts the rules keep literal.
Text* AddText(SceneObject* parent, const std::string& name, RectF r, const std::string& s, float size,
              Color c = kInk, TextAlign align = TextAlign::Center, bool bold = false);

// A label showing a term in the current language, re-translated on every language switch.
Text* AddTermLabel(SceneObject* parent, const std::string& name, RectF r, const std::string& term, float size,
                   Color c = kInk, TextAlign align = TextAlign::Center, bool bold = false);

// A coloured shape that takes presses (a button face, a backdrop).
Image* AddImage(SceneObject* parent, const std::string& name, RectF r, Color c, float radius = 0,
                Image::Shape shape = Image::Shape::Rect);

// A coloured shape that lets presses through to what lies under it.
Image* AddDecor(SceneObject* parent, const std::string& name, RectF r, Color c, float radius = 0,
                Image::Shape shape = Image::Shape::Rect);

}  // namespace zt
