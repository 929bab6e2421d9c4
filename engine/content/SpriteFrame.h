#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Texture2D.h"

namespace engine {

/// A picture inside a texture: a rectangle of texels, maybe stored turned a quarter and trimmed of
/// its transparent border, with what it takes to place it back in its untrimmed size.
class SpriteFrame : public Ref {
public:
    /// `rect` is in texels from the texture's top-left corner with the frame's upright size (a rotated
    /// frame covers rect.height x rect.width texels); `offset` moves the trimmed rectangle's centre from
    /// the centre of `originalSize`, y up. Autoreleased; null without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    /// The whole rectangle, untrimmed and upright.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffset() const { return _offset; }
    Size getOriginalSize() const { return _originalSize; }

    /// The texels the frame covers in its texture.
    Rect getTexelRect() const;
    /// Maps texel coordinates onto the trimmed rectangle's own space (origin bottom-left, y up).
    AffineTransform texelToRect() const;
    /// Where the trimmed rectangle's bottom-left corner sits within the untrimmed size.
    Vec2 getTrimOrigin() const;

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
