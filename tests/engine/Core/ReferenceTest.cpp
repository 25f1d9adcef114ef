/*
 * Checks intrusive reference counting through Ref and RefConst on a class that counts its own
 * destructions. Since the count lives inside the object, raw pointers can be turned into
 * references again without a second count arising. Tests that look at destroyed set it to zero
 * first, because it is shared by the whole file.
 */
#include "engine/Core/Reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

namespace {

int destroyed = 0;

class Counted : public JPH::RefTarget<Counted>
{
public:
    ~Counted() { ++destroyed; }
    int value = 7;
};

} // namespace

TEST(CoreReference, CountsOwnersAndDeletesWithTheLast)
{
    destroyed = 0;
    Counted* object = new Counted;
    {
        JPH::Ref<Counted> first = object;
        EXPECT_EQ(object->GetRefCount(), 1u);
        JPH::Ref<Counted> copy = first;
        JPH::RefConst<Counted> constant = first;
        EXPECT_EQ(object->GetRefCount(), 3u);
        // Moving hands the reference over and nulls the source, so the count stays at 3. Clearing
        // first lowers it to 2, and the end of the block releases moved and constant, which
        // deletes the object once.
        JPH::Ref<Counted> moved = std::move(copy);
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(object->GetRefCount(), 3u);
        first = nullptr;
        EXPECT_EQ(object->GetRefCount(), 2u);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(CoreReference, SelfAssignmentKeepsTheObject)
{
    destroyed = 0;
    JPH::Ref<Counted> ref = new Counted;
    JPH::Ref<Counted>& alias = ref;
    // Releasing the old object before taking the new reference would delete it here, as both are
    // the same object with a count of 1.
    ref = alias;
    ref = ref.GetPtr();
    EXPECT_EQ(ref->GetRefCount(), 1u);
    EXPECT_EQ(destroyed, 0);
}

TEST(CoreReference, ComparesAndConvertsLikePointers)
{
    JPH::Ref<Counted> ref = new Counted;
    JPH::RefConst<Counted> constant = ref;
    const Counted* raw = ref;
    EXPECT_TRUE(ref);
    EXPECT_FALSE(JPH::Ref<Counted>());
    EXPECT_EQ(constant, raw);
    EXPECT_EQ(constant, ref);
    EXPECT_EQ(ref->value, 7);
    EXPECT_EQ((*constant).value, 7);
    std::unordered_set<JPH::RefConst<Counted>> set{constant};
    EXPECT_TRUE(set.contains(constant));
}

TEST(CoreReference, EmbeddedObjectsAreNeverDeleted)
{
    struct Owner
    {
        Counted member;
    };
    destroyed = 0;
    auto owner = std::make_unique<Owner>();
    // Marks the member as owned by its enclosing object. Without this, the last Ref would delete
    // memory that was never allocated on its own.
    owner->member.SetEmbedded();
    {
        JPH::Ref<Counted> ref = &owner->member;
    }
    EXPECT_EQ(destroyed, 0) << "the last reference left the member alone";
    owner.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(CoreReference, CopiedTargetStartsWithoutReferences)
{
    JPH::Ref<Counted> ref = new Counted;
    Counted copy(*ref);
    // The count belongs to the object, not to its value, so copying must not carry over the
    // reference held by ref.
    EXPECT_EQ(copy.GetRefCount(), 0u);
}
