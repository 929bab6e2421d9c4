#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/content/SpriteFrame.h"
#include "engine/ui/ImageSource.h"

#include <optional>
#include <vector>

namespace engine {
class Renderer;
}

namespace engine::ui {

/// The picture of a widget: a sprite frame (or a whole image file) drawn stretched over a rectangle,
/// either plainly or as a nine-slice whose corners keep their size, whose edges stretch one way and
/// whose centre stretches both ways. Widgets keep it out of their children so that code walking or
/// scaling a widget's children never meets it.
class ImageRenderer {
public:
    /// One piece of the picture: `source` in the frame's untrimmed space (origin bottom-left, y up),
    /// drawn onto `destination` in the widget's space.
    struct Slice {
        Rect source;
        Rect destination;
    };

    /// Resolves the image; an empty source clears it. False, with a log line naming `owner`, when the
    /// image cannot be found (the widget then draws nothing for it).
    bool load(const ImageSource& source, std::string_view owner);
    void clear();
    bool empty() const { return !_frame; }
    const ImageSource& source() const { return _source; }
    SpriteFrame* frame() const { return _frame.get(); }
    /// The picture's own (untrimmed) size; zero without one.
    Size size() const;

    /// Insets from the left, bottom, right and top edges are `x`, `y` and the rest of the picture
    /// outside `width` x `height`, as texture packers and layout tools give them.
    void setCapInsets(std::optional<Rect> insets) { _capInsets = insets; }
    const std::optional<Rect>& getCapInsets() const { return _capInsets; }
    bool isNineSlice() const { return _capInsets.has_value(); }

    /// The pieces that cover `area`; `fill` (0..1) keeps only that share of the width, from the left,
    /// or from the right when `fromRight` (loading bars): a plain picture is cut, a nine-slice is laid
    /// out over the shorter width with both its ends.
    std::vector<Slice> slices(const Rect& area, float fill = 1.0f, bool fromRight = false) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToScreen, const Rect& area, const Color3B& color,
              std::uint8_t opacity, float fill = 1.0f, bool fromRight = false) const;

private:
    ImageSource _source;
    RefPtr<SpriteFrame> _frame;
    std::optional<Rect> _capInsets;
};

} // namespace engine::ui
