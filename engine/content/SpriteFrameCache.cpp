/*
 * Reads sprite sheets into named frames and hands the frames out singly or as numbered sequences.
 * The file overloads meet in loadSheet(), which finds the texture and passes the parsed sheet to
 * addSpriteFramesWithDictionary(). There each entry is read according to the sheet's format,
 * checked against the texture and stored. Sequences are cached as well, so each change to the
 * stored frames must also clear them.
 */
#include "engine/content/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

ProcessSlot<SpriteFrameCache> instanceSlot("SpriteFrameCache");

/// Pulls exactly `count` numbers out of forms like "{{1,2},{3,4}}" or "{5,6}".
bool readNumbers(const Value& value, float* out, int count)
{
    if (value.getType() != Value::Type::String)
        return false;
    std::string text = value.asString();
    const char* p = text.c_str();
    int found = 0;
    while (*p) {
        // Braces, commas and spaces are all just separators, so the nesting is not checked:
        // "{{1,2},{3,4}}" reads as 1, 2, 3, 4.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float number = std::strtof(p, &end);
        // Testing the count before storing keeps a surplus number from being written past the end
        // of `out`. Text that is no number, infinity and NaN also fail.
        if (end == p || found == count || !std::isfinite(number))
            return false;
        out[found++] = number;
        p = end;
    }
    // Too few numbers fail as well, and `out` may then be partly filled, so callers use it only on
    // success.
    return found == count;
}

std::optional<Rect> readRect(const Value& value)
{
    float n[4];
    if (!readNumbers(value, n, 4) || n[2] < 0 || n[3] < 0)
        return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Vec2> readPoint(const Value& value)
{
    float n[2];
    if (!readNumbers(value, n, 2))
        return std::nullopt;
    return Vec2(n[0], n[1]);
}

std::optional<Size> readSize(const Value& value)
{
    float n[2];
    if (!readNumbers(value, n, 2) || n[0] < 0 || n[1] < 0)
        return std::nullopt;
    return Size(n[0], n[1]);
}

// The common form that the readers for all formats produce; `rect` has the upright size even when
// `rotated` is set.
struct FrameFields {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

std::optional<FrameFields> readFormat0(const ValueMap& d)
{
    FrameFields f;
    f.rect = Rect(valueAt(d, "x").asFloat(), valueAt(d, "y").asFloat(), valueAt(d, "width").asFloat(),
                  valueAt(d, "height").asFloat());
    f.offset = Vec2(valueAt(d, "offsetX").asFloat(), valueAt(d, "offsetY").asFloat());
    // The sign of the original size is dropped. If both sides are 0 the frame counts as untrimmed
    // and takes the rectangle's size.
    f.originalSize =
        Size(std::abs(valueAt(d, "originalWidth").asFloat()), std::abs(valueAt(d, "originalHeight").asFloat()));
    if (f.originalSize.width == 0 && f.originalSize.height == 0)
        f.originalSize = f.rect.size;
    // The rectangle itself is not tested for NaN or infinity here; the comparisons in
    // fitsTexture() fail on those.
    const float numbers[] = {f.offset.x, f.offset.y, f.originalSize.width, f.originalSize.height};
    if (f.rect.size.width < 0 || f.rect.size.height < 0 ||
        !std::all_of(std::begin(numbers), std::end(numbers), [](float n) { return std::isfinite(n); }))
        return std::nullopt;
    return f;
}

/// Formats 1 and 2 ("frame", "offset", "rotated", "sourceSize"), and 3 ("textureRect", ...).
std::optional<FrameFields> readKeyed(const ValueMap& d, int format)
{
    const bool v3 = format == 3;
    std::optional<Rect> rect = readRect(valueAt(d, v3 ? "textureRect" : "frame"));
    std::optional<Vec2> offset = readPoint(valueAt(d, v3 ? "spriteOffset" : "offset"));
    std::optional<Size> size = readSize(valueAt(d, v3 ? "spriteSourceSize" : "sourceSize"));
    // Only the rectangle is required. An unreadable offset becomes zero and an unreadable source
    // size becomes the rectangle's size, which means no trim.
    if (!rect)
        return std::nullopt;
    FrameFields f;
    f.rect = *rect;
    f.offset = offset.value_or(Vec2());
    f.originalSize = size.value_or(rect->size);
    f.rotated = valueAt(d, v3 ? "textureRotated" : "rotated").asBool();
    return f;
}

bool fitsTexture(const FrameFields& f, const Texture2D& texture)
{
    // A rotated frame is stored on its side, so its sides swap. An upright size of 10 x 30 at x
    // 100 needs 130 texels across when rotated, too many for a 128 wide texture, though upright it
    // would end at 110.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && f.rect.origin.x + w <= float(texture.getPixelsWide()) &&
           f.rect.origin.y + h <= float(texture.getPixelsHigh());
}

std::string directoryOf(std::string_view path)
{
    auto slash = path.rfind('/');
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and a bare name gives an empty string.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string textureNameFor(std::string_view plist, const ValueMap& sheet)
{
    const ValueMap& meta = valueAt(sheet, "metadata").asValueMap();
    // The first non-empty name wins and is taken relative to the sheet's own folder.
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
        std::string name = valueAt(meta, key).asString();
        if (!name.empty())
            return directoryOf(plist) + name;
    }
    std::string name(plist);
    auto dot = name.rfind('.');
    // The dot must lie inside the file name and not start it: "ui/menu.plist" gives "ui/menu.png",
    // while "v1.2/menu" keeps its folder and gives "v1.2/menu.png". Without a slash, npos + 1
    // wraps to 0 and the test still holds.
    if (dot != std::string::npos && dot > name.rfind('/') + 1)
        name.erase(dot);
    return name + ".png";
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    return instanceSlot.get([] { return std::make_unique<SpriteFrameCache>(); });
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist)
{
    return loadSheet(plist, nullptr, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist, Texture2D* texture)
{
    if (!texture) {
        log("SpriteFrameCache: no texture given for \"%.*s\"", int(plist.size()), plist.data());
        return false;
    }
    return loadSheet(plist, texture, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist, std::string_view textureFile)
{
    return loadSheet(plist, nullptr, textureFile);
}

bool SpriteFrameCache::loadSheet(std::string_view plist, Texture2D* texture, std::string_view textureFile)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plist)) {
        if (MissingAssets::record("sheet", plist))
            log("SpriteFrameCache: sheet \"%.*s\" not found", int(plist.size()), plist.data());
        return false;
    }
    ValueMap sheet = files->getValueMapFromFile(plist);
    // Checked before the texture is fetched, so a sheet without a frame map loads no image.
    if (valueAt(sheet, "frames").getType() != Value::Type::Map) {
        log("SpriteFrameCache: \"%.*s\" has no frames", int(plist.size()), plist.data());
        return false;
    }
    // A texture from the caller comes first, then a named texture file, then the name derived from
    // the sheet.
    if (!texture) {
        std::string name = textureFile.empty() ? textureNameFor(plist, sheet) : std::string(textureFile);
        texture = TextureCache::getInstance()->addImage(name);
        if (!texture)
            return false;
    }
    return addSpriteFramesWithDictionary(sheet, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(
    const ValueMap& sheet, Texture2D* texture, std::string_view sheetName)
{
    if (!texture)
        return false;
    const int format = valueAt(valueAt(sheet, "metadata").asValueMap(), "format").asInt();
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: \"%.*s\" has unknown format %d", int(sheetName.size()), sheetName.data(), format);
        return false;
    }
    // A bad entry is skipped without giving up the others; the call succeeds when at least one
    // frame was added.
    int added = 0;
    for (const auto& [name, value] : valueAt(sheet, "frames").asValueMap()) {
        const ValueMap& d = value.asValueMap();
        std::optional<FrameFields> f = format == 0 ? readFormat0(d) : readKeyed(d, format);
        if (!f || !fitsTexture(*f, *texture)) {
            log("SpriteFrameCache: frame \"%s\" of \"%.*s\" is damaged or outside its texture, skipped", name.c_str(),
                int(sheetName.size()), sheetName.data());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f->rect, f->rotated, f->offset, f->originalSize);
        insertFrame(name, frame);
        // Aliases share the same frame object, so a change made to the frame shows under each of
        // its names.
        if (format == 3)
            for (const Value& alias : valueAt(d, "aliases").asValueVector())
                if (!alias.asString().empty())
                    insertFrame(alias.asString(), frame);
        ++added;
    }
    _loadedSheets.insert(std::string(sheetName));
    return added > 0;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plist) const
{
    // Sheets are remembered by the exact name passed in; another spelling of the same path is not
    // found.
    return _loadedSheets.find(plist) != _loadedSheets.end();
}

void SpriteFrameCache::insertFrame(const std::string& name, SpriteFrame* frame)
{
    _frames.insert(name, frame);
    // A stored sequence may now be too short or hold a replaced frame: after adding "run4.png", a
    // cached list of run1 to run3 would be out of date.
    _sequences.clear();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string_view name)
{
    if (frame)
        insertFrame(std::string(name), frame);
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(std::string_view name) const
{
    // Silent on a miss, unlike getSpriteFrameByName(), which lets getNumberedFrames() probe for
    // the end of a sequence without recording a missing frame.
    return _frames.at(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const
{
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame && MissingAssets::record("frame", name))
        log("SpriteFrameCache: frame \"%.*s\" not found", int(name.size()), name.data());
    return frame;
}

Vector<SpriteFrame*> SpriteFrameCache::getNumberedFrames(std::string_view prefix)
{
    if (auto known = _sequences.find(prefix); known != _sequences.end())
        return known->second;
    std::string name(prefix);
    name += "1.png";
    SpriteFrame* frame = getSpriteFrameByName(name);
    // A missing first frame is recorded by the lookup above, and the empty result is not cached.
    if (!frame)
        return {};
    Vector<SpriteFrame*> frames;
    // Counts up from 1 and stops at the first gap: with run1, run2 and run4 present, the prefix
    // "run" gives two frames. Numbers have no leading zeros.
    for (int number = 2; frame; ++number) {
        frames.pushBack(frame);
        // Cuts the name back to the prefix, so that the next number does not follow the old one.
        name.resize(prefix.size());
        name += std::to_string(number);
        name += ".png";
        frame = findSpriteFrame(name);
    }
    // The caller gets its own copy of the list, which outlasts a later clearing of the cache.
    return _sequences.emplace(std::string(prefix), std::move(frames)).first->second;
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name)
{
    _frames.erase(std::string(name));
    // Cached sequences may still hold the removed frame.
    _sequences.clear();
}

void SpriteFrameCache::removeSpriteFrames()
{
    _frames.clear();
    _sequences.clear();
    // Forgetting the sheet names too makes isSpriteFramesWithFileLoaded() answer false once the
    // frames are gone.
    _loadedSheets.clear();
}

} // namespace engine
