#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

/// What a test's assertion handler throws, so a test can expect a fatal data error.
struct AssertionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using AssertHandler = std::function<void(const std::string& message)>;

/// Reports a fatal error: logs "Assert failed: <message>", calls the handler, and aborts if it returns.
[[noreturn]] void assertFailed(const char* message, const char* file, int line);
/// Replaces the handler; returns the previous one. An empty handler means log and abort.
AssertHandler setAssertHandler(AssertHandler handler);

#if defined(__cpp_exceptions)
/// Installs a handler that throws AssertionError while alive (for tests). Builds without exceptions
/// (the phone's) have no use for it.
class ThrowingAsserts {
public:
    ThrowingAsserts();
    ~ThrowingAsserts();
    ThrowingAsserts(const ThrowingAsserts&) = delete;
    ThrowingAsserts& operator=(const ThrowingAsserts&) = delete;

private:
    AssertHandler _previous;
};
#endif

} // namespace engine

#define ENGINE_ASSERT(cond, message)                                                                         \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::engine::assertFailed(message, __FILE__, __LINE__);                                             \
    } while (0)
