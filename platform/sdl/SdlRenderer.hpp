#pragma once
// Draws a DrawList through any SDL_Renderer (a window's or a software one on a
// surface). This is the only drawing code; window and offscreen paths share it.
//
// Most of a frame is what the last frame drew: the room, the machine's frame, the bars and
// their labels. Two layers are kept as textures, drawn once and copied from then on: the
// bottom (bars, canvas colour and the leading commands that did not change) and the still
// frame (the bottom with every unchanged command over it, the changing ones left out). A
// frame copies the still frame, then, clipped to where the changing commands fall (the cat,
// the belt, bursts, fills), copies the bottom back and draws in order every command that
// reaches that area: the same arithmetic on the same pixels as drawing the whole list, so
// the picture is identical. Consecutive shapes go out in one geometry call.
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
    static constexpr std::size_t kArtCacheCap = 128;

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
    // The target's pixel format, so the bottom layer copies without converting.
    void SetOutputFormat(std::uint32_t sdlPixelFormat) { outputFormat_ = sdlPixelFormat; }

    // Layers on (the default) or off; off draws every command every frame, as a reference.
    void SetLayerCaching(bool on);
    struct FrameStats {
        int geometryCalls = 0;   // SDL_RenderGeometry calls
        int layersCopied = 0;    // cached layers copied to the output
        int layersBuilt = 0;     // layers drawn into a texture this frame
        std::int64_t dirtyPixels = 0;  // output area redrawn over the still frame
        int commandsDrawn = 0;   // commands rasterised this frame (inside new layers too)
    };
    const FrameStats& LastFrame() const { return stats_; }
    std::size_t LayerCount() const { return (bottom_.texture ? 1u : 0u) + (still_.texture ? 1u : 0u); }

    // Text textures are cached by (text, pixel size, rgb, bold); alpha is
    // applied when drawn so fading labels are not re-rendered.
    std::size_t TextCacheSize() const { return textCache_.Size(); }
    std::uint64_t TextRenderCount() const { return textRenders_; }
    void ClearCaches();  // text, fonts, art and layers

    // Art commands name ART/NAME.svg, ART being the game's art folder (ContentFolder); this points elsewhere.
    void SetArtFolder(std::string folder) {
        artFolder_ = std::move(folder);
        artCache_.Clear();
    }
    const std::string& ArtFolder() const { return artFolder_; }
    // Pictures are rasterised once per (name, output pixel size) and kept until the size changes.
    std::size_t ArtCacheSize() const { return artCache_.Size(); }
    std::uint64_t ArtRasterCount() const { return artRasters_; }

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
    struct ArtKey {
        std::string name;
        int width = 0, height = 0;
        bool operator==(const ArtKey&) const = default;
    };
    struct ArtKeyHash {
        std::size_t operator()(const ArtKey& k) const;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const;
    };
    struct TextTexture {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        int width = 0, height = 0;
        bool opaque = false;  // no see-through pixel: copied without blending
    };
    struct FontDeleter {
        void operator()(TTF_Font* f) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

    struct Picture {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        std::vector<std::uint64_t> members;  // hashes of the commands drawn into it, in order
        std::size_t bottomLength = 0;        // still frame: the bottom it was drawn over
    };

    bool DrawCommand(const DrawCmd& cmd);
    void ClearOutput();
    void ClipToCanvas();
    void MatchLastFrame(const std::vector<DrawCmd>& cmds);
    static std::uint64_t HashCommand(const DrawCmd& cmd);
    // True when the still frame holds for this list: its members appear in it, in order,
    // after the bottom; marks them in inStill_.
    bool StillHolds(std::size_t bottomEnd);
    bool DrawPicture(const std::vector<DrawCmd>& cmds, std::size_t bottomEnd, const Picture* bottom, bool still,
                     Picture* out);
    void DropPictures();
    static void MergeAreas(std::vector<SDL_Rect>* areas);
    // The output pixels a command can touch, a little generous; false when it draws nothing.
    bool ScreenBox(const DrawCmd& cmd, SDL_Rect* box);
    bool DrawRect(const DrawCmd& cmd);
    bool DrawEllipse(const DrawCmd& cmd);
    bool DrawPolygon(const DrawCmd& cmd);
    bool DrawLine(const DrawCmd& cmd);
    bool DrawText(const DrawCmd& cmd);
    bool DrawArt(const DrawCmd& cmd);
    // The output pixels an art box covers, rounded to whole pixels.
    bool ArtPixels(const RectF& box, SDL_Rect* px) const;
    bool Flush();  // sends the batched verts_/indices_ as triangles in one call
    void Begin(Color c);  // starts a new batch when the shape's blending differs
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color col);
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
    std::string artFolder_;
    LruCache<ArtKey, TextTexture, ArtKeyHash> artCache_;
    ArtKey artKey_;
    std::uint64_t artRasters_ = 0;
    int artW_ = -1, artH_ = -1;  // output size the cached art was made for
    std::string lastError_;
    // The batch of triangles not yet sent; reused so a frame allocates nothing.
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;

    bool batchOpaque_ = false;
    std::uint32_t outputFormat_ = SDL_PIXELFORMAT_ARGB8888;
    bool caching_ = true;
    FrameStats stats_;
    // Last frame's command hashes, this frame's, and which of this frame's match last frame's.
    std::vector<std::uint64_t> lastHashes_, hashes_;
    std::vector<char> stable_;
    std::vector<char> inStill_;
    std::vector<SDL_Rect> boxes_;  // each command's output box, where hasBox_
    std::vector<char> hasBox_;
    std::vector<SDL_Rect> dirty_;  // the areas redrawn over the still frame
    int lastW_ = -1, lastH_ = -1;
    Color lastClear_{0, 0, 0, 0};
    Picture bottom_, still_;
    bool builtLastFrame_ = false;  // a still frame that fails at once is not redrawn every frame
};

}  // namespace zt
