# qv7_add_layer(<name> [SUBDIRS dir...] [DEPS target...] [PRIVATE_DEPS target...] [PCH header...])
# A static, position-independent library from the .cpp files of the current folder
# (and the listed subfolders).  Headers are reached as "layer/file.h" from the repo root.
function(qv7_add_layer name)
  cmake_parse_arguments(L "" "" "SUBDIRS;DEPS;PRIVATE_DEPS;PCH" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d IN LISTS L_SUBDIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(NOT srcs)
    # A layer whose first sources are still to come links as an empty library.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/qv7_${name}_empty.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    set(srcs ${empty})
  endif()
  add_library(qv7_${name} STATIC ${srcs})
  target_include_directories(qv7_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(qv7_${name} PRIVATE ${QV7_WARNINGS})
  target_link_libraries(qv7_${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  if(L_DEPS MATCHES "Qt6")
    qv7_precompile_headers(qv7_${name} ${L_PCH})
  else()
    qv7_shared_precompiled_headers(qv7_${name} ${L_PCH})
  endif()
endfunction()

# The standard headers nearly every unit includes, parsed once per library: parsing them was
# about a third of each unit's compile time.
set(QV7_PCH_STD_HEADERS <algorithm> <cmath> <cstdint> <cstdio> <cstring> <functional> <map>
    <memory> <set> <sstream> <string> <unordered_map> <utility> <vector>)
function(qv7_precompile_headers target)  # [more headers...]
  if(QV7_PCH)
    target_precompile_headers(${target} PRIVATE ${QV7_PCH_STD_HEADERS} ${ARGN})
  endif()
endfunction()

# The layers without Qt compile with the same flags but for a few definitions that neither the
# standard headers nor the engine's read: the first layer to ask for a set of headers precompiles
# it and the later ones reuse it. One per layer, 55 to 70 MB each, was half of the build tree.
function(qv7_shared_precompiled_headers target)  # [more headers...]
  if(NOT QV7_PCH)
    return()
  endif()
  string(MD5 key "${ARGN}")
  get_property(owner GLOBAL PROPERTY QV7_PCH_OWNER_${key})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    qv7_precompile_headers(${target} ${ARGN})
    set_property(GLOBAL PROPERTY QV7_PCH_OWNER_${key} ${target})
  endif()
endfunction()

# qv7_add_test_suite(<name> LIBS target... [SOURCES file...] [ENV VAR=value] [LABELS label]
#                    [OWN_MAIN])
# One GoogleTest executable per suite; the .cpp files of the current folder by default.
# OWN_MAIN: the suite brings its own main() (for example to set up Qt first).
# LABELS: CTest labels of every test of the suite (ctest -L gallery runs the picture gallery).
function(qv7_add_test_suite name)
  cmake_parse_arguments(T "OWN_MAIN" "" "LIBS;SOURCES;ENV;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT T_SOURCES)
    return()  # the folder's first test files are still to come
  endif()
  add_executable(test_${name} ${T_SOURCES})
  target_compile_options(test_${name} PRIVATE ${QV7_WARNINGS} ${QV7_TEST_CODE_OPTIONS})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} qv7_testsupport GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(test_${name} PRIVATE
    QV7_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QV7_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The suites' own code is not instrumented, so the compiler's sanitizer macros are unset in it:
  # QV7_SANITIZED tells a sweep it runs in the sanitizer pass, where it may take a smaller set
  # that still reaches each of its code paths (the full set runs in the normal pass).
  if(QV7_SANITIZE)
    target_compile_definitions(test_${name} PRIVATE QV7_SANITIZED)
  endif()
  if(TARGET qv7_test_pch AND NOT T_LIBS MATCHES "Qt6|qv7_gui|_qt|qv7_quillmap_window")
    target_precompile_headers(test_${name} REUSE_FROM qv7_test_pch)
  endif()
  # The discovery splits every list it passes on, so each property holds one value: the Qt
  # platform in ENVIRONMENT and the suite's own variable as an ENVIRONMENT_MODIFICATION.
  set(env_properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  list(LENGTH T_ENV env_count)
  if(env_count GREATER 1)
    message(FATAL_ERROR "qv7_add_test_suite(${name}): ENV takes one VAR=value")
  elseif(env_count EQUAL 1)
    string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1=set:\\2" env_modification "${T_ENV}")
    list(APPEND env_properties ENVIRONMENT_MODIFICATION "${env_modification}")
  endif()
  if(T_LABELS)
    list(APPEND env_properties LABELS "${T_LABELS}")
  endif()
  if(QV7_TEST_BATCHES)
    qv7_discover_test_batches(test_${name} ${env_properties})
  else()
    # A parameter's printed value in a test's name would hold the bytes of a value that has no
    # printer (addresses that change with every run); the case's index or its own name stays.
    gtest_discover_tests(test_${name}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ${env_properties})
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_SOURCE_DIR}/tests/long_tests_first.cmake)
endfunction()

# qv7_discover_test_batches(<target> [property value]...)
# As gtest_discover_tests in PRE_TEST mode, but the tests of each GoogleTest suite run as one
# CTest entry "<Suite>.*" (tests/gtest_batches.cmake), but for the long tests, which keep their
# own entries. The properties are set on every entry.
function(qv7_discover_test_batches target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(script "${CMAKE_SOURCE_DIR}/tests/gtest_batches.cmake")
  set(long_tests "${CMAKE_SOURCE_DIR}/tests/long_tests_first.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${base}_tests.cmake]==] OR\n"
    "     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[${script}]==] OR\n"
    "     NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[${long_tests}]==])\n"
    "    include([==[${script}]==])\n"
    "    qv7_write_test_batches([==[$<TARGET_FILE:${target}>]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      [==[${base}_tests.cmake]==] [==[${long_tests}]==] [==[${ARGN}]==])\n"
    "  endif()\n"
    "  include([==[${base}_tests.cmake]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# qv7_link_closure(<target> <out variable>)
# Every target and library a target links, directly or through others (generator
# expressions other than LINK_ONLY are skipped). Call it once all layers are configured.
function(qv7_link_closure root out)
  set(seen "")
  set(queue ${root})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^\\$<" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
      get_target_property(type ${item} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${item} LINK_LIBRARIES)
        if(links)
          list(APPEND queue ${links})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The libraries in layer order, lowest first (the layer table of the design notes): a library
# links only libraries before it. qv7_gui stands beside the layers above qv7_ui; only the
# program's own window code links it.
set(QV7_LINK_ORDER qv7_platform qv7_foundation qv7_channel qv7_ui qv7_aop_data qv7_engine qv7_aop
    qv7_project qv7_alternatives qv7_reports qv7_dialogs qv7_dialogs_aop qv7_energy qv7_verification
    qv7_app)

# qv7_layers_above(<library> <out variable>)
# The libraries a library may not link: those after it in QV7_LINK_ORDER, and qv7_gui.
function(qv7_layers_above lib out)
  list(FIND QV7_LINK_ORDER ${lib} at)
  if(at LESS 0)
    message(FATAL_ERROR "qv7_layers_above: ${lib} is not in QV7_LINK_ORDER")
  endif()
  math(EXPR next "${at} + 1")
  list(SUBLIST QV7_LINK_ORDER ${next} -1 above)
  list(APPEND above qv7_gui)
  set(${out} ${above} PARENT_SCOPE)
endfunction()

# qv7_link_order_test(<test name> <library> [REQUIRED lib...] [ALSO_FORBIDDEN lib...])
# A test that fails when the library's link closure holds Qt or a library above it, or one
# of ALSO_FORBIDDEN (a lower layer it has no use for), or misses one of REQUIRED. Call it
# once all layers are configured.
function(qv7_link_order_test name lib)
  cmake_parse_arguments(O "" "" "REQUIRED;ALSO_FORBIDDEN" ${ARGN})
  qv7_layers_above(${lib} forbidden)
  list(APPEND forbidden ${O_ALSO_FORBIDDEN})
  string(REPLACE ";" "|" forbidden_text "${forbidden}")
  qv7_link_closure(${lib} closure)
  string(REPLACE ";" "|" closure_text "${closure}")
  string(REPLACE ";" "|" required_text "${lib};${O_REQUIRED}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} "-DWHAT=${lib}" "-DCLOSURE=${closure_text}" "-DREQUIRED=${required_text}"
                   "-DFORBIDDEN=^(${forbidden_text})$" -P ${CMAKE_SOURCE_DIR}/cmake/check_link_closure.cmake)
  set_tests_properties(${name} PROPERTIES LABELS "checks;layers")
endfunction()
