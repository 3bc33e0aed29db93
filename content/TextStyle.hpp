#pragma once
// Text style presets (title, body, number, badge, ...) and the named colours of the
// interface, read from content/data/layouts/styles.json so a designer tunes sizes and
// colours in data. An outlined style is for text that sits on art rather than on a panel.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/DrawList.hpp"

namespace zt {

class Text;

struct TextStyle {
    std::string name;
    float size = 32;
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool outline = false;
};

struct TextStyles {
    std::map<std::string, TextStyle, std::less<>> presets;
    std::map<std::string, Color, std::less<>> colors;

    const TextStyle* Find(std::string_view name) const;
    // "#rrggbb", "#rrggbbaa" or a colour named in the table.
    bool ParseColor(std::string_view text, Color& out) const;
};

void ApplyTextStyle(Text& text, const TextStyle& style);

}  // namespace zt
