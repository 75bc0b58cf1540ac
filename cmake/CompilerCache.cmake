# The compiler cache, when the machine has one, for every unit of a project that includes this.
#
# Depend mode keys each result on the contents of the headers the compiler itself listed. The
# preprocessed fallback of the default mode keys on preprocessed text, so a header changed only
# in a comment hands back the precompiled header built from its old text; GCC then finds the
# header's size and digest unlike the ones recorded for its #pragma once, reads it a second time
# on top of the precompiled one, and every unit that misses the cache fails with redefinitions.
# The namespace keeps entries written without depend mode, which may hold such stale headers,
# from ever being read.
# The sloppiness: without it the cache passes over every unit built with a precompiled header.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_DEPEND=1 CCACHE_NAMESPACE=depend-mode
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
