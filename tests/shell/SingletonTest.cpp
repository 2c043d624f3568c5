/*
 * Tests three ways of sharing objects: a plain singleton, one that lives on a scene node, and the
 * pool manager. Small classes with static counters record constructions, creations and
 * destructions. Plain singletons last for the whole process and keep their counts between tests,
 * while the node-bound one dies with its node and is rebuilt by the next Instance(). The pool
 * tests share a single PoolManager, so their fixture calls Init before and Dispose after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "shell/I_Pool.h"
#include "shell/LoginManager.h"
#include "shell/MonoSingletonTemplate.h"
#include "shell/PoolManager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {
namespace {

using platform::scene::SceneManager;

// constructed is static and counts across instances; runs belongs to the instance and would go
// back to 0 if it were replaced.
class Counted : public SingletonTemplate<Counted> {
  public:
    Counted() { ++constructed; }
    inline static int constructed = 0;
    int runs = 0;
};

TEST(SingletonTemplateTest, InstanceIsBuiltOnceAndNeverReplaced) {
    Counted& first = Counted::Instance();
    first.runs = 3;
    EXPECT_EQ(&Counted::Instance(), &first);
    EXPECT_EQ(Counted::Instance().runs, 3);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(&LoginManager::Instance(), &LoginManager::Instance());
}

// A manager whose constructor fails when told to, as an allocation may.
class Fragile : public SingletonTemplate<Fragile> {
  public:
    // Each failure uses up one from failures before it throws, so the constructor recovers by
    // itself after the set number of tries. constructed counts completed constructions.
    Fragile() {
        if (failures > 0) {
            --failures;
            throw std::bad_alloc();
        }
        ++constructed;
    }
    ~Fragile() { alive = false; }
    inline static int failures = 0;
    inline static int constructed = 0;
    bool alive = true;
    int runs = 0;
};

TEST(SingletonTemplateTest, ARenewalThatFailsLeavesNoDestroyedInstanceBehind) {
    Fragile& first = Fragile::Instance();
    first.runs = 3;
    // Renew rebuilds the object at the same address, so first can still be used afterwards; runs
    // is back at 0 and the second construction is counted.
    EXPECT_EQ(&Fragile::Renew(), &first);
    EXPECT_EQ(first.runs, 0);
    EXPECT_EQ(Fragile::constructed, 2);

    // The constructor fails in the renewal and in the next access, then works again:
    // each access either throws or gives a live instance, at the same address.
    first.runs = 3;
    // Two failures: Renew uses the first, the next Instance the second, and the one after that
    // succeeds. constructed goes from 2 to 3, as the throwing tries stop before the increment.
    Fragile::failures = 2;
    EXPECT_THROW(Fragile::Renew(), std::bad_alloc);
    EXPECT_THROW(Fragile::Instance(), std::bad_alloc);
    Fragile& again = Fragile::Instance();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.alive);
    EXPECT_EQ(again.runs, 0);
    EXPECT_EQ(Fragile::constructed, 3);
    EXPECT_EQ(&Fragile::Instance(), &again);
    EXPECT_EQ(Fragile::constructed, 3);
}

class SoundService : public MonoSingletonTemplate<SoundService> {
  public:
    void OnInstanceCreate() override { ++created; }
    void OnInstanceDestroy() override { ++destroyed; }
    inline static int created = 0;
    inline static int destroyed = 0;
};

class MonoSingletonTest : public ShellFixture {
  protected:
    // The counters are static and would carry over from the previous test.
    MonoSingletonTest() { SoundService::created = SoundService::destroyed = 0; }
};

TEST_F(MonoSingletonTest, LivesOnANodeNamedAfterTheTypeThatSurvivesSceneLoads) {
    SceneManager::Instance().RegisterScene("Login", [](auto&) {});
    SoundService& first = SoundService::Instance();
    EXPECT_EQ(SoundService::created, 1);
    auto node = first.node();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name(), "SoundService");
    EXPECT_EQ(node->scene(), SceneManager::Instance().persistentScene());

    SceneManager::Instance().LoadScene("Login");
    SceneManager::Instance().LoadScene("Login");
    EXPECT_EQ(&SoundService::Instance(), &first);
    EXPECT_EQ(SoundService::created, 1);
    EXPECT_EQ(SoundService::destroyed, 0);
}

TEST_F(MonoSingletonTest, DestroyedNodeIsReplacedByAFreshOne) {
    // The old node is kept in a variable, so its address stays in use and cannot be given to the
    // fresh node.
    auto oldNode = SoundService::Instance().node();
    oldNode->Destroy();
    // Destroy leads to OnInstanceDestroy at once, without waiting for a frame.
    EXPECT_EQ(SoundService::destroyed, 1);
    SoundService& fresh = SoundService::Instance();
    EXPECT_EQ(SoundService::created, 2);
    EXPECT_NE(fresh.node(), oldNode);
    EXPECT_FALSE(fresh.IsDestroyed());
    EXPECT_EQ(SceneManager::Instance().FindNode("SoundService"), fresh.node());
}

// ---- pools ------------------------------------------------------------------

class RunEffect : public I_Pool {
  public:
    explicit RunEffect(int id) : id(id) {}
    void Dispose() override { ++disposed; }
    int id;
    int disposed = 0;
};
class OtherEffect : public I_Pool {
  public:
    void Dispose() override {}
};

class PoolManagerTest : public ::testing::Test {
  protected:
    PoolManagerTest() { pools.Init(); }
    ~PoolManagerTest() override { pools.Dispose(); }

    std::shared_ptr<RunEffect> Get() {
        // The factory numbers its items, so an id tells whether an item is new: with two made and
        // both reused, the next one made has id 3.
        return pools.Get<RunEffect>([this] { return std::make_shared<RunEffect>(++made); });
    }

    PoolManager& pools = PoolManager::Instance();
    int made = 0;
};

TEST_F(PoolManagerTest, EmptyPoolCallsTheFactoryEveryTime) {
    auto a = Get();
    auto b = Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
}

TEST_F(PoolManagerTest, ReleasedItemsComeBackOldestFirstUntouched) {
    auto a = Get();
    auto b = Get();
    pools.Release(a);
    pools.Release(b);
    EXPECT_EQ(Get(), a);
    EXPECT_EQ(Get(), b);
    EXPECT_EQ(Get()->id, 3);
    EXPECT_EQ(a->disposed, 0);
}

TEST_F(PoolManagerTest, TypesNeverMeet) {
    pools.Release(std::make_shared<OtherEffect>());
    auto effect = Get();
    EXPECT_EQ(effect->id, 1);  // from the factory, not the other type's item
    ASSERT_TRUE(pools.poolDict.has_value());
    // One entry came from the Release of OtherEffect, the other from Get, which registers its type
    // even when it finds nothing to reuse.
    EXPECT_EQ(pools.poolDict->size(), 2u);
}

TEST_F(PoolManagerTest, ReleaseWithoutPoolsDropsTheItemAndGetStillWorks) {
    pools.Dispose();
    EXPECT_FALSE(pools.poolDict.has_value());
    auto a = Get();
    pools.Release(a);  // dropped, no error
    // Without pools nothing was kept, so the factory makes a new item; a is still held here, so
    // its address cannot recur.
    EXPECT_NE(Get(), a);
    pools.Init();
    pools.Release(a);
    pools.Dispose();  // forgotten, not disposed
    EXPECT_EQ(a->disposed, 0);
    pools.Init();
    EXPECT_NE(Get(), a);
}

}  // namespace
}  // namespace diceboard
