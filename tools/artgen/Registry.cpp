/*
 * Collects named drawing callbacks in the order they are added; nothing is painted here, and
 * pictures meant for a sprite sheet are grouped under that sheet's path.
 */
#include "Registry.h"

namespace artgen {

void Registry::file(std::string path, int width, int height, Draw draw)
{
    _files.push_back({std::move(path), width, height, std::move(draw)});
}

void Registry::frame(const std::string& sheet, std::string name, int width, int height, Draw draw)
{
    // The lookup creates the sheet on first use, so sheets need no declaring.
    Sheet& s = _sheets[sheet];
    s.plist = sheet;
    s.frames.push_back({std::move(name), width, height, std::move(draw)});
}

void Registry::sequence(
    const std::string& sheet, const std::string& prefix, int count, int width, int height, DrawStep step)
{
    for (int i = 1; i <= count; ++i)
        frame(sheet, prefix + std::to_string(i) + ".png", width, height,
              [step, i, count](Paint& p) { step(p, i, count); });
}

} // namespace artgen
