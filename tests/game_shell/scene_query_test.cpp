// The runner finds buttons as a player sees them: of the nodes that match,
// the one drawn last, hidden subtrees left out.
#include "app/headless/scene_query.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/core/node.h"

namespace {

using engine::Node;
using engine::RefPtr;

RefPtr<Node> named(const std::string& name, int tag = engine::kInvalidTag) {
  RefPtr<Node> node = Node::create();
  node->setName(name);
  node->setTag(tag);
  return node;
}

// root
//   back (z -1, tag 7)        drawn first
//     backChild (tag 7)
//   [root itself]
//   field (z 0)
//     fieldLow (z -2, tag 7)  drawn before `field`
//     fieldTop (z 3, tag 7)
//   hidden (z 1, invisible)
//     hiddenChild (tag 7)
//   front (z 1, tag 9)        added after `hidden`, so drawn after it
//     frontLow (z -1, tag 7)  drawn before `front`
struct Tree {
  RefPtr<Node> root = named("root", 7);
  RefPtr<Node> back = named("back", 7);
  RefPtr<Node> backChild = named("backChild", 7);
  RefPtr<Node> field = named("field");
  RefPtr<Node> fieldLow = named("fieldLow", 7);
  RefPtr<Node> fieldTop = named("fieldTop", 7);
  RefPtr<Node> hidden = named("hidden");
  RefPtr<Node> hiddenChild = named("hiddenChild", 7);
  RefPtr<Node> front = named("front", 9);
  RefPtr<Node> frontLow = named("frontLow", 7);

  Tree() {
    root->addChild(back, -1);
    back->addChild(backChild);
    root->addChild(field, 0);
    field->addChild(fieldTop, 3);
    field->addChild(fieldLow, -2);
    root->addChild(hidden, 1);
    hidden->addChild(hiddenChild);
    hidden->setVisible(false);
    root->addChild(front, 1);
    front->addChild(frontLow, -1);
  }
};

TEST(SceneQuery, TheFrontMostMatchIsTheOneDrawnLast) {
  Tree tree;
  // Drawn in this order: back, backChild, root, fieldLow, field, fieldTop,
  // frontLow, front (hidden and hiddenChild not at all).
  struct Case {
    int tag;
    const char* expected;  // null: no match
  };
  const Case cases[] = {{7, "frontLow"}, {9, "front"}, {42, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tag " + std::to_string(c.tag));
    const Node* found = runner::findFrontMostByTag(tree.root.get(), c.tag);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->getName(), c.expected);
    }
  }

  // Each time the front-most match goes, the one drawn before it is found;
  // the hidden ones never are.
  Node* const drawnBackwards[] = {tree.frontLow.get(), tree.fieldTop.get(), tree.field.get(),
                                  tree.fieldLow.get(), tree.root.get(),     tree.backChild.get(),
                                  tree.back.get()};
  for (Node* node : drawnBackwards) node->setName("match");
  tree.hidden->setName("match");
  tree.hiddenChild->setName("match");
  for (std::size_t i = 0; i < std::size(drawnBackwards); ++i) {
    SCOPED_TRACE("match " + std::to_string(i) + " from the front");
    Node* const expected = drawnBackwards[i];
    Node* found = runner::findFrontMostByName(tree.root.get(), "match");
    ASSERT_EQ(found, expected);
    found->setName("done");
  }
  EXPECT_EQ(runner::findFrontMostByName(tree.root.get(), "match"), nullptr);
}

TEST(SceneQuery, NothingUnderAHiddenRootOrANullOne) {
  Tree tree;
  tree.root->setVisible(false);
  EXPECT_EQ(runner::findFrontMostByTag(tree.root.get(), 7), nullptr);
  EXPECT_EQ(runner::findFrontMostByTag(nullptr, 7), nullptr);
}

}  // namespace
