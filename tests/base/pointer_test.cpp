/*
 * Checks how kpl::Pointer shares an object: create makes one that the holders own, reset takes one
 * they do not own, and a copy adds to the count in both cases. Tracked counts destructor runs in
 * g_destroyed and captureAssert gathers reports in g_asserted; the fixture clears both and
 * installs the handler before each test. The tests compare these globals with what the holders say
 * of themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kpl/assert_kpl.h"
#include "kpl/object_kpl.h"
#include "kpl/pointer_kpl.h"

namespace {

int g_destroyed = 0;
std::vector<std::string> g_asserted;

struct Tracked : kpl::Object {
  ~Tracked() override { ++g_destroyed; }
  int value = 7;
};

// Leaves out the line number, so the expected texts survive edits that move the check.
void captureAssert(const char* expression, const char* module, int) {
  g_asserted.push_back(std::string(expression) + "|" + module);
}

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_destroyed = 0;
    g_asserted.clear();
    m_previous = kpl::setAssertHandler(captureAssert);
  }
  void TearDown() override { kpl::setAssertHandler(m_previous); }

 private:
  kpl::AssertHandler m_previous = nullptr;
};

TEST_F(PointerTest, OwnedObjectDiesAtTheLastOfThreeReleasesInAnyOrder) {
  std::array<int, 3> order = {0, 1, 2};
  // The order starts sorted, so next_permutation goes through all six orders before it returns
  // false. Each round counts from 0 again, as its object dies once.
  do {
    g_destroyed = 0;
    std::array<kpl::Pointer<Tracked>, 3> holders;
    holders[0].create();
    holders[1] = holders[0];
    holders[2] = holders[1];
    EXPECT_EQ(holders[0].useCount(), 3);
    EXPECT_TRUE(holders[2].isOwner());
    for (int step = 0; step < 3; ++step) {
      holders[order[step]].release();
      EXPECT_EQ(g_destroyed, step == 2 ? 1 : 0) << "release step " << step;
      EXPECT_EQ(holders[order[step]].pointer(), nullptr);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(PointerTest, ResetHolderNeverDestroysItsObject) {
  {
    Tracked outside;
    kpl::Pointer<Tracked> holder;
    holder.reset(&outside);
    kpl::Pointer<Tracked> copy(holder);
    EXPECT_FALSE(copy.isOwner());
    EXPECT_EQ(copy.useCount(), 2);
    EXPECT_EQ(&*copy, &outside);
    holder.release();
    copy.release();
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(outside.value, 7);
  }
  EXPECT_EQ(g_destroyed, 1);  // only the object's own scope ends it
}

TEST_F(PointerTest, NewContentReleasesTheOldShare) {
  kpl::Pointer<Tracked> holder;
  holder.create();
  holder.create();  // the first object had no other holder
  EXPECT_EQ(g_destroyed, 1);
  Tracked outside;
  // The second object dies here, for holder had its only share; outside is merely pointed to, so
  // assigning other later leaves the count at 2.
  holder.reset(&outside);
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_FALSE(holder.isOwner());

  kpl::Pointer<Tracked> other;
  other.create();
  holder = other;
  EXPECT_TRUE(holder.isOwner());
  EXPECT_EQ(other.useCount(), 2);
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(PointerTest, SelfAssignmentKeepsCountAndObject) {
  kpl::Pointer<Tracked> holder;
  holder.create();
  kpl::Pointer<Tracked> copy(holder);
  Tracked* object = holder.pointer();
  holder = holder;
  EXPECT_EQ(holder.useCount(), 2);
  EXPECT_EQ(holder.pointer(), object);
  EXPECT_TRUE(holder.isOwner());
  EXPECT_EQ(g_destroyed, 0);
  copy.release();
  holder.release();
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(PointerTest, EmptyHoldersReportAndThrowOnDereference) {
  kpl::Pointer<Tracked> fresh;
  kpl::Pointer<Tracked> resetToNull;
  resetToNull.create();
  resetToNull.reset(nullptr);
  kpl::Pointer<Tracked> released;
  released.create();
  released.release();

  // Never filled, reset to null and released must look the same from outside.
  for (const kpl::Pointer<Tracked>* holder : {&fresh, &resetToNull, &released}) {
    EXPECT_EQ(holder->pointer(), nullptr);
    EXPECT_EQ(holder->useCount(), 0);
    EXPECT_FALSE(holder->isOwner());
    g_asserted.clear();
    int thrown = 0;
    try {
      (void)(*holder)->value;
    } catch (int value) {
      thrown = value;
    }
    EXPECT_EQ(thrown, -1);
    try {
      (void)**holder;
    } catch (int value) {
      thrown += value;
    }
    // Each dereference throws -1 and the sum tells them apart: a second one that did not throw
    // would leave -1.
    EXPECT_EQ(thrown, -2);
    EXPECT_EQ(g_asserted, std::vector<std::string>(2, "pointer() != c_null|pointer_kpl.h"));
  }
}

}  // namespace
