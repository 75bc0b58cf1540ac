# cmake/CompilerCache.cmake on a small project with a precompiled header, built twice from one
# fresh cache: the second time its header differs only in a comment and its source in code. The
# cache must not hand back the first build's precompiled header: GCC would read the header again
# on top of it and the source would fail with a redefinition.
# -DSOURCE=<repository> -DWORK=<scratch folder> -DGENERATOR=<cmake generator> -DCXX=<compiler>
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(ENV{CCACHE_DIR} "${WORK}/cache")
unset(ENV{CCACHE_DISABLE})
file(WRITE "${WORK}/project/CMakeLists.txt"
     "cmake_minimum_required(VERSION 3.25)\nproject(pch_case CXX)\n"
     "include(\"${SOURCE}/cmake/CompilerCache.cmake\")\n"
     "if(NOT CMAKE_CXX_COMPILER_LAUNCHER)\n  message(FATAL_ERROR \"no compiler cache\")\nendif()\n"
     "add_executable(app main.cpp)\ntarget_precompile_headers(app PRIVATE header.h)\n")

function(build_once round comment body)
  file(WRITE "${WORK}/project/header.h" "#pragma once\n// ${comment}\nconstexpr int kAnswer = 42;\n")
  file(WRITE "${WORK}/project/main.cpp" "#include \"header.h\"\nint main() { ${body} }\n")
  file(REMOVE_RECURSE "${WORK}/build")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/project" -B "${WORK}/build" -G "${GENERATOR}"
                          "-DCMAKE_CXX_COMPILER=${CXX}"
                  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "round ${round}: configure failed:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}/build"
                  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "round ${round}: the build failed:\n${out}")
  endif()
endfunction()

build_once(1 "the answer" "return kAnswer - 42;")
build_once(2 "the answer, with a longer comment" "return kAnswer == 42 ? 0 : 1;")
message(STATUS "both builds passed")
