// Builds the precompiled GoogleTest headers that the suites without Qt share.
#include <gtest/gtest.h>

TEST(PrecompiledHeaders, Build) {}
