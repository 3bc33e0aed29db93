#pragma once
// Draws a DrawList through any SDL_Renderer (a window's or a software one on a
// surface). This is the only drawing code; window and offscreen paths share it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DrawList.hpp"
#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/LruCache.hpp"

#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

namespace zt {

class SdlRenderer {
public:
    static constexpr const char* kFontRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFontBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr std::size_t kDefaultTextCacheCap = 256;

    // Does not own `target`; it must outlive this object (cached textures
    // belong to it).
    explicit SdlRenderer(SDL_Renderer* target, std::size_t textCacheCap = kDefaultTextCacheCap);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Reads the target's output size, clears it black (the bars), fills the
    // canvas area with the clear colour and draws the list in order.
    // Does not present. Returns false if SDL refused a call (see LastError);
    // the rest of the list is still drawn.
    bool Draw(const DrawList& list);

    // The letterbox in use; Draw refreshes it from the output size, and a
    // host may set it ahead of the first frame to map input.
    void SetOutputSize(int width, int height);
    const Letterbox& Transform() const { return letterbox_; }
    Vec2 CanvasToScreen(Vec2 canvas) const { return letterbox_.CanvasToScreen(canvas); }
    Vec2 ScreenToCanvas(Vec2 screen) const { return letterbox_.ScreenToCanvas(screen); }

    void SetClearColor(Color c) { clearColor_ = c; }

    // Text textures are cached by (text, pixel size, rgb, bold); alpha is
    // applied when drawn so fading labels are not re-rendered.
    std::size_t TextCacheSize() const { return textCache_.Size(); }
    std::uint64_t TextRenderCount() const { return textRenders_; }
    void ClearCaches();

    const std::string& LastError() const { return lastError_; }

    // The rectangle, in canvas pixels, that a text command's lines cover when drawn (the
    // font's full line height, the outline included), laid out exactly as Draw lays it out
    // on the current output size. False when the font cannot be opened; an empty text
    // covers nothing and measures as a zero-size rectangle at the box's centre.
    bool MeasureText(const DrawCmd& cmd, RectF* extent);

private:
    struct TextKey {
        std::string text;
        int pixelSize = 0;
        std::uint32_t rgb = 0;
        bool bold = false;
        int outline = 0;  // rim width in pixels, 0 for the text itself
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const;
    };
    struct TextTexture {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        int width = 0, height = 0;
    };
    struct FontDeleter {
        void operator()(TTF_Font* f) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

    bool DrawRect(const DrawCmd& cmd);
    bool DrawEllipse(const DrawCmd& cmd);
    bool DrawPolygon(const DrawCmd& cmd);
    bool DrawLine(const DrawCmd& cmd);
    bool DrawText(const DrawCmd& cmd);
    bool Submit();  // sends verts_/indices_ as triangles
    TTF_Font* Font(int pixelSize, bool bold, int outline = 0);
    const TextTexture* LineTexture(std::string_view line, int pixelSize, Color c, bool bold, int outline = 0);
    static int OutlineWidth(int pixelSize);
    void Fail(const std::string& what);

    SDL_Renderer* target_;
    Letterbox letterbox_;
    Color clearColor_{0, 0, 0, 255};
    bool ttfReady_ = false;
    LruCache<int, FontPtr> fonts_;  // key: (pixel size * 2 + bold) * 16 + outline
    LruCache<TextKey, TextTexture, TextKeyHash> textCache_;
    TextKey lookupKey_;
    std::uint64_t textRenders_ = 0;
    std::string lastError_;
    // Reused between commands to avoid a heap allocation per primitive.
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace zt
