#pragma once

#include "engine/base/RefPtr.h"
#include "engine/content/BitmapFont.h"
#include "engine/content/GlyphRun.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Text drawn with a bitmap font; lines break at '\n' and are aligned within the widest line.
class LabelBMFont : public Node {
public:
    /// Null when the font is missing or unreadable.
    static LabelBMFont* create(std::string_view text, std::string_view fntFile,
                               TextHAlignment alignment = TextHAlignment::Left);

    /// Characters the font lacks are left out.
    void setString(std::string_view text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LabelBMFont() = default;
    bool initWithFont(std::string_view text, std::string_view fntFile, TextHAlignment alignment);

private:
    void layout();

    RefPtr<BitmapFont> _font;
    std::string _text;
    TextHAlignment _alignment = TextHAlignment::Left;
    std::vector<GlyphRun> _pages;
};

} // namespace engine
