/*
 * Formats log lines and passes them to one shared sink, with a mutex guarding both its use and its
 * replacement.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex sinkMutex;
LogSink currentSink;

void writeLine(std::string_view line)
{
    // The lock is held while the sink runs, so a sink must not call log or setLogSink itself.
    std::lock_guard lock(sinkMutex);
    if (currentSink)
        currentSink(line);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up its argument list, so it works on a copy and leaves
    // args for the second.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    writeLine(line);
}

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex);
    LogSink previous = std::move(currentSink);
    currentSink = std::move(sink);
    return previous;
}

LogCapture::LogCapture()
{
    // The sink points at this object, so the destructor must put the previous one back.
    _previous = setLogSink([this](std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(_previous)); }

bool LogCapture::contains(std::string_view text) const
{
    for (const std::string& line : _lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace engine
