/*
 * Looks up presets and colours by name, reads hex colours, and copies a preset's fields onto a
 * Text. The copy is one-off, so a preset changed later does not reach texts already styled.
 */
#include "content/TextStyle.hpp"

#include "platform/engine/Text.hpp"

namespace zt {
namespace {
bool HexDigit(char c, int& v) {
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return false;
    return true;
}
}  // namespace

const TextStyle* TextStyles::Find(std::string_view name) const {
    auto it = presets.find(name);
    return it == presets.end() ? nullptr : &it->second;
}

bool TextStyles::ParseColor(std::string_view text, Color& out) const {
    // Names are tried first, so a table entry spelled like a hex colour wins over its digits.
    if (auto it = colors.find(text); it != colors.end()) {
        out = it->second;
        return true;
    }
    // Only these lengths give whole digit pairs after the '#', which keeps text[i + 1] in range
    // below.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts opaque for the short form: "#ff8000" gives 255, 128, 0, 255.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, p = 0; i < text.size(); i += 2, ++p) {
        int hi = 0, lo = 0;
        if (!HexDigit(text[i], hi) || !HexDigit(text[i + 1], lo)) return false;
        parts[p] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // Written only once every digit has parsed, so a failed call leaves the caller's colour
    // untouched.
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

void ApplyTextStyle(Text& text, const TextStyle& style) {
    text.fontSize = style.size;
    text.color = style.color;
    text.align = style.align;
    text.bold = style.bold;
    text.outline = style.outline;
}

}  // namespace zt
