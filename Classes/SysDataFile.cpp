/*
 * Loads a whole plist into memory in the constructor, so later lookups read only that map;
 * getIntList() goes through getInt() and so asserts on a missing number in the same way.
 */
#include "SysDataFile.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

SysDataFile::SysDataFile(std::string path, const char* missingMessage)
    : _path(std::move(path)), _missingMessage(missingMessage)
{
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(_path)) {
        // The assertion text is shared by a whole table, so the log line is what names the file.
        engine::log("Sys: missing data file %s", _path.c_str());
        ENGINE_ASSERT(false, _missingMessage);
    }
    _values = files->getValueMapFromFile(_path);
}

int SysDataFile::getInt(std::string_view key) const
{
    const engine::Value& value = engine::valueAt(_values, key);
    if (value.isNull()) {
        // A string_view need not end in a null character, so its length is passed along.
        engine::log("Sys: %s has no key \"%.*s\"", _path.c_str(), static_cast<int>(key.size()), key.data());
        ENGINE_ASSERT(false, _missingMessage);
    }
    return value.asInt();
}

std::vector<int> SysDataFile::getIntList(std::string_view prefix, int count) const
{
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        values.push_back(getInt(std::string(prefix) + std::to_string(i)));
    return values;
}
