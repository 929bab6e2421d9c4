#pragma once

#include "Paint.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace artgen {

using Draw = std::function<void(Paint&)>;
/// Draws frame `index` (1-based) of `count`.
using DrawStep = std::function<void(Paint&, int index, int count)>;

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    Draw draw;
};

/// Frames packed into one texture, listed in a plist sprite sheet.
struct Sheet {
    std::string plist; ///< package path of the plist; the texture sits beside it with ".png"
    std::vector<Picture> frames;
};

/// An image cut into equal cells, one per character code from `first`; `shown` is what each cell draws.
struct CharMap {
    std::string path;
    int glyphWidth = 0;
    int glyphHeight = 0;
    char first = '0';
    std::string shown;
    Color color;
};

/// A text ".fnt" bitmap font with one page image beside it.
struct BitmapFontArt {
    std::string fnt;
    std::string chars;
    int size = 0;
    Color color;
};

/// A text file of the package written as it stands (a layout the game reads beside the art).
struct Document {
    std::string path;
    std::string text;
};

/// Every asset by name, filled by the art modules and written out by the writers.
class Registry {
public:
    /// A picture the game loads as a file; ".jpg" names are written as JPEG.
    void file(std::string path, int width, int height, Draw draw);
    void frame(const std::string& sheet, std::string name, int width, int height, Draw draw);
    /// Frames prefix1.png .. prefix<count>.png.
    void sequence(const std::string& sheet, const std::string& prefix, int count, int width, int height, DrawStep step);
    void charMap(CharMap map) { _charMaps.push_back(std::move(map)); }
    void bitmapFont(BitmapFontArt font) { _fonts.push_back(std::move(font)); }
    void document(std::string path, std::string text) { _documents.push_back({std::move(path), std::move(text)}); }

    const std::vector<Picture>& files() const { return _files; }
    const std::map<std::string, Sheet>& sheets() const { return _sheets; }
    const std::vector<CharMap>& charMaps() const { return _charMaps; }
    const std::vector<BitmapFontArt>& fonts() const { return _fonts; }
    const std::vector<Document>& documents() const { return _documents; }

private:
    std::vector<Picture> _files;
    std::map<std::string, Sheet> _sheets;
    std::vector<CharMap> _charMaps;
    std::vector<BitmapFontArt> _fonts;
    std::vector<Document> _documents;
};

/// Where the art modules put their frames; the names are the ones the game loads at start.
namespace sheets {
inline const std::string explosions = "res/effect_die_xpl.plist";
inline const std::string shots = "res/guns1.plist";
inline const std::string fortEffects = "res/fort_2.plist";
inline const std::string towers = "res/towers1.plist";
inline const std::string enemies = "res/enemys1.plist";
inline const std::string battle = "fight/fight1.plist";
inline const std::string skills = "fight/fight2.plist";
inline const std::string slowDown = "fight/slowDown.plist";
inline const std::string menu = "main/main1.plist";
inline const std::string menuBar = "main/main2.plist";
inline const std::string texts = "pop/poptext1.plist";
inline const std::string windows = "pop/popwin1.plist";
inline const std::string banners = "pop/kaisi.plist";
inline const std::string upgrade = "strengthen/strengpng1.plist";
inline const std::string upgradeIcons = "strengthen/uncomp1.plist";
inline const std::string missiles = "guns.plist";
} // namespace sheets

/// Data the art depends on (kill targets of the achievements), read from the game's tables.
struct ArtInputs {
    std::vector<int> killTargets;
};

/// A whole fort (base and barrel) of a type and level, centred and fitted in the picture: icons.
void drawFortIcon(Paint& p, int type, int level);
/// The symbol of prop 1 .. 4 on its HUD button, scaled to the picture's width (80 is the button's).
void drawPropSymbol(Paint& p, int prop);

void addBoardArt(Registry& r);
void addEnemyArt(Registry& r);
void addFortArt(Registry& r);
void addShotArt(Registry& r);
void addHudArt(Registry& r);
void addScreenArt(Registry& r, const ArtInputs& inputs);
void addWindowArt(Registry& r);
void addMenuArt(Registry& r);
void addFontArt(Registry& r);

} // namespace artgen
