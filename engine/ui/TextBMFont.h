#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class LabelBMFont;
}

namespace engine::ui {

/// Text drawn with a bitmap font (a ".fnt" file and its page images); its size follows the text.
class TextBMFont : public Widget {
public:
    static TextBMFont* create(const std::string& text = {}, const std::string& fntFile = {});

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    TextBMFont();
    ~TextBMFont() override;

private:
    void rebuild();

    std::string _text;
    std::string _fntFile;
    RefPtr<LabelBMFont> _label;
};

} // namespace engine::ui
