#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // The renderer must manage with neither a display nor a chosen platform.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
