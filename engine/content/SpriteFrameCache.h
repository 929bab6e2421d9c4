#pragma once

#include "engine/base/Map.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/content/SpriteFrame.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Named sprite frames loaded from plist sprite sheets (formats 0 to 3 of the common packer layout).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Loads the frames of a sheet; the texture is the metadata's file name next to the plist, or the
    /// plist's own name with ".png". A missing sheet is recorded as missing "sheet"; false when nothing
    /// was loaded.
    bool addSpriteFramesWithFile(std::string_view plist);
    /// The same with a texture the caller already has (for instance one loaded in the background).
    bool addSpriteFramesWithFile(std::string_view plist, Texture2D* texture);
    bool addSpriteFramesWithFile(std::string_view plist, std::string_view textureFile);
    /// Frames from an already parsed sheet.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, std::string_view sheetName);
    bool isSpriteFramesWithFileLoaded(std::string_view plist) const;

    void addSpriteFrame(SpriteFrame* frame, std::string_view name);
    /// The frame, or null, recorded as a missing "frame".
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    /// The frame or null, without recording a miss: for probing numbered sequences to their end.
    SpriteFrame* findSpriteFrame(std::string_view name) const;
    /// "<prefix>1.png", "<prefix>2.png", ... up to the first missing number. Empty when there is no
    /// first frame, which is then recorded as a missing "frame".
    Vector<SpriteFrame*> getNumberedFrames(std::string_view prefix);

    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFrames();

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    bool loadSheet(std::string_view plist, Texture2D* texture, std::string_view textureFile);
    void insertFrame(const std::string& name, SpriteFrame* frame);

    Map<std::string, SpriteFrame*> _frames;
    std::set<std::string, std::less<>> _loadedSheets;
    // Effects ask for the same sequences at every hit; kept until any frame is added or removed.
    std::unordered_map<std::string, Vector<SpriteFrame*>, NameHash, std::equal_to<>> _sequences;
};

} // namespace engine
