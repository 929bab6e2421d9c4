#pragma once

#include "engine/base/Map.h"
#include "engine/base/Value.h"
#include "engine/content/SpriteFrame.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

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

    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFrames();

private:
    bool loadSheet(std::string_view plist, Texture2D* texture, std::string_view textureFile);

    Map<std::string, SpriteFrame*> _frames;
    std::set<std::string, std::less<>> _loadedSheets;
};

} // namespace engine
