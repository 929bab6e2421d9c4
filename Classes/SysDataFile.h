#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <string>
#include <string_view>
#include <vector>

/// One static-data plist, read whole. A missing file or key is a fatal data error: the loader names
/// what is missing in the log, then raises the engine assertion with the table's own message.
class SysDataFile {
public:
    /// Reads `path` through the engine's file utilities; asserts with `missingMessage` when it is absent.
    SysDataFile(std::string path, const char* missingMessage);

    int getInt(std::string_view key) const;
    /// The values of `prefix` + "1" .. `prefix` + count, in order.
    std::vector<int> getIntList(std::string_view prefix, int count) const;

private:
    std::string _path;
    const char* _missingMessage;
    engine::ValueMap _values;
};

/// Hands a finished record to the autorelease pool. Records are built inside a RefPtr so that a data
/// assertion thrown half-way (tests) leaks nothing.
template <class T>
T* autoreleased(const engine::RefPtr<T>& record)
{
    record->retain();
    record->autorelease();
    return record.get();
}
