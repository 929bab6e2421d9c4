/*
 * Checks reference counting by counting deaths: a probe raises a counter in its destructor, and
 * the tests compare that with the reference count as pools, containers and smart pointers take and
 * drop holds. A last test covers the assertion handler that throws.
 */
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    // Points at a counter in the test, which must outlive the probe.
    int* deaths;
};

TEST(Ref, AutoreleasedObjectDiesWhenPoolDrains)
{
    int deaths = 0;
    // Counted relative to what is already alive, as other objects may exist.
    auto baseline = engine::Ref::liveCount();
    auto* p = new Probe(&deaths);
    p->autorelease();
    EXPECT_EQ(engine::Ref::liveCount(), baseline + 1);
    // The pool drops the only reference, so `p` dangles from here.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine::Ref::liveCount(), baseline);
}

TEST(Ref, ContainersAndRefPtrRetainWhileHolding)
{
    int deaths = 0;
    {
        engine::Vector<Probe*> list;
        engine::Map<int, Probe*> byId;
        engine::RefPtr<Probe> held;
        {
            auto created = engine::adopt(new Probe(&deaths));
            list.pushBack(created);
            byId.insert(7, created);
            held = created;
            // Four holders: `created`, the list, the map and `held`. The inner block's end leaves
            // three, eraseObject two, and byId.clear() one.
            EXPECT_EQ(created->getReferenceCount(), 4u);
        }
        list.eraseObject(held);
        EXPECT_FALSE(list.contains(held));
        EXPECT_EQ(byId.at(7), held.get());
        // A key that is not there gives null and no failure.
        EXPECT_EQ(byId.at(8), nullptr);
        byId.clear();
        EXPECT_EQ(held->getReferenceCount(), 1u);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, VectorCopyRetainsEachElementAgain)
{
    int deaths = 0;
    auto a = engine::adopt(new Probe(&deaths));
    engine::Vector<Probe*> first{a.get(), a.get()};
    engine::Vector<Probe*> second = first;
    // Each slot holds its own reference even for the same object: 1 + 2 + 2 = 5. Clearing the
    // first list leaves 3, and erasing one element leaves 2.
    EXPECT_EQ(a->getReferenceCount(), 5u);
    first.clear();
    second.erase(0);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 2u);
}

TEST(Assert, ThrowingHandlerCarriesTheMessage)
{
    engine::ThrowingAsserts guard;
    try {
        ENGINE_ASSERT(false, "gun data not found");
        // Reached only if the assertion did not throw.
        FAIL() << "assertion did not fire";
    } catch (const engine::AssertionError& e) {
        EXPECT_STREQ(e.what(), "gun data not found");
    }
}

} // namespace
