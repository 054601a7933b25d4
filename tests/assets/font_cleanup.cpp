// Cairo and fontconfig keep caches for the whole process (some figures'
// painters reach fontconfig); the generator frees them before it exits, and
// so do these tests, once, after the last one, so that the leak checker sees
// only what the tests themselves leave.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCleanup final : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

[[maybe_unused]] ::testing::Environment* const kFontCleanup =
    ::testing::AddGlobalTestEnvironment(new FontCleanup);

}  // namespace
