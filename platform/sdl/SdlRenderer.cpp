/*
 * Turns draw commands into SDL calls, mapping canvas coordinates to output pixels through a
 * letterbox. Shapes collect as triangles in one batch; text, pictures and big fills flush it
 * first, so everything lands in list order. With caching on, Draw hashes the commands, finds those
 * last frame had too, and keeps two layers: the bottom, an unchanged start of the list, and the
 * still frame, which adds the later commands that matched. A settled frame is one copy of the
 * still frame plus repainted areas around the other commands. Fonts, text lines and pictures have
 * their own caches.
 */
#include "platform/sdl/SdlRenderer.hpp"

#include "platform/device/ContentFolders.hpp"
#include "platform/sdl/SvgRaster.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace zt {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxTextPixelSize = 512;
constexpr std::size_t kFontCacheCap = 32;
// Plain rects at least this big (screen pixels) are filled, not batched as triangles.
constexpr std::int64_t kFillMinPixels = 64 * 64;
// Font packs the outline into its cache key as a digit of base kMaxOutline + 1, so an outline must
// not exceed this.
constexpr int kMaxOutline = 15;
constexpr Color kOutlineColor{40, 30, 50};

bool Finite(float v) { return std::isfinite(v); }

// Truncates toward zero and saturates; NaN becomes 0.
int ToIntSat(float v) {
    // Only NaN differs from itself, and casting it to int would be undefined.
    if (!(v == v)) return 0;
    // As a float the int maximum becomes 2147483648, one more than an int holds, so >= is needed
    // to stop every value that the cast below could not represent.
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundSat(float v) { return ToIntSat(std::round(v)); }

SDL_Color ToSdl(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_Vertex Vertex(Vec2 p, SDL_Color c) {
    SDL_Vertex v;
    v.position = SDL_FPoint{p.x, p.y};
    v.color = c;
    v.tex_coord = SDL_FPoint{0, 0};
    return v;
}

// Callers treat a rect that fails this as an empty shape: they skip it and report no error.
bool UsableRect(const RectF& r) {
    return Finite(r.x) && Finite(r.y) && Finite(r.w) && Finite(r.h) && r.w > 0 && r.h > 0;
}

// Enough segments that chords stay a few output pixels long.
int ArcSegments(float screenRadius, float quarterTurns, int lo, int hi) {
    // A radius of 20 pixels over one quarter turn is an arc of about 31.4, which gives 10 + 1 = 11
    // segments; over four quarters it is about 125.7 and gives 42. The lower bound keeps tiny
    // shapes round, the upper one limits the vertices of huge ones.
    const float arc = screenRadius * quarterTurns * kPi * 0.5f;
    return std::clamp(ToIntSat(arc / 3.0f) + 1, lo, hi);
}

}  // namespace

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    // Bold takes bit 0, the pixel size (at most 512) bits 1 to 10 and the colour starts at bit 12,
    // so the three do not overlap before they are mixed with the text's hash.
    const std::size_t extra = (static_cast<std::size_t>(k.rgb) << 12) ^ (static_cast<std::size_t>(k.pixelSize) << 1) ^
                              static_cast<std::size_t>(k.bold);
    return h ^ (extra + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

std::size_t SdlRenderer::ArtKeyHash::operator()(const ArtKey& k) const {
    const std::size_t h = std::hash<std::string>{}(k.name);
    // Width and height sit 20 bits apart, which is enough for the sizes ArtPixels lets through, at
    // most 8192.
    const std::size_t extra = (static_cast<std::size_t>(static_cast<unsigned>(k.width)) << 20) ^
                              static_cast<std::size_t>(static_cast<unsigned>(k.height));
    return h ^ (extra + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

void SdlRenderer::TextureDeleter::operator()(SDL_Texture* t) const {
    if (t) SDL_DestroyTexture(t);
}

void SdlRenderer::FontDeleter::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

SdlRenderer::SdlRenderer(SDL_Renderer* target, std::size_t textCacheCap)
    : target_(target), fonts_(kFontCacheCap), textCache_(textCacheCap), artCache_(kArtCacheCap) {
    artFolder_ = ContentFolder("art", "ZOOMTAIL_ART_DIR");
    ttfReady_ = TTF_Init() == 0;
    // The object stays usable without SDL_ttf: shapes and pictures still draw, while Font returns
    // null and each text command that needs it fails.
    if (!ttfReady_) Fail(std::string("TTF_Init failed: ") + TTF_GetError());
}

SdlRenderer::~SdlRenderer() {
    // Emptied here and not left to the member destructors, because the fonts must be closed before
    // TTF_Quit. The textures also need target_ to be alive still, so whoever owns the SDL_Renderer
    // must destroy this object first.
    ClearCaches();
    if (ttfReady_) TTF_Quit();
}

void SdlRenderer::ClearCaches() {
    textCache_.Clear();
    fonts_.Clear();
    artCache_.Clear();
    DropPictures();
    // With no hashes to compare, the next frame matches nothing, so layers come back only after
    // two frames in a row agree.
    lastHashes_.clear();
}

void SdlRenderer::SetLayerCaching(bool on) {
    caching_ = on;
    DropPictures();
    lastHashes_.clear();
}

void SdlRenderer::SetOutputSize(int width, int height) { letterbox_ = Letterbox::Fit(width, height); }

void SdlRenderer::Fail(const std::string& what) {
    // Same fault every frame would flood the log; report each new one once.
    if (what != lastError_) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "%s", what.c_str());
    lastError_ = what;
}

// Fingerprint by which frames are compared. Equal hashes are taken to mean equal pixels, so a new
// field that changes how a command looks must be mixed in here, or a cached layer keeps showing
// the old look. Floats go in as raw bits: 0.0 and -0.0 count as different, which costs a redraw
// and nothing worse.
std::uint64_t SdlRenderer::HashCommand(const DrawCmd& cmd) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h *= 1099511628211ULL;
    };
    auto bits = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return std::uint64_t{u};
    };
    mix(static_cast<std::uint64_t>(cmd.kind));
    mix((std::uint64_t{cmd.color.r} << 24) | (std::uint64_t{cmd.color.g} << 16) | (std::uint64_t{cmd.color.b} << 8) |
        cmd.color.a);
    mix((bits(cmd.rect.x) << 32) | bits(cmd.rect.y));
    mix((bits(cmd.rect.w) << 32) | bits(cmd.rect.h));
    mix((bits(cmd.radius) << 32) | bits(cmd.width));
    for (const Vec2& p : cmd.points) mix((bits(p.x) << 32) | bits(p.y));
    if (cmd.kind == DrawCmd::Kind::Art) {
        mix(std::hash<std::string>{}(cmd.text));
        mix(bits(cmd.angle));
        mix((bits(cmd.pivot.x) << 32) | bits(cmd.pivot.y));
        mix(bits(cmd.rasterScale));
    }
    if (cmd.kind == DrawCmd::Kind::Text) {
        mix(std::hash<std::string>{}(cmd.text));
        // The small fields sit below the font size: outline in bit 0, bold in bit 1, alignment
        // from bit 2.
        mix((bits(cmd.fontSize) << 8) | (static_cast<std::uint64_t>(cmd.align) << 2) |
            (static_cast<std::uint64_t>(cmd.bold) << 1) | static_cast<std::uint64_t>(cmd.outline));
    }
    return h;
}

// Marks each command that last frame drew too, in the same order. Lists change little from
// frame to frame (a belt slat more or less, a label's text, the cat's pose), so a look-ahead
// over last frame's list a little longer than the cat finds where the two line up again.
void SdlRenderer::MatchLastFrame(const std::vector<DrawCmd>& cmds) {
    constexpr std::size_t kLookAhead = 512;
    hashes_.resize(cmds.size());
    for (std::size_t i = 0; i < cmds.size(); ++i) hashes_[i] = HashCommand(cmds[i]);
    stable_.assign(cmds.size(), 0);
    std::size_t j = 0;
    // j is the first command of last frame not yet used up. Last frame A B C D against A X C D
    // now: A matches and j becomes 1, X is not found and leaves j alone, C is found at 2 and D at
    // 3, so stable_ is 1 0 1 1. Since j only grows, matches keep their order, which the layers
    // rely on for what lies over what.
    for (std::size_t i = 0; i < hashes_.size() && j < lastHashes_.size(); ++i) {
        const std::size_t end = std::min(lastHashes_.size(), j + kLookAhead);
        for (std::size_t k = j; k < end; ++k) {
            if (lastHashes_[k] != hashes_[i]) continue;
            stable_[i] = 1;
            j = k + 1;
            break;
        }
    }
}

// Blending is off so that the colours replace what the target held. Black covers the whole output
// first, then the canvas colour covers the viewport, which leaves the letterbox bars black.
void SdlRenderer::ClearOutput() {
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    const RectF vp = letterbox_.Viewport();
    const int x0 = RoundSat(vp.x), y0 = RoundSat(vp.y);
    // Both edges are rounded and the width is their difference. A viewport from 10.4 with width
    // 100.3 ends at 110.7, so it covers 10 up to 111, 101 pixels; rounding the width alone would
    // give 100 and miss the last column.
    const SDL_Rect clip{x0, y0, RoundSat(vp.x + vp.w) - x0, RoundSat(vp.y + vp.h) - y0};
    SDL_SetRenderDrawColor(target_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderFillRect(target_, &clip);
}

// Rounds the viewport just as ClearOutput does, so shapes that reach past the canvas stop exactly
// where the bars begin. It also leaves blending on for what is drawn next.
void SdlRenderer::ClipToCanvas() {
    const RectF vp = letterbox_.Viewport();
    const int x0 = RoundSat(vp.x), y0 = RoundSat(vp.y);
    const SDL_Rect clip{x0, y0, RoundSat(vp.x + vp.w) - x0, RoundSat(vp.y + vp.h) - y0};
    SDL_RenderSetClipRect(target_, &clip);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::DrawCommand(const DrawCmd& cmd) {
    // Nothing to see counts as success. ScreenBox rejects such commands by the same test.
    if (cmd.color.a == 0) return true;
    ++stats_.commandsDrawn;
    switch (cmd.kind) {
        case DrawCmd::Kind::Rect: return DrawRect(cmd);
        case DrawCmd::Kind::Ellipse: return DrawEllipse(cmd);
        case DrawCmd::Kind::Polygon: return DrawPolygon(cmd);
        case DrawCmd::Kind::Line: return DrawLine(cmd);
        case DrawCmd::Kind::Text: return DrawText(cmd);
        case DrawCmd::Kind::Art: return DrawArt(cmd);
    }
    return true;
}

// Matches the list against last frame, checks or rebuilds the bottom, checks or rebuilds the still
// frame, then composes the output. The order matters: the still frame begins where the bottom
// ends, at bottomEnd, and both builds read stable_. If no still frame can be had, the whole list
// is drawn directly. A false result means that something failed, not that nothing was painted.
bool SdlRenderer::Draw(const DrawList& list) {
    stats_ = FrameStats{};
    if (!target_) {
        Fail("SdlRenderer has no target renderer");
        return false;
    }
    bool ok = true;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) != 0) {
        Fail(std::string("SDL_GetRendererOutputSize failed: ") + SDL_GetError());
        // The frame is still drawn, with the letterbox of an earlier size, but without layers,
        // since their size would be a guess.
        ok = false;
    } else {
        SetOutputSize(w, h);
        // Art is rasterised at the output's pixel size: a new size makes it again.
        if (w != artW_ || h != artH_) {
            artCache_.Clear();
            artW_ = w;
            artH_ = h;
        }
    }
    const std::vector<DrawCmd>& cmds = list.Commands();
    // Drops triangles that an earlier frame may have left behind when it stopped halfway.
    verts_.clear();
    indices_.clear();
    auto drawAll = [&] {
        ClearOutput();
        ClipToCanvas();
        // DrawCommand stands left of the &&, so one failed command does not keep the rest from
        // being drawn.
        for (const DrawCmd& cmd : cmds) ok = DrawCommand(cmd) && ok;
        ok = Flush() && ok;
        SDL_RenderSetClipRect(target_, nullptr);
    };
    if (!caching_ || !ok || w <= 0 || h <= 0) {
        drawAll();
        return ok;
    }

    // Layers hold output pixels: a new size or canvas colour starts over.
    if (w != lastW_ || h != lastH_ || !(clearColor_ == lastClear_)) {
        DropPictures();
        lastW_ = w;
        lastH_ = h;
        lastClear_ = clearColor_;
    }
    MatchLastFrame(cmds);

    // The bottom holds while its commands still start the list. Having none holds too, until
    // an unchanged start long enough for one appears: a list that starts with a moving part
    // (or a picture or two) keeps its still frame.
    constexpr std::size_t kMinBottomRun = 4;
    std::size_t bottomEnd = bottom_.members.size();
    bool bottomHolds = bottomEnd <= cmds.size();
    for (std::size_t i = 0; bottomHolds && i < bottomEnd; ++i) bottomHolds = hashes_[i] == bottom_.members[i];
    if (!bottom_.texture) {
        // With no bottom yet, two unchanged commands at the start stop the count at 2 and the
        // frame goes on without one. Four make bottomHolds false, and the block below then tries
        // to build a bottom from the full unchanged start.
        std::size_t run = 0;
        while (run < kMinBottomRun && run < cmds.size() && stable_[run]) ++run;
        bottomHolds = run < kMinBottomRun;
        bottomEnd = 0;
    }
    bool built = false;
    if (!bottomHolds) {
        // The still frame goes as well, because the bottom's pixels are painted into it.
        DropPictures();
        // A short unchanged start is not worth a layer of its own.
        bottomEnd = 0;
        while (bottomEnd < cmds.size() && stable_[bottomEnd]) ++bottomEnd;
        if (bottomEnd >= kMinBottomRun && !builtLastFrame_ && DrawPicture(cmds, bottomEnd, nullptr, false, &bottom_)) {
            bottom_.members.assign(hashes_.begin(), hashes_.begin() + static_cast<std::ptrdiff_t>(bottomEnd));
            ++stats_.layersBuilt;
            built = true;
        } else {
            // A failed DrawPicture can leave a texture behind, and the code below takes a texture
            // as proof of a usable layer.
            bottom_ = Picture{};
            bottomEnd = 0;
        }
    }
    // The still frame's members are counted from the end of the bottom it was painted on, so
    // another length makes it useless. StillHolds also refreshes inStill_ for this frame's list;
    // the loops below depend on that call having run.
    if (still_.texture && (still_.bottomLength != bottomEnd || !StillHolds(bottomEnd))) still_ = Picture{};
    if (still_.texture && !builtLastFrame_) {
        // What it left out has stopped changing (a fade ended, the cat sat down): take it in.
        bool outside = false, changing = false;
        for (std::size_t i = bottomEnd; i < cmds.size(); ++i) {
            if (inStill_[i]) continue;
            outside = true;
            changing = changing || !stable_[i];
        }
        // Dropping it makes the next block build a fresh one in this same frame. If one command
        // outside still changes, the old one is kept, since rebuilding for the others would pay
        // for a whole picture while repaints go on anyway.
        if (outside && !changing) still_ = Picture{};
    }
    // A bottom made a moment ago lets the still frame follow in the same frame, even though
    // builtLastFrame_ otherwise holds back a build.
    if (!still_.texture && (built || !builtLastFrame_)) {
        // Everything that matched last frame goes in; whatever changes next frame is drawn over it.
        std::size_t members = 0;
        for (std::size_t i = bottomEnd; i < cmds.size(); ++i) members += stable_[i] ? 1u : 0u;
        if ((bottomEnd > 0 || members > 0) &&
            DrawPicture(cmds, bottomEnd, bottom_.texture ? &bottom_ : nullptr, true, &still_)) {
            // Kept in list order, because StillHolds looks for them as a sequence. The bottom's
            // commands are not repeated here; bottom_.members has them.
            for (std::size_t i = bottomEnd; i < cmds.size(); ++i)
                if (stable_[i]) still_.members.push_back(hashes_[i]);
            still_.bottomLength = bottomEnd;
            inStill_.assign(stable_.begin(), stable_.end());
            ++stats_.layersBuilt;
            built = true;
        } else {
            still_ = Picture{};
        }
    }
    // Keeps layers from being built in two frames running. While a scene changes all the time, a
    // new layer would be out of date at once, so the frame after a build that no longer fits is
    // drawn directly instead.
    builtLastFrame_ = built;

    if (!still_.texture) {
        drawAll();
    } else {
        SDL_RenderSetClipRect(target_, nullptr);
        // The copy covers the whole output, so the place that a moving command has left since last
        // frame is restored with it, and old positions need no tracking.
        if (SDL_RenderCopy(target_, still_.texture.get(), nullptr, nullptr) != 0) {
            Fail(std::string("SDL_RenderCopy failed: ") + SDL_GetError());
            ok = false;
        }
        ++stats_.layersCopied;

        // Where the commands that are not in the still frame fall, as a few separate areas:
        // the cat and a pulsing hint far from it are two small areas, not one big one.
        boxes_.resize(cmds.size());
        hasBox_.assign(cmds.size(), 0);
        dirty_.clear();
        const SDL_Rect output{0, 0, w, h};
        for (std::size_t i = bottomEnd; i < cmds.size(); ++i) {
            // Members of the still frame get a box too, as they may lie under or over something
            // that changed. A command without a box, or wholly outside the output, neither marks
            // an area nor gets drawn below.
            hasBox_[i] = ScreenBox(cmds[i], &boxes_[i]) && SDL_IntersectRect(&boxes_[i], &output, &boxes_[i]);
            if (!inStill_[i] && hasBox_[i]) dirty_.push_back(boxes_[i]);
        }
        MergeAreas(&dirty_);
        const RectF vp = letterbox_.Viewport();
        const int x0 = RoundSat(vp.x), y0 = RoundSat(vp.y);
        const SDL_Rect canvas{x0, y0, RoundSat(vp.x + vp.w) - x0, RoundSat(vp.y + vp.h) - y0};
        for (const SDL_Rect& dirty : dirty_) {
            stats_.dirtyPixels += std::int64_t{dirty.w} * dirty.h;
            SDL_RenderSetClipRect(target_, &dirty);
            SDL_Rect clip;
            if (bottom_.texture) {
                ++stats_.layersCopied;
                // Source and destination are the same rect because a layer has the size of the
                // output, so each pixel returns to its own place.
                if (SDL_RenderCopy(target_, bottom_.texture.get(), &dirty, &dirty) != 0) {
                    Fail(std::string("SDL_RenderCopy failed: ") + SDL_GetError());
                    ok = false;
                }
            } else {  // the bars and the canvas colour, as ClearOutput paints them
                SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
                SDL_RenderFillRect(target_, &dirty);
                SDL_SetRenderDrawColor(target_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
                if (SDL_IntersectRect(&dirty, &canvas, &clip)) SDL_RenderFillRect(target_, &clip);
            }
            // An area that lies only in a letterbox bar is finished once its background is back.
            if (!SDL_IntersectRect(&dirty, &canvas, &clip)) continue;
            SDL_RenderSetClipRect(target_, &clip);
            SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
            // Still members that touch the area are drawn again along with the changing ones, in
            // list order. If the cat walks behind a still table, drawing only the cat over the
            // copied frame would put it in front of the table.
            for (std::size_t i = bottomEnd; i < cmds.size(); ++i) {
                if (!hasBox_[i] || !SDL_HasIntersection(&boxes_[i], &clip)) continue;
                ok = DrawCommand(cmds[i]) && ok;
            }
            // The batch must go out while this area's clip is set; left waiting, its triangles
            // would be cut to the next area.
            ok = Flush() && ok;
        }
        SDL_RenderSetClipRect(target_, nullptr);
    }
    // This frame's hashes become the ones to compare with, and the old buffer is reused for the
    // next list. MatchLastFrame resizes and refills it.
    lastHashes_.swap(hashes_);
    return ok;
}

void SdlRenderer::MergeAreas(std::vector<SDL_Rect>* areas) {
    // Areas that touch or nearly touch become one; beyond a few, the closest pair merges.
    constexpr int kNear = 8;
    constexpr std::size_t kMaxAreas = 12;
    auto grown = [](SDL_Rect r) { return SDL_Rect{r.x - kNear, r.y - kNear, r.w + 2 * kNear, r.h + 2 * kNear}; };
    std::vector<SDL_Rect>& v = *areas;
    // Each round joins at most one pair and starts over, because the grown rect may now reach one
    // that was already passed. Every merge removes a rect, so the loop ends, and the areas left do
    // not overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < v.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < v.size() && !merged; ++j) {
                const SDL_Rect gi = grown(v[i]);
                // Only one of the two is grown, so the gap must be under 8 pixels. Beside a rect
                // that ends at x = 10, one that starts at 17 is joined and one that starts at 18
                // stays separate.
                if (!SDL_HasIntersection(&gi, &v[j])) continue;
                SDL_UnionRect(&v[i], &v[j], &v[i]);
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        if (merged || v.size() <= kMaxAreas) continue;
        std::size_t bi = 0, bj = 1;
        long best = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = i + 1; j < v.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&v[i], &v[j], &u);
                // Growth is the number of pixels the union adds. Two 10 by 10 rects in a row with
                // a gap of 20 make a union of 40 by 10, so it is 400 - 100 - 100 = 200. The pair
                // that adds least is joined.
                const long growth = long{u.w} * u.h - long{v[i].w} * v[i].h - long{v[j].w} * v[j].h;
                if (growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        SDL_UnionRect(&v[bi], &v[bj], &v[bi]);
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(bj));
        merged = true;
    }
}

void SdlRenderer::DropPictures() {
    bottom_ = Picture{};
    still_ = Picture{};
}

bool SdlRenderer::StillHolds(std::size_t bottomEnd) {
    // Checks that the still frame's members all occur in the new list in the same order, with
    // anything in between, and marks where. Members A C against A X C D give the marks 1 0 1 0 and
    // hold; against A X D the C is missing, and the picture shows something that is gone. Commands
    // in between do no harm, since Draw repaints their areas in full order.
    inStill_.assign(hashes_.size(), 0);
    std::size_t m = 0;
    const std::vector<std::uint64_t>& members = still_.members;
    for (std::size_t i = bottomEnd; i < hashes_.size() && m < members.size(); ++i) {
        if (hashes_[i] != members[m]) continue;
        inStill_[i] = 1;
        ++m;
    }
    return m == members.size();
}

bool SdlRenderer::DrawPicture(const std::vector<DrawCmd>& cmds, std::size_t bottomEnd, const Picture* bottom,
                              bool still, Picture* out) {
    // Triangles still waiting belong to the current target, so they go out before the target
    // changes.
    if (!Flush()) return false;
    const int w = letterbox_.OutputWidth(), h = letterbox_.OutputHeight();
    // The output's own format copies without converting; some targets refuse it.
    out->texture.reset(SDL_CreateTexture(target_, outputFormat_, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!out->texture)
        out->texture.reset(SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!out->texture || SDL_SetRenderTarget(target_, out->texture.get()) != 0) {
        Fail(std::string("cannot make a layer texture: ") + SDL_GetError());
        return false;
    }
    // A layer is a finished image: copying it has to replace the pixels beneath, not mix with
    // them.
    SDL_SetTextureBlendMode(out->texture.get(), SDL_BLENDMODE_NONE);
    bool ok = true;
    if (bottom) {
        SDL_RenderSetClipRect(target_, nullptr);
        // The bottom already holds the commands before bottomEnd, so one copy stands in for
        // drawing them again.
        ok = SDL_RenderCopy(target_, bottom->texture.get(), nullptr, nullptr) == 0;
        ClipToCanvas();
    } else {
        ClearOutput();
        ClipToCanvas();
        for (std::size_t i = 0; i < bottomEnd; ++i) ok = DrawCommand(cmds[i]) && ok;
    }
    if (still)
        for (std::size_t i = bottomEnd; i < cmds.size(); ++i)
            if (stable_[i]) ok = DrawCommand(cmds[i]) && ok;
    // Has to come before the target is switched back, or the last triangles would land in the
    // output and be missing from the layer. One failed command also makes the result false, and
    // the caller then discards the whole layer.
    ok = Flush() && ok;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderTarget(target_, nullptr);
    if (!ok) Fail(std::string("cannot draw a layer: ") + SDL_GetError());
    return ok;
}

// Gives the output pixels a command may touch. Draw uses it both to choose what to repaint and to
// skip commands that miss an area, so a box that is too small cuts pieces off, while one that is
// too large costs only time. False means there is nothing to draw or it cannot be measured.
bool SdlRenderer::ScreenBox(const DrawCmd& cmd, SDL_Rect* box) {
    if (cmd.color.a == 0) return false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto fromCanvas = [&](float l, float t, float r, float b) {
        const Vec2 a = letterbox_.CanvasToScreen({l, t}), c = letterbox_.CanvasToScreen({r, b});
        x0 = a.x;
        y0 = a.y;
        x1 = c.x;
        y1 = c.y;
    };
    switch (cmd.kind) {
        case DrawCmd::Kind::Rect:
        case DrawCmd::Kind::Ellipse:
            if (!UsableRect(cmd.rect)) return false;
            fromCanvas(cmd.rect.x, cmd.rect.y, cmd.rect.x + cmd.rect.w, cmd.rect.y + cmd.rect.h);
            break;
        case DrawCmd::Kind::Art: {
            if (!UsableRect(cmd.rect)) return false;
            const RectF& r = cmd.rect;
            if (cmd.angle == 0 || !Finite(cmd.angle)) {  // drawn unturned, as DrawArt does
                fromCanvas(r.x, r.y, r.x + r.w, r.y + r.h);
                break;
            }
            // A turned picture covers the bounds of its box's turned corners.
            if (!Finite(cmd.pivot.x) || !Finite(cmd.pivot.y)) return false;
            // With y growing downward this turns clockwise for positive angles, as SDL's rotated
            // copy does: at 90 degrees a corner one unit right of the pivot goes to one unit below
            // it. Both must agree, or the box would miss the picture.
            const float a = cmd.angle * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
            float l = std::numeric_limits<float>::max(), t = l;
            float rr = std::numeric_limits<float>::lowest(), b = rr;
            for (const Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
                const Vec2 d = p - cmd.pivot;
                const Vec2 q{cmd.pivot.x + d.x * c - d.y * s, cmd.pivot.y + d.x * s + d.y * c};
                l = std::min(l, q.x);
                t = std::min(t, q.y);
                rr = std::max(rr, q.x);
                b = std::max(b, q.y);
            }
            fromCanvas(l, t, rr, b);
            break;
        }
        case DrawCmd::Kind::Polygon:
        case DrawCmd::Kind::Line: {
            if (cmd.points.empty()) return false;
            float l = std::numeric_limits<float>::max(), t = l;
            float r = std::numeric_limits<float>::lowest(), b = r;
            for (const Vec2& p : cmd.points) {
                l = std::min(l, p.x);
                t = std::min(t, p.y);
                r = std::max(r, p.x);
                b = std::max(b, p.y);
            }
            // The corners that DrawLine makes lie half a width from the end points, so a full
            // width covers a line at any slope.
            const float pad = cmd.kind == DrawCmd::Kind::Line && Finite(cmd.width) ? std::max(0.0f, cmd.width) : 0.0f;
            if (!Finite(l) || !Finite(t) || !Finite(r) || !Finite(b)) return false;
            fromCanvas(l - pad, t - pad, r + pad, b + pad);
            break;
        }
        case DrawCmd::Kind::Text: {
            RectF ext;
            // A long line can spill out of its rect, so the box comes from the measured glyphs and
            // not from cmd.rect.
            if (cmd.text.empty() || !MeasureText(cmd, &ext)) return false;
            fromCanvas(ext.x, ext.y, ext.x + ext.w, ext.y + ext.h);
            break;
        }
    }
    // Rounding of glyph origins and triangle edges: two pixels either way is plenty.
    const int l = ToIntSat(std::floor(x0)) - 2, t = ToIntSat(std::floor(y0)) - 2;
    // An edge pair of 10.3 and 20.6 becomes 10 - 2 = 8 and 21 + 2 = 23, a box 15 pixels wide.
    const int r = ToIntSat(std::ceil(x1)) + 2, b = ToIntSat(std::ceil(y1)) + 2;
    if (r <= l || b <= t) return false;
    *box = SDL_Rect{l, t, r - l, b - t};
    return true;
}

// Sends the waiting triangles in one call. Whatever draws in another way, or changes the clip or
// target, has to call this first to keep the order. The batch is emptied after a failure too, so
// the same triangles are not sent twice.
bool SdlRenderer::Flush() {
    if (verts_.empty()) return true;
    ++stats_.geometryCalls;
    // Opaque shapes need no blending, and SDL's software rasteriser fills them in place
    // instead of through a scratch surface per triangle.
    SDL_SetRenderDrawBlendMode(target_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int ok = SDL_RenderGeometry(target_, nullptr, verts_.data(), static_cast<int>(verts_.size()),
                                      indices_.data(), static_cast<int>(indices_.size()));
    verts_.clear();
    indices_.clear();
    if (ok != 0) {
        Fail(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

// One batch has one blend mode, so a change between opaque and see-through ends the current one.
// Shapes must call this before they note their base index: a flush here empties verts_, and an
// index taken earlier would point past the new vertices.
void SdlRenderer::Begin(Color c) {
    const bool opaque = c.a == 255;
    if (!verts_.empty() && opaque != batchOpaque_) Flush();
    batchOpaque_ = opaque;
}

void SdlRenderer::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color col) {
    const int base = static_cast<int>(verts_.size());
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(a), col));
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(b), col));
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(c), col));
    verts_.push_back(Vertex(letterbox_.CanvasToScreen(d), col));
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from a to c, so the corners must be
    // passed in order around the shape.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

bool SdlRenderer::DrawRect(const DrawCmd& cmd) {
    const RectF& r = cmd.rect;
    if (!UsableRect(r)) return true;
    Begin(cmd.color);
    const SDL_Color col = ToSdl(cmd.color);
    // A radius above half the shorter side would make the corner arcs overlap: for a rect of 40 by
    // 20, a radius of 15 becomes 10, which gives round ends.
    const float radius = Finite(cmd.radius) ? std::clamp(cmd.radius, 0.0f, std::min(r.w, r.h) * 0.5f) : 0.0f;
    const float screenRadius = radius * letterbox_.Scale();

    if (screenRadius < 0.5f) {
        // A big plain rect is a fill: the software rasteriser walks triangles pixel by pixel,
        // several times slower than a fill (the camera's colour behind a zoomed room is the
        // whole screen every frame). Edges round as the triangles' pixel centres do.
        const Vec2 a = letterbox_.CanvasToScreen({r.x, r.y});
        const Vec2 b = letterbox_.CanvasToScreen({r.x + r.w, r.y + r.h});
        const int x0 = RoundSat(a.x), y0 = RoundSat(a.y), x1 = RoundSat(b.x), y1 = RoundSat(b.y);
        // A square of 64 by 64 output pixels is exactly 4096 and is filled; 63 by 65 is 4095 and
        // goes into the batch. The product is taken in 64 bits because the saturated edges can be
        // very large.
        if (static_cast<std::int64_t>(x1 - x0) * (y1 - y0) >= kFillMinPixels) {
            // A fill reaches the target at once, so the shapes asked for before it have to be
            // there already.
            if (!Flush()) return false;
            const SDL_Rect px{x0, y0, x1 - x0, y1 - y0};
            SDL_SetRenderDrawBlendMode(target_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(target_, col.r, col.g, col.b, col.a);
            if (SDL_RenderFillRect(target_, &px) != 0) {
                Fail(std::string("SDL_RenderFillRect failed: ") + SDL_GetError());
                return false;
            }
            return true;
        }
        Quad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, col);
        return true;
    }

    // Fan from the centre over the outline: four quarter arcs joined by the
    // straight edges (y grows downward, so growing angles run clockwise).
    const int base = static_cast<int>(verts_.size());
    verts_.push_back(Vertex(letterbox_.CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f}), col));
    const int seg = ArcSegments(screenRadius, 1.0f, 2, 32);
    const Vec2 centers[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    const float starts[4] = {kPi, kPi * 1.5f, 0.0f, kPi * 0.5f};
    // Each arc has both its end points, so 11 segments give 12 vertices per corner and 48 on the
    // outline. The starts run top left, top right, bottom right, bottom left, so one arc's last
    // point joins the next one's first along a straight edge.
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= seg; ++i) {
            const float a = starts[c] + (kPi * 0.5f) * static_cast<float>(i) / static_cast<float>(seg);
            const Vec2 p{centers[c].x + std::cos(a) * radius, centers[c].y + std::sin(a) * radius};
            verts_.push_back(Vertex(letterbox_.CanvasToScreen(p), col));
        }
    }
    const int outline = static_cast<int>(verts_.size()) - base - 1;
    for (int i = 0; i < outline; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        // The modulo leads the last triangle back to the first outline point and closes the shape.
        indices_.push_back(base + 1 + (i + 1) % outline);
    }
    return true;
}

bool SdlRenderer::DrawEllipse(const DrawCmd& cmd) {
    const RectF& r = cmd.rect;
    if (!UsableRect(r)) return true;
    Begin(cmd.color);
    const SDL_Color col = ToSdl(cmd.color);
    const float rx = r.w * 0.5f, ry = r.h * 0.5f;
    const Vec2 c{r.x + rx, r.y + ry};
    // The larger radius decides the count, so the flatter sides of a long ellipse get short chords
    // as well.
    const int seg = ArcSegments(std::max(rx, ry) * letterbox_.Scale(), 4.0f, 12, 256);
    const int base = static_cast<int>(verts_.size());
    for (int i = 0; i < seg; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        verts_.push_back(Vertex(letterbox_.CanvasToScreen({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry}), col));
    }
    // A zig-zag strip from the right end to the left: thin upright triangles, where a fan
    // from the centre would make the rasteriser walk each wedge's whole bounding box.
    int lo = 1, hi = seg - 1;
    // Vertex 0 is the right end; lo counts up along one side and hi down along the other. For 12
    // points the triangles begin 0-1-11, 1-11-2, 11-2-10: each keeps two corners of the one before
    // and takes the next point from the opposite side. It ends when lo and hi cross, after 10
    // triangles.
    int a = 0, b = lo++;
    bool fromTop = true;
    while (lo <= hi) {
        const int next = fromTop ? hi-- : lo++;
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + next);
        a = b;
        b = next;
        fromTop = !fromTop;
    }
    return true;
}

bool SdlRenderer::DrawPolygon(const DrawCmd& cmd) {
    const auto& pts = cmd.points;
    if (pts.size() < 3) return true;
    for (const Vec2& p : pts)
        if (!Finite(p.x) || !Finite(p.y)) return true;
    Begin(cmd.color);
    const SDL_Color col = ToSdl(cmd.color);
    const int base = static_cast<int>(verts_.size());
    for (const Vec2& p : pts) verts_.push_back(Vertex(letterbox_.CanvasToScreen(p), col));
    const int n = static_cast<int>(pts.size());
    // A fan from the first point: four points give 0-1-2 and 0-2-3. This fills the outline
    // correctly only if point 0 sees the whole shape, as in any convex polygon, so other shapes
    // need to be split by whoever makes the list.
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    return true;
}

bool SdlRenderer::DrawLine(const DrawCmd& cmd) {
    if (cmd.points.size() < 2 || !Finite(cmd.width) || cmd.width <= 0) return true;
    const Vec2 a = cmd.points[0], b = cmd.points[1];
    if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) return true;
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Points that practically coincide give no direction, and the division below would blow up.
    if (!(len > 1e-4f)) return true;
    // n is at right angles to the line and half its width long. From (0, 0) to (10, 0) with width
    // 4 it is (0, 2), so the quad runs from y = 2 to y = -2. The ends are cut square at the two
    // points.
    const Vec2 n = Vec2{-d.y / len, d.x / len} * (cmd.width * 0.5f);
    Begin(cmd.color);
    Quad(a + n, b + n, b - n, a - n, ToSdl(cmd.color));
    return true;
}

TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, int outline) {
    if (!ttfReady_) return nullptr;
    // Every mix of size, weight and outline gets its own number: 24 bold with outline 2 is (24 * 2
    // + 1) * 16 + 2 = 786. The outline stays below 16, so it cannot run into the next size.
    const int key = (pixelSize * 2 + (bold ? 1 : 0)) * (kMaxOutline + 1) + outline;
    if (FontPtr* f = fonts_.Find(key)) return f->get();
    const char* path = bold ? kFontBoldPath : kFontRegularPath;
    TTF_Font* font = TTF_OpenFont(path, pixelSize);
    if (!font) Fail(std::string("cannot open font ") + path + ": " + TTF_GetError());
    // The outline is a setting of the font object itself, so each outline width has its own opened
    // font and the plain one is never changed.
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    // A failure is cached too, so a missing font is not re-opened every frame.
    return fonts_.Put(key, FontPtr(font)).get();
}

// A sixteenth of the text size, never below 1: size 24 gives 1.5, rounded to 2; size 8 gives 1;
// size 512 would give 32 and is held at 15.
int SdlRenderer::OutlineWidth(int pixelSize) { return std::clamp(RoundSat(static_cast<float>(pixelSize) / 16.0f), 1, kMaxOutline); }

const SdlRenderer::TextTexture* SdlRenderer::LineTexture(std::string_view line, int pixelSize, Color c, bool bold,
                                                         int outline) {
    // The lookup key reuses its buffer: a label drawn every frame costs no allocation.
    TextKey& key = lookupKey_;
    key.text.assign(line);
    key.pixelSize = pixelSize;
    // Alpha is left out of the key and the glyphs are rendered opaque. DrawText applies it when
    // copying, so a label that fades keeps one texture instead of getting a new one at each step.
    key.rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    key.bold = bold;
    key.outline = outline;
    // An entry without a texture marks a line that failed before.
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
    // Glyphs are made at the size they have in the output, so they are not stretched. A size that
    // rounds to 0 is raised to 1.
    const int px = std::clamp(RoundSat(cmd.fontSize * letterbox_.Scale()), 1, kMaxTextPixelSize);
    TTF_Font* font = Font(px, cmd.bold);
    if (!font) return false;
    // Textures and triangles go out in the order they were asked for.
    if (!Flush()) return false;

    // Lines are split on '\n' (a "\r" before it is dropped) as they are drawn.
    const std::string_view text = cmd.text;
    const std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;

    const float scale = letterbox_.Scale();
    const Vec2 topLeft = letterbox_.CanvasToScreen({r.x, r.y});
    const float boxW = r.w * scale, boxH = r.h * scale;
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    // The last line adds the font's height and not a full skip, since no line follows it. With a
    // skip of 30 and a height of 28, two lines make 58, and in a box 100 high the first starts 21
    // pixels down.
    const float blockH = lineSkip * static_cast<float>(lineCount - 1) + static_cast<float>(TTF_FontHeight(font));
    float y = topLeft.y + (boxH - blockH) * 0.5f;

    bool ok = true;
    // The bound is <= so that an empty line after a final newline is visited too, as lineCount
    // counts it: "a\n" gives "a" and then an empty line at start = 2. After the last line start is
    // size + 1 and the loop ends.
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
                // Set before every copy, because labels with the same text, size and colour share
                // the texture and may differ in alpha.
                SDL_SetTextureAlphaMod(tt->texture.get(), cmd.color.a);
                if (SDL_RenderCopyF(target_, tt->texture.get(), nullptr, &dst) != 0) {
                    Fail(std::string("SDL_RenderCopyF failed: ") + SDL_GetError());
                    ok = false;
                }
            }
        }
        // Outside the test above, so an empty line or one that failed still takes up its height.
        y += lineSkip;
    }
    return ok;
}

bool SdlRenderer::ArtPixels(const RectF& box, SDL_Rect* px) const {
    if (!UsableRect(box)) return false;
    const Vec2 a = letterbox_.CanvasToScreen({box.x, box.y});
    // The size is rounded on its own, so a piece sliding by a fraction of a pixel keeps
    // one raster size instead of flipping between two.
    const float scale = letterbox_.Scale();
    // A width of 20.3 pixels stays 20 wherever the box is. Rounding both edges would give 21 at x
    // = 10.4 (10 to 31) and 20 at x = 10.6 (11 to 31), and each flip would need another raster.
    const int x0 = RoundSat(a.x), y0 = RoundSat(a.y), w = RoundSat(box.w * scale), h = RoundSat(box.h * scale);
    // Boxes that round to nothing or exceed 8192 pixels are refused, and DrawArt then skips the
    // picture without an error.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    *px = SDL_Rect{x0, y0, w, h};
    return true;
}

namespace {
bool FullyOpaque(SDL_Surface* surf) {
    // Without an alpha channel no pixel can be see-through. A false from the checks below is the
    // cautious answer: the picture is then blended, which looks the same and only takes longer.
    if (!surf->format->Amask) return true;
    if (surf->format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(surf) && SDL_LockSurface(surf) != 0) return false;
    const Uint32 amask = surf->format->Amask;
    bool opaque = true;
    for (int y = 0; opaque && y < surf->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surf->pixels) + static_cast<std::ptrdiff_t>(y) * surf->pitch;
        for (int x = 0; x < surf->w; ++x) {
            Uint32 p;
            std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof p);
            if ((p & amask) != amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    return opaque;
}
}  // namespace

bool SdlRenderer::DrawArt(const DrawCmd& cmd) {
    SDL_Rect px;
    if (cmd.text.empty() || !ArtPixels(cmd.rect, &px)) return true;
    // A zoomed picture is the one made for its unzoomed box, drawn scaled.
    const float zoom = Finite(cmd.rasterScale) && cmd.rasterScale > 0 ? cmd.rasterScale : 1.0f;
    SDL_Rect rasterPx = px;
    // With a box of 200 pixels and a zoom of 2 the raster is made for 100 and stretched when
    // drawn. The cache key uses the raster's size, so the picture is not made again at each step
    // of a zoom.
    if (zoom != 1.0f && !ArtPixels({cmd.rect.x, cmd.rect.y, cmd.rect.w / zoom, cmd.rect.h / zoom}, &rasterPx))
        return true;
    if (!Flush()) return false;
    ArtKey& key = artKey_;
    key.name = cmd.text;
    key.width = rasterPx.w;
    key.height = rasterPx.h;
    TextTexture* art = artCache_.Find(key);
    if (!art) {
        // Made once per size; a missing or broken file is remembered too, so it is reported once.
        ++artRasters_;
        TextTexture tt;
        std::string why;
        const SurfacePtr surf = RasterizeSvg(artFolder_ + "/" + key.name + ".svg", rasterPx.w, rasterPx.h, &why);
        if (!surf) {
            Fail("art: " + why);
        } else {
            tt.width = surf->w;
            tt.height = surf->h;
            tt.opaque = FullyOpaque(surf.get());
            tt.texture.reset(SDL_CreateTextureFromSurface(target_, surf.get()));
            if (!tt.texture) {
                Fail(std::string("SDL_CreateTextureFromSurface failed: ") + SDL_GetError());
            } else {
                SDL_SetTextureBlendMode(tt.texture.get(), SDL_BLENDMODE_BLEND);
                // Turned pieces are resampled: smooth edges rather than stair steps.
                SDL_SetTextureScaleMode(tt.texture.get(), SDL_ScaleModeLinear);
            }
        }
        art = &artCache_.Put(key, std::move(tt));
    }
    // A picture that could not be made has an entry without a texture, so each command that uses
    // it makes the frame report failure, without reading the file again.
    if (!art->texture) return false;
    // The picture keeps its proportions: centred in the box.
    const SDL_Rect dst{px.x + (px.w - art->width) / 2, px.y + (px.h - art->height) / 2, art->width, art->height};
    // The command's colour tints the picture; white leaves it as it is. Tint and alpha are set on
    // every draw because all uses of one size share the texture.
    SDL_SetTextureColorMod(art->texture.get(), cmd.color.r, cmd.color.g, cmd.color.b);
    SDL_SetTextureAlphaMod(art->texture.get(), cmd.color.a);
    SDL_FRect zdst{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                   static_cast<float>(dst.h)};
    if (zoom != 1.0f) {
        const float w = static_cast<float>(art->width) * zoom, h = static_cast<float>(art->height) * zoom;
        // Centred in the box after scaling: a raster 90 wide at zoom 2 is 180, so in a box 200
        // wide it starts 10 pixels in.
        zdst = {static_cast<float>(px.x) + (static_cast<float>(px.w) - w) / 2,
                static_cast<float>(px.y) + (static_cast<float>(px.h) - h) / 2, w, h};
    }
    if (cmd.angle != 0 && Finite(cmd.angle)) {
        const Vec2 pivot = letterbox_.CanvasToScreen(cmd.pivot);
        if (!Finite(pivot.x) || !Finite(pivot.y)) return true;
        const SDL_FRect fdst = zdst;
        // SDL wants the centre of rotation relative to the target rect, not to the output: with
        // the rect at x = 100 and the pivot at 150 it is 50. The pivot may lie outside the
        // picture.
        const SDL_FPoint center{pivot.x - fdst.x, pivot.y - fdst.y};
        if (SDL_RenderCopyExF(target_, art->texture.get(), nullptr, &fdst, cmd.angle, &center, SDL_FLIP_NONE) != 0) {
            Fail(std::string("SDL_RenderCopyExF failed: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    // A picture with no see-through pixel, drawn unturned and not faded, is copied without
    // blending: for a software renderer a stretched blended copy of a room-sized picture
    // takes ten times as long as a plain one.
    // Stretched while the view zooms, it is sampled nearest, another four times cheaper; the
    // zoom settles within a couple of seconds and the picture is sharp again.
    const bool plainCopy = art->opaque && cmd.color.a == 255;
    if (plainCopy) {
        SDL_SetTextureBlendMode(art->texture.get(), SDL_BLENDMODE_NONE);
        if (zoom != 1.0f) SDL_SetTextureScaleMode(art->texture.get(), SDL_ScaleModeNearest);
    }
    // Puts the modes back on each return below, the failed ones included. The cached texture is
    // shared, and the next command may draw it turned or faded, which needs blending and smooth
    // sampling. With a null pointer nothing was changed and nothing is restored.
    struct RestoreModes {
        SDL_Texture* t;
        ~RestoreModes() {
            if (!t) return;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    } restore{plainCopy ? art->texture.get() : nullptr};
    if (zoom != 1.0f) {
        if (SDL_RenderCopyF(target_, art->texture.get(), nullptr, &zdst) != 0) {
            Fail(std::string("SDL_RenderCopyF failed: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    // Unzoomed, the target has the raster's own size at whole pixels, so nothing is resampled.
    if (SDL_RenderCopy(target_, art->texture.get(), nullptr, &dst) != 0) {
        Fail(std::string("SDL_RenderCopy failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Finds the canvas area that a text command's glyphs fill, for ScreenBox. It must repeat
// DrawText's layout step for step; if one changes alone, repainted areas cut text off. Text that
// draws nothing gives an empty extent at the middle of its box and true; false means that the font
// or the measuring failed.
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
    // DrawText starts the outlined copy this far up and left of the glyphs, so the extent grows by
    // it on each side.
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
            // Here x and y count output pixels from the corner of the box. At scale 2, a rect at x
            // = 100 with width 200 is 400 pixels wide; a centred line of 100 starts at 150, so the
            // extent begins at 100 + 150 / 2 = 175 and is 50 wide.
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
