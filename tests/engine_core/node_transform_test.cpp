#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

void expectNear(const Vec2& actual, const Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct FrameCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  Size size;
  Vec2 scale;
  float rotation;
  Vec2 childPosition;  // in the parent's local frame
  Vec2 childWorld;     // where that point lands in the world
};

// Printed by name in the test list, not as the bytes of the object, which
// hold addresses that change from build to build.
void PrintTo(const FrameCase& c, std::ostream* out) {
  *out << c.name;
}

class NodeFrames : public ::testing::TestWithParam<FrameCase> {
 protected:
  testing::EngineHarness harness;
};

TEST_P(NodeFrames, ChildPositionsAreRelativeToTheParentsLowerLeftCorner) {
  const FrameCase& c = GetParam();
  auto parent = Node::create();
  parent->setContentSize(c.size);
  parent->setAnchorPoint(c.anchor);
  parent->setPosition(c.position);
  parent->setScale(c.scale.x, c.scale.y);
  parent->setRotation(c.rotation);
  auto child = Node::create();
  child->setPosition(c.childPosition);
  parent->addChild(child);

  expectNear(child->convertToWorldSpace(Vec2::ZERO), c.childWorld);
  expectNear(parent->convertToWorldSpace(c.childPosition), c.childWorld);
  expectNear(parent->convertToNodeSpace(c.childWorld), c.childPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeFrames,
    ::testing::Values(
        FrameCase{"Plain", {100, 50}, {0, 0}, {200, 100}, {1, 1}, 0, {10, 20}, {110, 70}},
        // The anchor sits on the position; the frame's origin is the lower-left corner.
        FrameCase{
            "CentredAnchor", {100, 50}, {0.5f, 0.5f}, {200, 100}, {1, 1}, 0, {10, 20}, {10, 20}},
        // Scaling happens around the anchor.
        FrameCase{"ScaledAroundAnchor",
                  {100, 50},
                  {0.5f, 0.5f},
                  {200, 100},
                  {2, 2},
                  0,
                  {10, 20},
                  {-80, -10}},
        // Rotation is clockwise: +x turns to −y.
        FrameCase{"QuarterTurnClockwise", {0, 0}, {0, 0}, {0, 0}, {1, 1}, 90, {10, 0}, {0, -10}},
        // A scale of −1 mirrors around the anchor.
        FrameCase{"Mirrored", {50, 50}, {0.5f, 0.5f}, {100, 100}, {-1, 1}, 0, {0, 0}, {100, 0}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class NodeConversions : public ::testing::Test {
 protected:
  testing::EngineHarness harness;
};

TEST_F(NodeConversions, NestedFramesCompose) {
  auto grandparent = Node::create();
  grandparent->setPosition(1000, 0);
  grandparent->setScale(0.5f);
  auto parent = Node::create();
  parent->setPosition(100, 100);
  grandparent->addChild(parent);
  expectNear(parent->convertToWorldSpace({10, 10}), {1055, 55});
  expectNear(parent->convertToNodeSpace({1055, 55}), {10, 10});
}

TEST_F(NodeConversions, AScreenPointInAMapMovedByTheCamera) {
  // The battle map is a child of the scene moved to keep the hero centred;
  // a point of the HUD (which does not move) lands on the map at the point
  // minus the map's offset.
  Scene* scene = harness.runEmptyScene();
  auto map = Node::create();
  scene->addChild(map);
  map->setPosition(-1000, -500);
  expectNear(map->convertToNodeSpace({800, 500}), {1800, 1000});
  expectNear(map->convertToWorldSpace({1800, 1000}), {800, 500});
}

TEST_F(NodeConversions, AnchorRelativeVariantsAndBoundingBox) {
  auto node = Node::create();
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(100, 100);
  expectNear(node->convertToNodeSpaceAR({100, 100}), {0, 0});
  expectNear(node->convertToWorldSpaceAR({0, 0}), {100, 100});
  EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
  node->setScale(0);  // collapsed: conversions stay finite
  const Vec2 p = node->convertToNodeSpace({5, 5});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(NodeConversions, SceneAndLayerFillTheVisibleSizeFromTheOrigin) {
  auto scene = Scene::create();
  EXPECT_EQ(scene->getContentSize(), Size(960, 540));
  EXPECT_EQ(scene->getAnchorPoint(), Vec2::ZERO);
  expectNear(scene->convertToWorldSpace({12, 34}), {12, 34});
}

}  // namespace
}  // namespace engine
