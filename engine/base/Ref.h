#pragma once

#include <cstddef>

namespace engine {

/// Intrusive reference count shared by every engine object. A new object starts with a count of 1.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; the object deletes itself when the count reaches 0.
    void release();
    /// Hands one reference to the current autorelease pool, which releases it when drained.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    /// Number of engine objects alive right now; tests use it to prove nothing leaked.
    static std::size_t liveCount();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned _referenceCount = 1;
};

} // namespace engine
