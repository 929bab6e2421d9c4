/*
 * Lays out text with a shared bitmap font, keeping one GlyphRun per font page because a run draws
 * from a single texture. Changing the text or the alignment runs layout again, which rebuilds the
 * runs and the content size; draw then only replays them.
 */
#include "engine/content/LabelBMFont.h"

#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

LabelBMFont* LabelBMFont::create(std::string_view text, std::string_view fntFile, TextHAlignment alignment)
{
    auto* label = new LabelBMFont();
    return finishCreate(label, label->initWithFont(text, fntFile, alignment));
}

bool LabelBMFont::initWithFont(std::string_view text, std::string_view fntFile, TextHAlignment alignment)
{
    _font = BitmapFont::getOrLoad(fntFile);
    if (!_font || !init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    // One run per font page, in the same order, so a glyph's page number indexes _pages directly.
    // This has to precede setString, whose layout fills the runs.
    _pages.resize(_font->getPageCount());
    for (std::size_t i = 0; i < _pages.size(); ++i)
        _pages[i].setTexture(_font->getPage(int(i)));
    _alignment = alignment;
    setString(text);
    return true;
}

void LabelBMFont::setString(std::string_view text)
{
    _text = text;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment)
{
    _alignment = alignment;
    layout();
}

// Works in two passes: glyphs are first placed from x 0 on each line, then each line is shifted
// once the widest one is known.
void LabelBMFont::layout()
{
    struct Line {
        float width = 0;
        std::vector<std::size_t> firstOnPage;  // where this line's glyphs start on each page
    };
    for (GlyphRun& page : _pages)
        page.clear();
    std::vector<Line> lines(1);
    auto startLine = [&](Line& line) {
        for (const GlyphRun& page : _pages)
            line.firstOnPage.push_back(page.size());
    };
    startLine(lines.back());
    const float lineHeight = float(_font->getLineHeight());
    std::vector<char32_t> codes = decodeUtf8(_text);
    // Lines are counted ahead because y runs up and the first line sits at the full height. With
    // line height 20 and two lines the height is 40, and the line tops are at 40 and 20.
    std::size_t lineCount = 1 + std::size_t(std::count(codes.begin(), codes.end(), U'\n'));
    const float height = lineHeight * float(lineCount);
    float pen = 0;
    char32_t previous = 0;
    for (char32_t code : codes) {
        if (code == U'\n') {
            lines.back().width = pen;
            lines.emplace_back();
            startLine(lines.back());
            pen = 0;
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* glyph = _font->findGlyph(code);
        // A character without a glyph leaves `previous` alone, so kerning applies between its
        // neighbours.
        if (!glyph)
            continue;
        if (previous)
            pen += float(_font->kerning(previous, code));
        float lineTop = height - lineHeight * float(lines.size() - 1);
        // A glyph with no texels, such as a space may be, draws nothing but still moves the pen.
        if (!glyph->texels.empty())
            _pages[std::size_t(glyph->page)].add(glyph->texels,
                {pen + float(glyph->xOffset), lineTop - float(glyph->yOffset) - float(glyph->texels.height)});
        pen += float(glyph->xAdvance);
        previous = code;
    }
    lines.back().width = pen;
    float width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    const float share = _alignment == TextHAlignment::Left ? 0.0f : _alignment == TextHAlignment::Center ? 0.5f : 1.0f;
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t p = 0; p < _pages.size(); ++p) {
            // A line's glyphs on a page end where the next line's begin, or at the end of the run
            // for the last line.
            std::size_t end = l + 1 < lines.size() ? lines[l + 1].firstOnPage[p] : _pages[p].size();
            _pages[p].shift(lines[l].firstOnPage[p], end, (width - lines[l].width) * share);
        }
    setContentSize({width, height});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& transform)
{
    for (const GlyphRun& page : _pages)
        page.draw(renderer, transform, getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
