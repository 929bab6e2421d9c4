#pragma once

#include "engine/content/GlyphRun.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>

namespace engine {

/// Text drawn from a character map: an image cut into equal cells, left to right then top to bottom,
/// the first cell showing `startCharMap` and each next cell the next character code.
class LabelAtlas : public Node {
public:
    /// Null when the image is missing (recorded as a missing "image") or the cell size is not positive.
    static LabelAtlas* create(std::string_view text, std::string_view charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);

    /// Characters outside the map leave a blank cell.
    void setString(std::string_view text);
    const std::string& getString() const { return _text; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LabelAtlas() = default;
    bool initWithMap(std::string_view text, std::string_view charMapFile, int itemWidth, int itemHeight,
                     int startCharMap);

private:
    std::string _text;
    GlyphRun _glyphs;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
};

} // namespace engine
