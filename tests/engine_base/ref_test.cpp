/*
 * Checks when RefPtr and RefVector take and give up references, using the object's own count and a
 * log of destroyed ids. Each Tracked writes its id to that log from its destructor, so the log
 * must outlive the handles; each test declares it first for that reason. The RefVector tests also
 * cover searching, erasing, iterating and sorting, and that none of these leaves a reference too
 * many or too few.
 */
#include "engine/base/ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// Records its own destruction so tests can see exactly when the last
// reference went.
class Tracked : public Ref {
 public:
  // The log is borrowed from the test, not owned.
  explicit Tracked(std::vector<int>* destroyed, int id = 0) : destroyed_(destroyed), id_(id) {}
  ~Tracked() override { destroyed_->push_back(id_); }
  int id() const { return id_; }

 private:
  std::vector<int>* destroyed_;
  int id_;
};

// Adds nothing of its own: it exists so that upcasts, and downcasts that succeed or fail, can be
// tried.
class Derived : public Tracked {
 public:
  using Tracked::Tracked;
};

TEST(RefPtr, CountsFollowCopiesMovesAndResets) {
  std::vector<int> destroyed;
  RefPtr<Tracked> a = makeRef<Tracked>(&destroyed, 1);
  EXPECT_EQ(a->referenceCount(), 1);
  {
    RefPtr<Tracked> copy = a;
    EXPECT_EQ(a->referenceCount(), 2);
    RefPtr<Tracked> moved = std::move(copy);
    // A move hands over the reference and leaves the source empty, so the count stays at 2 rather
    // than rising to 3.
    EXPECT_FALSE(copy);
    EXPECT_EQ(moved, a);
    EXPECT_EQ(a->referenceCount(), 2);
  }
  EXPECT_EQ(a->referenceCount(), 1);
  RefPtr<Tracked>& alias = a;
  // Releasing the old object before retaining the new one would drop the count to zero here and
  // destroy it.
  a = alias;  // self-assignment keeps the object
  EXPECT_EQ(a->referenceCount(), 1);
  EXPECT_TRUE(destroyed.empty());
  a.reset();
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_EQ(a, nullptr);
}

TEST(RefPtr, RawPointersAndUpcastsShareOneCount) {
  std::vector<int> destroyed;
  RefPtr<Derived> derived = makeRef<Derived>(&destroyed, 7);
  Tracked* raw = derived.get();
  // The count lives in the object itself, so a handle made from a raw pointer joins the existing
  // owners instead of starting a second count.
  RefPtr<Tracked> fromRaw(raw);  // a raw pointer retains
  RefPtr<Tracked> upcast = derived;
  EXPECT_EQ(raw->referenceCount(), 3);
  EXPECT_EQ(upcast, derived);
  EXPECT_EQ(dynamicRefCast<Derived>(upcast), derived);
  // The cast's temporary handle is already gone, so after these two resets only `upcast` keeps the
  // object alive.
  derived.reset();
  fromRaw.reset();
  EXPECT_TRUE(destroyed.empty());
  RefPtr<Tracked> movedUp = std::move(upcast);
  EXPECT_EQ(movedUp->referenceCount(), 1);
  movedUp = nullptr;
  EXPECT_EQ(destroyed, std::vector<int>{7});
}

TEST(RefPtr, DynamicCastToUnrelatedTypeIsNull) {
  std::vector<int> destroyed;
  RefPtr<Tracked> base = makeRef<Tracked>(&destroyed);
  EXPECT_FALSE(dynamicRefCast<Derived>(base));
  // A failed cast must not keep a reference to the object it rejected.
  EXPECT_EQ(base->referenceCount(), 1);
}

TEST(RefVector, HoldsOneReferencePerElementUntilErased) {
  std::vector<int> destroyed;
  RefVector<Tracked> list;
  for (int id = 1; id <= 4; ++id) list.pushBack(makeRef<Tracked>(&destroyed, id));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(destroyed.empty()) << "the list alone keeps its elements alive";

  Tracked* second = list[1];
  EXPECT_TRUE(list.contains(second));
  EXPECT_EQ(list.indexOf(second), 1u);
  EXPECT_TRUE(list.erase(second));
  EXPECT_EQ(destroyed, std::vector<int>{2});
  // The object is already destroyed, so the pointer serves only as an address to look for.
  EXPECT_FALSE(list.erase(second)) << "erasing what is gone finds nothing";
  EXPECT_EQ(list.indexOf(list[0]), 0u);

  // After id 2 went, the list is {1, 3, 4}, so index 0 is id 1.
  list.eraseAt(0);
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));

  // Holds id 4, the last element, so clearing {3, 4} destroys only 3.
  RefPtr<Tracked> kept(list.back());
  list.clear();
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(kept->referenceCount(), 1) << "an outside handle outlives the list";
}

TEST(RefVector, IteratesRawPointersInOrder) {
  std::vector<int> destroyed;
  RefVector<Tracked> list{makeRef<Tracked>(&destroyed, 3), makeRef<Tracked>(&destroyed, 1),
                          makeRef<Tracked>(&destroyed, 2)};
  std::vector<int> ids;
  for (Tracked* t : list) ids.push_back(t->id());
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));

  list.sort([](const Tracked* a, const Tracked* b) { return a->id() < b->id(); });
  ids.clear();
  for (Tracked* t : list) ids.push_back(t->id());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  // Neither the initializer list nor the sort may leave an extra reference behind.
  EXPECT_EQ(list.refs().front()->referenceCount(), 1);
  EXPECT_FALSE(list.indexOf(nullptr).has_value());
}

TEST(RefVector, SortsNearlyOrderedAndDisorderedListsAlike) {
  struct Case {
    const char* name;
    std::vector<int> ids;
  };
  // Nearly in order (put right element by element) and far from it (beyond
  // the bound on moves, where the sort starts over in full).
  std::vector<int> reversed;
  // Forty elements in reverse have 40 × 39 / 2 = 780 pairs out of order, far more than the short
  // lists.
  for (int id = 40; id >= 1; --id) reversed.push_back(id);
  const Case cases[] = {
      {"empty", {}},
      {"sorted", {1, 2, 3, 4}},
      {"one moved back", {1, 2, 4, 5, 3, 6}},
      {"one moved to the front", {6, 1, 2, 3, 4, 5}},
      {"neighbours swapped", {2, 1, 4, 3, 6, 5}},
      {"reversed", reversed},
  };
  for (const Case& c : cases) {
    std::vector<int> destroyed;
    RefVector<Tracked> list;
    for (int id : c.ids) list.pushBack(makeRef<Tracked>(&destroyed, id));
    list.sort([](const Tracked* a, const Tracked* b) { return a->id() < b->id(); });
    std::vector<int> ids;
    for (const Tracked* t : list) ids.push_back(t->id());
    // Each list holds the ids from 1 to its size once, so the sorted result is simply 1 to n.
    std::vector<int> expected;
    for (int id = 1; id <= static_cast<int>(c.ids.size()); ++id) expected.push_back(id);
    EXPECT_EQ(ids, expected) << c.name;
    EXPECT_TRUE(destroyed.empty()) << c.name << ": every element is still held once";
    // A sort that duplicated or dropped a handle while moving elements would show up as a count
    // other than 1 or as an entry in the log.
    for (const auto& ref : list.refs()) EXPECT_EQ(ref->referenceCount(), 1) << c.name;
  }
}

}  // namespace
}  // namespace engine
