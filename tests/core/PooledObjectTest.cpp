/*
 * Checks that reference-counted objects from a global pool are destroyed once, that their chunks
 * are used again, and that releasing one object inside another's destructor works. Objects are
 * made through CreateInGlobalPool, which adds the release function as the last constructor
 * argument. A shared counter of destroyed links and comparisons of addresses show what the pool
 * did.
 */
#include "core/RefCounted.h"
#include "core/ReleaseWithGlobalPool.h"

#include <boost/intrusive_ptr.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

using Quilex::CreateInGlobalPool;
using Quilex::RefCountedWithRelease;

namespace {

// Atomic because links are destroyed on several threads at once. The first test expects it to
// start at zero; the later ones that read it reset it first.
std::atomic<int> destroyedLinks = 0;

// A pooled object that may hold the only reference to another one, of its own class or not.
class Link : public RefCountedWithRelease<Link>
{
public:
    // Given to CreateInGlobalPool as its second template argument, where the other classes give
    // their sizeof.
    static constexpr int cPoolSize = 48;

    Link(boost::intrusive_ptr<Link> next, ReleaseFunction release) : RefCountedWithRelease(release), next(next) {}
    ~Link() override { ++destroyedLinks; }

    boost::intrusive_ptr<Link> next;
};

class Holder : public RefCountedWithRelease<Holder>
{
public:
    Holder(boost::intrusive_ptr<Link> link, ReleaseFunction release) : RefCountedWithRelease(release), link(link) {}

    boost::intrusive_ptr<Link> link;
};

class ThrowsOnBuild : public RefCountedWithRelease<ThrowsOnBuild>
{
public:
    ThrowsOnBuild(bool fail, ReleaseFunction release) : RefCountedWithRelease(release)
    {
        if (fail)
            throw std::runtime_error("refused");
    }
};

boost::intrusive_ptr<Link> MakeLink(boost::intrusive_ptr<Link> next = nullptr)
{
    return CreateInGlobalPool<Link, Link::cPoolSize>(std::move(next));
}

} // namespace

// The count belongs to one object, so a copied count would not match the references to the copy.
static_assert(!std::is_copy_constructible_v<Link>);
static_assert(std::has_virtual_destructor_v<Quilex::RefCountedBase>);

TEST(PooledObjects, CountReferencesAndReuseTheChunkOfTheLastReleased)
{
    Link* firstAddress;
    {
        boost::intrusive_ptr<Link> link = MakeLink();
        EXPECT_EQ(link->GetRefCount(), 1);
        boost::intrusive_ptr<Link> copy = link;
        EXPECT_EQ(link->GetRefCount(), 2);
        // Kept only to compare addresses; the object is gone once the scope ends.
        firstAddress = link.get();
    }
    EXPECT_EQ(destroyedLinks, 1);
    boost::intrusive_ptr<Link> again = MakeLink();
    // The pool hands out the chunk freed last, which holds here because no other Link is made in
    // between.
    EXPECT_EQ(again.get(), firstAddress);
}

// Would hang if a release kept the pool locked while the destructor runs, since that destructor
// releases into the same pool.
TEST(PooledObjects, DestructorThatReleasesOtherPooledObjectsDoesNotDeadlock)
{
    destroyedLinks = 0;
    // A chain of the same class: each destructor releases the next link from the same pool.
    boost::intrusive_ptr<Link> chain;
    for (int i = 0; i < 100; ++i)
        chain = MakeLink(chain);
    // And another class's object holding the head of the chain.
    boost::intrusive_ptr<Holder> holder = CreateInGlobalPool<Holder, sizeof(Holder)>(chain);
    // The holder still refers to the head, so this destroys nothing. The reset after it destroys
    // the holder, then the head, then each next link, 100 destructors deep.
    chain.reset();
    holder.reset();
    EXPECT_EQ(destroyedLinks, 100);
}

TEST(PooledObjects, ReferencesFromManyThreadsBalance)
{
    destroyedLinks = 0;
    boost::intrusive_ptr<Link> shared = MakeLink();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([shared] {
            for (int i = 0; i < 10000; ++i)
            {
                boost::intrusive_ptr<Link> copy = shared;
                // Holds a second reference to the shared link and is destroyed before copy, so
                // counting and pool use overlap between threads.
                boost::intrusive_ptr<Link> fresh = MakeLink(copy);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // The threads' own references went with their lambdas, so one is left. 8 threads times 10000
    // fresh links gives the 80000 below; the shared link is still alive.
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(destroyedLinks, 80000);
}

TEST(PooledObjects, ConstructorThatThrowsGivesItsChunkBack)
{
    using Pool = Quilex::GlobalPool<ThrowsOnBuild, sizeof(ThrowsOnBuild)>;
    // Taking a chunk and giving it back shows which address the pool will hand out next.
    void* nextChunk = Pool::malloc();
    Pool::free(nextChunk);
    // The failed build takes that chunk. If it were not returned, the next object would get a
    // different address. The extra parentheses keep the template's comma from splitting the macro
    // argument.
    EXPECT_THROW((CreateInGlobalPool<ThrowsOnBuild, sizeof(ThrowsOnBuild)>(true)), std::runtime_error);
    boost::intrusive_ptr<ThrowsOnBuild> built = CreateInGlobalPool<ThrowsOnBuild, sizeof(ThrowsOnBuild)>(false);
    EXPECT_EQ(static_cast<void*>(built.get()), nextChunk);
}
