#include "platform/sdl/SdlRenderer.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace zt {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxTextPixelSize = 512;
constexpr std::size_t kFontCacheCap = 32;
constexpr int kMaxOutline = 15;
constexpr Color kOutlineColor{40, 30, 50};

bool Finite(float v) { return std::isfinite(v); }

// Truncates toward zero and saturates; NaN becomes 0.
int ToIntSat(float v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int RoundSat(float v) { return ToIntSat(std::round(v)); }

SDL_Color ToSdl(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_Vertex Vertex(Vec2 p, SDL_Color c) {
    SDL_Vertex v;
    v.position = SDL_FPoint{p.x, p.y};
    v.color = c;
    v.tex_coord = SDL_FPoint{0, 0};
    return v;
}

bool UsableRect(const RectF& r) {
    return Finite(r.x) && Finite(r.y) && Finite(r.w) && Finite(r.h) && r.w > 0 && r.h > 0;
}

// Enough segments that chords stay a few output pixels long.
int ArcSegments(float screenRadius, float quarterTurns, int lo, int hi) {
    const float arc = screenRadius * quarterTurns * kPi * 0.5f;
    return std::clamp(ToIntSat(arc / 3.0f) + 1, lo, hi);
}

}  // namespace

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    const std::size_t extra = (static_cast<std::size_t>(k.rgb) << 12) ^ (static_cast<std::size_t>(k.pixelSize) << 1) ^
                              static_cast<std::size_t>(k.bold);
    return h ^ (extra + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

void SdlRenderer::TextureDeleter::operator()(SDL_Texture* t) const {
    if (t) SDL_DestroyTexture(t);
}

void SdlRenderer::FontDeleter::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

SdlRenderer::SdlRenderer(SDL_Renderer* target, std::size_t textCacheCap)
    : target_(target), fonts_(kFontCacheCap), textCache_(textCacheCap) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Fail(std::string("TTF_Init failed: ") + TTF_GetError());
}

SdlRenderer::~SdlRenderer() {
    ClearCaches();
    if (ttfReady_) TTF_Quit();
}

void SdlRenderer::ClearCaches() {
    textCache_.Clear();
    fonts_.Clear();
}

void SdlRenderer::SetOutputSize(int width, int height) { letterbox_ = Letterbox::Fit(width, height); }

void SdlRenderer::Fail(const std::string& what) {
    // Same fault every frame would flood the log; report each new one once.
    if (what != lastError_) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "%s", what.c_str());
    lastError_ = what;
}

bool SdlRenderer::Draw(const DrawList& list) {
    if (!target_) {
        Fail("SdlRenderer has no target renderer");
        return false;
    }
    bool ok = true;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) != 0) {
        Fail(std::string("SDL_GetRendererOutputSize failed: ") + SDL_GetError());
        ok = false;
    } else {
        SetOutputSize(w, h);
    }

    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);

    const RectF vp = letterbox_.Viewport();
    const int x0 = RoundSat(vp.x), y0 = RoundSat(vp.y);
    const SDL_Rect clip{x0, y0, RoundSat(vp.x + vp.w) - x0, RoundSat(vp.y + vp.h) - y0};
    SDL_SetRenderDrawColor(target_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderFillRect(target_, &clip);
    SDL_RenderSetClipRect(target_, &clip);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);

    for (const DrawCmd& cmd : list.Commands()) {
        if (cmd.color.a == 0) continue;
        bool drawn = true;
        switch (cmd.kind) {
            case DrawCmd::Kind::Rect: drawn = DrawRect(cmd); break;
            case DrawCmd::Kind::Ellipse: drawn = DrawEllipse(cmd); break;
            case DrawCmd::Kind::Polygon: drawn = DrawPolygon(cmd); break;
            case DrawCmd::Kind::Line: drawn = DrawLine(cmd); break;
            case DrawCmd::Kind::Text: drawn = DrawText(cmd); break;
        }
        ok = ok && drawn;
    }
    SDL_RenderSetClipRect(target_, nullptr);
    return ok;
}

bool SdlRenderer::Submit() {
    if (verts_.empty()) return true;
    if (SDL_RenderGeometry(target_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0) {
        Fail(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::DrawRect(const DrawCmd& cmd) {
    const RectF& r = cmd.rect;
    if (!UsableRect(r)) return true;
    const SDL_Color col = ToSdl(cmd.color);
    const float radius = Finite(cmd.radius) ? std::clamp(cmd.radius, 0.0f, std::min(r.w, r.h) * 0.5f) : 0.0f;
    const float screenRadius = radius * letterbox_.Scale();
    verts_.clear();
    indices_.clear();

    if (screenRadius < 0.5f) {
        verts_.push_back(Vertex(letterbox_.CanvasToScreen({r.x, r.y}), col));
        verts_.push_back(Vertex(letterbox_.CanvasToScreen({r.x + r.w, r.y}), col));
        verts_.push_back(Vertex(letterbox_.CanvasToScreen({r.x + r.w, r.y + r.h}), col));
        verts_.push_back(Vertex(letterbox_.CanvasToScreen({r.x, r.y + r.h}), col));
        indices_ = {0, 1, 2, 0, 2, 3};
        return Submit();
    }

    // Fan from the centre over the outline: four quarter arcs joined by the
    // straight edges (y grows downward, so growing angles run clockwise).
    verts_.push_back(Vertex(letterbox_.CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f}), col));
    const int seg = ArcSegments(screenRadius, 1.0f, 2, 32);
    const Vec2 centers[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    const float starts[4] = {kPi, kPi * 1.5f, 0.0f, kPi * 0.5f};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= seg; ++i) {
            const float a = starts[c] + (kPi * 0.5f) * static_cast<float>(i) / static_cast<float>(seg);
            const Vec2 p{centers[c].x + std::cos(a) * radius, centers[c].y + std::sin(a) * radius};
            verts_.push_back(Vertex(letterbox_.CanvasToScreen(p), col));
        }
    }
    const int outline = static_cast<int>(verts_.size()) - 1;
    for (int i = 0; i < outline; ++i) {
        indices_.push_back(0);
        indices_.push_back(1 + i);
        indices_.push_back(1 + (i + 1) % outline);
    }
    return Submit();
}

bool SdlRenderer::DrawEllipse(const DrawCmd& cmd) {
    const RectF& r = cmd.rect;
    if (!UsableRect(r)) return true;
    const SDL_Color col = ToSdl(cmd.color);
    const float rx = r.w * 0.5f, ry = r.h * 0.5f;
    const Vec2 c{r.x + rx, r.y + ry};
    const int seg = ArcSegments(std::max(rx, ry) * letterbox_.Scale(), 4.0f, 12, 256);
    verts_.clear();
    indices_.clear();
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(c), col));
    for (int i = 0; i < seg; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        verts_.push_back(Vertex(letterbox_.CanvasToScreen({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry}), col));
    }
    for (int i = 0; i < seg; ++i) {
        indices_.push_back(0);
        indices_.push_back(1 + i);
        indices_.push_back(1 + (i + 1) % seg);
    }
    return Submit();
}

bool SdlRenderer::DrawPolygon(const DrawCmd& cmd) {
    const auto& pts = cmd.points;
    if (pts.size() < 3) return true;
    for (const Vec2& p : pts)
        if (!Finite(p.x) || !Finite(p.y)) return true;
    const SDL_Color col = ToSdl(cmd.color);
    verts_.clear();
    indices_.clear();
    for (const Vec2& p : pts) verts_.push_back(Vertex(letterbox_.CanvasToScreen(p), col));
    const int n = static_cast<int>(pts.size());
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    return Submit();
}

bool SdlRenderer::DrawLine(const DrawCmd& cmd) {
    if (cmd.points.size() < 2 || !Finite(cmd.width) || cmd.width <= 0) return true;
    const Vec2 a = cmd.points[0], b = cmd.points[1];
    if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) return true;
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(len > 1e-4f)) return true;
    const Vec2 n = Vec2{-d.y / len, d.x / len} * (cmd.width * 0.5f);
    const SDL_Color col = ToSdl(cmd.color);
    verts_.clear();
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(a + n), col));
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(b + n), col));
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(b - n), col));
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(a - n), col));
    indices_ = {0, 1, 2, 0, 2, 3};
    return Submit();
}

TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, int outline) {
    if (!ttfReady_) return nullptr;
    const int key = (pixelSize * 2 + (bold ? 1 : 0)) * (kMaxOutline + 1) + outline;
    if (FontPtr* f = fonts_.Find(key)) return f->get();
    const char* path = bold ? kFontBoldPath : kFontRegularPath;
    TTF_Font* font = TTF_OpenFont(path, pixelSize);
    if (!font) Fail(std::string("cannot open font ") + path + ": " + TTF_GetError());
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    // A failure is cached too, so a missing font is not re-opened every frame.
    return fonts_.Put(key, FontPtr(font)).get();
}

int SdlRenderer::OutlineWidth(int pixelSize) { return std::clamp(RoundSat(static_cast<float>(pixelSize) / 16.0f), 1, kMaxOutline); }

const SdlRenderer::TextTexture* SdlRenderer::LineTexture(std::string_view line, int pixelSize, Color c, bool bold,
                                                         int outline) {
    // The lookup key reuses its buffer: a label drawn every frame costs no allocation.
    TextKey& key = lookupKey_;
    key.text.assign(line);
    key.pixelSize = pixelSize;
    key.rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    key.bold = bold;
    key.outline = outline;
    if (TextTexture* t = textCache_.Find(key)) return t->texture ? t : nullptr;
    TTF_Font* font = Font(pixelSize, bold, outline);
    if (!font) return nullptr;
    ++textRenders_;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    // Failures are cached as empty entries so a bad label is not retried every frame.
    if (!surf) {
        Fail(std::string("TTF_RenderUTF8_Blended failed: ") + TTF_GetError());
        textCache_.Put(key, TextTexture{});
        return nullptr;
    }
    TextTexture tt;
    tt.width = surf->w;
    tt.height = surf->h;
    tt.texture.reset(SDL_CreateTextureFromSurface(target_, surf));
    SDL_FreeSurface(surf);
    if (!tt.texture) {
        Fail(std::string("SDL_CreateTextureFromSurface failed: ") + SDL_GetError());
        textCache_.Put(key, TextTexture{});
        return nullptr;
    }
    SDL_SetTextureBlendMode(tt.texture.get(), SDL_BLENDMODE_BLEND);
    return &textCache_.Put(key, std::move(tt));
}

bool SdlRenderer::DrawText(const DrawCmd& cmd) {
    const RectF& r = cmd.rect;
    if (cmd.text.empty() || !Finite(cmd.fontSize) || cmd.fontSize <= 0) return true;
    if (!Finite(r.x) || !Finite(r.y) || !Finite(r.w) || !Finite(r.h)) return true;
    const int px = std::clamp(RoundSat(cmd.fontSize * letterbox_.Scale()), 1, kMaxTextPixelSize);
    TTF_Font* font = Font(px, cmd.bold);
    if (!font) return false;

    // Lines are split on '\n' (a "\r" before it is dropped) as they are drawn.
    const std::string_view text = cmd.text;
    const std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;

    const float scale = letterbox_.Scale();
    const Vec2 topLeft = letterbox_.CanvasToScreen({r.x, r.y});
    const float boxW = r.w * scale, boxH = r.h * scale;
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const float blockH = lineSkip * static_cast<float>(lineCount - 1) + static_cast<float>(TTF_FontHeight(font));
    float y = topLeft.y + (boxH - blockH) * 0.5f;

    bool ok = true;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t nl = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, nl - start);
        start = nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            const TextTexture* tt = LineTexture(line, px, cmd.color, cmd.bold);
            if (!tt) {
                ok = false;
            } else {
                const float tw = static_cast<float>(tt->width);
                float x = topLeft.x;
                if (cmd.align == TextAlign::Center) x += (boxW - tw) * 0.5f;
                else if (cmd.align == TextAlign::Right) x += boxW - tw;
                if (cmd.outline) {
                    // The rim is the same line rendered with an outlined font, drawn first
                    // and offset by its width so both share the glyphs' origin.
                    const int rim = OutlineWidth(px);
                    const TextTexture* ot = LineTexture(line, px, kOutlineColor, cmd.bold, rim);
                    if (!ot) {
                        ok = false;
                    } else {
                        const float rimW = static_cast<float>(rim);
                        const SDL_FRect odst{std::round(x) - rimW, std::round(y) - rimW, static_cast<float>(ot->width),
                                             static_cast<float>(ot->height)};
                        SDL_SetTextureAlphaMod(ot->texture.get(), cmd.color.a);
                        if (SDL_RenderCopyF(target_, ot->texture.get(), nullptr, &odst) != 0) {
                            Fail(std::string("SDL_RenderCopyF failed: ") + SDL_GetError());
                            ok = false;
                        }
                    }
                }
                // Whole pixels keep glyphs sharp.
                const SDL_FRect dst{std::round(x), std::round(y), tw, static_cast<float>(tt->height)};
                SDL_SetTextureAlphaMod(tt->texture.get(), cmd.color.a);
                if (SDL_RenderCopyF(target_, tt->texture.get(), nullptr, &dst) != 0) {
                    Fail(std::string("SDL_RenderCopyF failed: ") + SDL_GetError());
                    ok = false;
                }
            }
        }
        y += lineSkip;
    }
    return ok;
}

bool SdlRenderer::MeasureText(const DrawCmd& cmd, RectF* extent) {
    const RectF& r = cmd.rect;
    *extent = RectF{r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0, 0};
    if (cmd.text.empty() || !Finite(cmd.fontSize) || cmd.fontSize <= 0) return true;
    const float scale = letterbox_.Scale();
    const int px = std::clamp(RoundSat(cmd.fontSize * scale), 1, kMaxTextPixelSize);
    TTF_Font* font = Font(px, cmd.bold);
    if (!font) return false;

    // The same layout as DrawText, in screen pixels, then back to the canvas.
    const std::string_view text = cmd.text;
    const std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const float boxW = r.w * scale, boxH = r.h * scale;
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const float fontH = static_cast<float>(TTF_FontHeight(font));
    const float blockH = lineSkip * static_cast<float>(lineCount - 1) + fontH;
    const float rim = cmd.outline ? static_cast<float>(OutlineWidth(px)) : 0.0f;
    float y = (boxH - blockH) * 0.5f;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float top = left, bottom = right;
    std::string line;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t nl = std::min(text.find('\n', start), text.size());
        line.assign(text.substr(start, nl - start));
        start = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) {
                Fail(std::string("TTF_SizeUTF8 failed: ") + TTF_GetError());
                return false;
            }
            const float tw = static_cast<float>(w);
            float x = 0;
            if (cmd.align == TextAlign::Center) x = (boxW - tw) * 0.5f;
            else if (cmd.align == TextAlign::Right) x = boxW - tw;
            left = std::min(left, x - rim);
            right = std::max(right, x + tw + rim);
            top = std::min(top, y - rim);
            bottom = std::max(bottom, y + static_cast<float>(h) + rim);
        }
        y += lineSkip;
    }
    if (left > right) return true;  // only empty lines
    *extent = RectF{r.x + left / scale, r.y + top / scale, (right - left) / scale, (bottom - top) / scale};
    return true;
}

}  // namespace zt
