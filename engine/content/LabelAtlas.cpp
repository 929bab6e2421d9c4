/*
 * Lays out text on a fixed grid, one cell per byte, by turning each byte into a cell of the map
 * image. setString rebuilds the glyph run and the content size, and draw passes the run on with
 * the node's displayed colour and opacity.
 */
#include "engine/content/LabelAtlas.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/content/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(std::string_view text, std::string_view charMapFile, int itemWidth, int itemHeight,
                               int startCharMap)
{
    auto* label = new LabelAtlas();
    return finishCreate(label, label->initWithMap(text, charMapFile, itemWidth, itemHeight, startCharMap));
}

bool LabelAtlas::initWithMap(std::string_view text, std::string_view charMapFile, int itemWidth, int itemHeight,
                             int startCharMap)
{
    if (itemWidth <= 0 || itemHeight <= 0) {
        // A string_view need not end in a null, so its length is passed along.
        log("LabelAtlas: cell size %d x %d of \"%.*s\" is not usable", itemWidth, itemHeight, int(charMapFile.size()),
            charMapFile.data());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture || !init())
        return false;
    _glyphs.setTexture(texture);
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startCharMap;
    // Must come last: setString reads the texture and divides by the cell size set above.
    setString(text);
    return true;
}

void LabelAtlas::setString(std::string_view text)
{
    _text = text;
    _glyphs.clear();
    const Texture2D* texture = _glyphs.getTexture();
    const int columns = texture->getPixelsWide() / _itemWidth;
    const int cells = columns * (texture->getPixelsHigh() / _itemHeight);
    for (std::size_t i = 0; i < _text.size(); ++i) {
        // With _startChar 48 and 4 columns, byte 55 is cell 7, cut from column 3 of row 1. The
        // unsigned cast keeps bytes above 127 from turning negative.
        int cell = int(static_cast<unsigned char>(_text[i])) - _startChar;
        // A skipped byte still uses up its place, since x comes from `i`. An image narrower than
        // one cell has 0 cells, so this also keeps the modulo below from dividing by zero.
        if (cell < 0 || cell >= cells)
            continue;
        PixelRect texels{(cell % columns) * _itemWidth, (cell / columns) * _itemHeight, _itemWidth, _itemHeight};
        _glyphs.add(texels, {float(i) * float(_itemWidth), 0});
    }
    setContentSize({float(_text.size()) * float(_itemWidth), float(_itemHeight)});
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform)
{
    _glyphs.draw(renderer, transform, getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
