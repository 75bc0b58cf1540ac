#include <gtest/gtest.h>

#include <cstdlib>

// Read by the leak checker of sanitizer builds: the system's font configuration library
// keeps a cache it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  // The renderer must manage with neither a display nor a chosen platform.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
