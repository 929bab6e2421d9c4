/*
 * Reads the text .fnt layout line by line into glyph, kerning and page tables, then loads the page
 * images through TextureCache. getOrLoad keeps finished fonts in one map keyed by file name and
 * passes a new file's text to createWithText, which stores nothing in that map itself. Damaged
 * glyph and kerning lines are dropped one by one, while an unusable common line or a missing page
 * rejects the whole font.
 */
#include "engine/content/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <charconv>
#include <climits>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// The map is built on the first call, so code that runs during static initialisation can already
// use it.
std::map<std::string, RefPtr<BitmapFont>, std::less<>>& fontCache()
{
    static std::map<std::string, RefPtr<BitmapFont>, std::less<>> cache;
    return cache;
}

const ProcessStatic fontCacheRestore("BitmapFont cache", [] { fontCache().clear(); });

/// The key=value pairs of one line; values may be quoted.
std::map<std::string, std::string, std::less<>> readPairs(std::string_view line)
{
    std::map<std::string, std::string, std::less<>> pairs;
    std::size_t i = 0;
    // For example, id=65 file="a b.png" gives id the value 65 and file the value a b.png. A quoted
    // value may hold spaces, and one without a closing quote runs to the end of the line. Trailing
    // text without '=' is ignored.
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t eq = line.find('=', i);
        if (eq == std::string_view::npos)
            break;
        std::string key(line.substr(i, eq - i));
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            close = close == std::string_view::npos ? line.size() : close;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t end = line.find(' ', i);
            end = end == std::string_view::npos ? line.size() : end;
            value = line.substr(i, end - i);
            i = end;
        }
        pairs[key] = value;
    }
    return pairs;
}

// Clears `ok` when the key is absent or its value does not start with a number that fits int, and
// never sets it, so one flag can cover several lookups. A failed lookup yields 0.
int intOf(const std::map<std::string, std::string, std::less<>>& pairs, std::string_view key, bool& ok)
{
    auto it = pairs.find(key);
    int value = 0;
    if (it == pairs.end() ||
        std::from_chars(it->second.data(), it->second.data() + it->second.size(), value).ec != std::errc())
        ok = false;
    return value;
}

/// A glyph whose far edges lie beyond int is damaged: no page is that big, and drawing it would
/// overflow.
bool edgesFitInt(const PixelRect& r)
{
    auto fits = [](long long edge) { return edge >= INT_MIN && edge <= INT_MAX; };
    return fits((long long)r.x + r.width) && fits((long long)r.y + r.height);
}

// Keeps the trailing slash, so "fonts/a.fnt" gives "fonts/" and a page name can be appended
// directly; a bare file name gives an empty string.
std::string directoryOf(std::string_view path)
{
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace

BitmapFont* BitmapFont::getOrLoad(std::string_view fntFile)
{
    std::string key(fntFile);
    if (auto it = fontCache().find(key); it != fontCache().end())
        return it->second.get();
    std::string text = FileUtils::getInstance()->getStringFromFile(fntFile);
    // Empty text counts as not found. Failures are not cached, so a later call reads the file
    // again.
    if (text.empty()) {
        if (MissingAssets::record("font", fntFile))
            log("BitmapFont: font \"%s\" not found", key.c_str());
        return nullptr;
    }
    BitmapFont* font = createWithText(text, fntFile);
    if (font)
        fontCache().emplace(key, font);
    return font;
}

BitmapFont* BitmapFont::createWithText(std::string_view text, std::string_view fntFile)
{
    auto* font = new BitmapFont();
    // Autoreleased before parsing, so the early null returns below need no delete.
    font->autorelease();
    std::istringstream lines{std::string(text)};
    std::string line;
    std::map<int, std::string> pageFiles;
    bool sawCommon = false;
    while (std::getline(lines, line)) {
        // With CRLF line ends getline leaves a '\r', which would otherwise become part of an
        // unquoted last value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string_view view(line);
        std::size_t space = view.find(' ');
        std::string_view tag = view.substr(0, space);
        auto pairs = readPairs(space == std::string_view::npos ? std::string_view() : view.substr(space + 1));
        bool ok = true;
        if (tag == "common") {
            font->_lineHeight = intOf(pairs, "lineHeight", ok);
            font->_base = intOf(pairs, "base", ok);
            sawCommon = ok;
        } else if (tag == "page") {
            int id = intOf(pairs, "id", ok);
            if (ok && id >= 0 && id < 16 && pairs.count("file"))
                pageFiles[id] = pairs["file"];
        } else if (tag == "char") {
            Glyph g;
            int id = intOf(pairs, "id", ok);
            g.texels = {
                intOf(pairs, "x", ok), intOf(pairs, "y", ok), intOf(pairs, "width", ok), intOf(pairs, "height", ok)};
            g.xOffset = intOf(pairs, "xoffset", ok);
            g.yOffset = intOf(pairs, "yoffset", ok);
            g.xAdvance = intOf(pairs, "xadvance", ok);
            // The page has its own flag, so a char line without a page is kept and falls to page
            // 0.
            bool pageOk = true;
            g.page = intOf(pairs, "page", pageOk);
            if (ok && id >= 0 && edgesFitInt(g.texels))
                font->_glyphs[char32_t(id)] = g;
        } else if (tag == "kerning") {
            int first = intOf(pairs, "first", ok), second = intOf(pairs, "second", ok),
                amount = intOf(pairs, "amount", ok);
            if (ok)
                font->_kernings[{char32_t(first), char32_t(second)}] = amount;
        }
    }
    std::string name(fntFile);
    if (!sawCommon || font->_lineHeight <= 0 || pageFiles.empty()) {
        log("BitmapFont: \"%s\" is not a text .fnt font", name.c_str());
        return nullptr;
    }
    // Ids must run from 0 without gaps: with pages 0 and 2 the count is 2, page 1 is looked up,
    // and the font is rejected.
    for (int page = 0; page < int(pageFiles.size()); ++page) {
        auto it = pageFiles.find(page);
        Texture2D* texture =
            it == pageFiles.end() ? nullptr : TextureCache::getInstance()->addImage(directoryOf(fntFile) + it->second);
        if (!texture) {
            log("BitmapFont: page %d of \"%s\" is missing", page, name.c_str());
            return nullptr;
        }
        font->_pages.pushBack(texture);
    }
    return font;
}

const BitmapFont::Glyph* BitmapFont::findGlyph(char32_t code) const
{
    auto it = _glyphs.find(code);
    // Char lines are stored without checking their page against the loaded ones, so the check is
    // made here. A glyph that is returned has a page index within getPageCount().
    if (it == _glyphs.end() || it->second.page < 0 || std::size_t(it->second.page) >= _pages.size())
        return nullptr;
    return &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const
{
    auto it = _kernings.find({first, second});
    return it == _kernings.end() ? 0 : it->second;
}

Texture2D* BitmapFont::getPage(int page) const
{
    return page >= 0 && std::size_t(page) < _pages.size() ? _pages.at(std::size_t(page)) : nullptr;
}

} // namespace engine
