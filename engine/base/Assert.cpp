/*
 * Handles failed assertions through one process-wide handler. The message is logged first, so it
 * survives a handler that throws, and the abort afterwards keeps the promise not to return.
 */
#include "engine/base/Assert.h"

#include "engine/base/Log.h"

#include <cstdlib>

namespace engine {

namespace {
AssertHandler currentHandler;
}

void assertFailed(const char* message, const char* file, int line)
{
    log("Assert failed: %s (%s:%d)", message, file, line);
    if (currentHandler)
        currentHandler(message);
    std::abort();
}

AssertHandler setAssertHandler(AssertHandler handler)
{
    AssertHandler previous = std::move(currentHandler);
    currentHandler = std::move(handler);
    return previous;
}

#if defined(__cpp_exceptions)
ThrowingAsserts::ThrowingAsserts()
{
    // The throw leaves assertFailed before it reaches the abort.
    _previous = setAssertHandler([](const std::string& message) { throw AssertionError(message); });
}

ThrowingAsserts::~ThrowingAsserts() { setAssertHandler(std::move(_previous)); }
#endif

} // namespace engine
