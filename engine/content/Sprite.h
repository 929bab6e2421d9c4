#pragma once

#include "engine/base/RefPtr.h"
#include "engine/content/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string_view>

namespace engine {

class Texture2D;

/// A node showing one sprite frame (a texture rectangle, maybe trimmed or stored turned).
class Sprite : public Node {
public:
    /// An empty sprite that shows nothing until it gets a frame or texture.
    static Sprite* create();
    /// The whole image file; null when the image is missing (recorded as a missing "image").
    static Sprite* create(std::string_view filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame from the sprite-frame cache; null when there is no such frame (recorded as missing).
    static Sprite* createWithSpriteFrameName(std::string_view name);

    void setSpriteFrame(SpriteFrame* frame);
    /// Keeps the current frame when the name is unknown.
    void setSpriteFrame(std::string_view name);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return _frame.get() == frame; }

    /// Shows the whole texture.
    void setTexture(Texture2D* texture);
    /// Loads an image file through the texture cache; keeps the current picture when it is missing.
    void setTexture(std::string_view filename);
    Texture2D* getTexture() const { return _frame ? _frame->getTexture() : nullptr; }
    /// Shows `rect` (texels, top-left origin) of the current texture, untrimmed and upright.
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const { return _frame ? _frame->getRect() : Rect(); }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    /// Draws the part of the frame inside `visible` (node space) with the given look; progress bars
    /// show a share of their sprite this way.
    void drawFramePart(Renderer& renderer, const AffineTransform& transform, const Rect& visible, const Color3B& color,
                       std::uint8_t opacity) const;

protected:
    Sprite();
    /// For subclasses; a null frame leaves the sprite empty but usable (it can get a frame later).
    bool initWithSpriteFrame(SpriteFrame* frame);

private:
    RefPtr<SpriteFrame> _frame;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace engine
