/*
 * Counts the references of each object and the number of live objects in the process. Only the
 * live total is atomic; an object's own count is a plain integer, so its retain and release calls
 * must not run on two threads at once.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::size_t> liveRefs{0};
}

Ref::Ref() { ++liveRefs; }

Ref::~Ref() { --liveRefs; }

void Ref::retain()
{
    ENGINE_ASSERT(_referenceCount > 0, "retain of a released object");
    ++_referenceCount;
}

void Ref::release()
{
    ENGINE_ASSERT(_referenceCount > 0, "release of a released object");
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

std::size_t Ref::liveCount() { return liveRefs.load(); }

} // namespace engine
