// The UI layer's drawing primitives: coloured and textured quads and text, in screen pixels
// (origin top-left, y down), drawn over the scene in the order added. Consecutive primitives on
// the same texture share one draw call; plain quads use the current font atlas's white patch, so
// a screen of panels and labels in one font is a single call.
//
// UiDrawSources (the UI toolkit's canvases, the overlay's labels, tests) are asked for their
// primitives every drawn frame, in ascending order. A clip rectangle (SetClip) cuts what follows
// it to that rectangle (the renderer's scissor) until it is cleared.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class TextAlign { LEFT, CENTER, RIGHT };

struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;
    Vector4 color;
};

class UiDrawList {
public:
    struct Command {
        TexturePtr texture;  // null: the renderer's white texture
        Vector2 whiteUv{0.5f};
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool clipped = false;
        Rect clip;  // screen pixels, when `clipped`
    };

    void AddQuad(const Rect& rect, const Vector4& color);
    // `uv` picks the part of the texture, 0..1 with (0, 0) at its top-left (UI coordinates count
    // down from the top; the renderer turns them to the texture's bottom-up rows).
    void AddImage(const Rect& rect, const TexturePtr& texture, const Vector4& tint = Vector4(1.0f),
                  const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    // One line, aligned horizontally in `rect` and centred vertically on it.
    void AddText(const Font& font, std::string_view utf8, const Rect& rect, float pixelSize, const Vector4& color,
                 TextAlign align = TextAlign::LEFT);
    // One line whose pen starts at `penX` on `baseline` (screen pixels), drawn at `pixelSize`.
    void AddTextLine(const Font& font, std::string_view utf8, float penX, float baseline, float pixelSize,
                     const Vector4& color);

    // Starts a batch on `texture` (null: the white texture) whose white texel is at `whiteUv`
    // (x < 0: it has none): plain quads that follow join it when it has one.
    void BeginBatch(const TexturePtr& texture, Vector2 whiteUv);

    // Primitives added from now on are cut to `clip` (screen pixels); ClearClip ends it.
    void SetClip(const Rect& clip);
    void ClearClip();

    void Clear();
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    Command& CommandFor(const TexturePtr& texture, const Vector2& whiteUv);
    void PushQuad(Command& cmd, const Vector2& p0, const Vector2& p1, const Vector2& uv0, const Vector2& uv1,
                  const Vector4& color);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    bool clipped_ = false;
    Rect clip_;
};

class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    virtual void DrawUi(UiDrawList& list) = 0;
};

// Sources are not owned and must be removed before they die; lower order draws first (below).
void AddUiSource(UiDrawSource& source, int order = 0);
void RemoveUiSource(UiDrawSource& source);

}  // namespace engine
