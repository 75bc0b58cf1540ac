# tools/check_format.sh on small trees written here, with the repository's .clang-format: a tree
# in its style passes, a file off the style fails and is named, wherever it is, and a tree
# without a style is refused.
# -DSCRIPT=<check_format.sh> -DSTYLE=<.clang-format> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

set(formatted "namespace {\n\nint Twice(int x) { return 2 * x; }\n\n}  // namespace\n")
set(loose "int Twice( int x )\n{\n    return 2*x;\n}\n")

# case name; expected result; the file the failure names ("-": none); then "file|text" pairs
set(cases
  "in style|pass|-|engine/a.cpp|formatted|engine/a.h|formatted"
  "a file off the style|fail|engine/b.cpp|engine/a.cpp|formatted|engine/b.cpp|loose"
  "a header in a subfolder|fail|dialogs/points/c.h|dialogs/a.cpp|formatted|dialogs/points/c.h|loose"
  "no style|fail|no .clang-format|engine/a.cpp|formatted")

include(${CMAKE_CURRENT_LIST_DIR}/include_tree_cases.cmake)
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected named)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  while(fields)
    list(POP_FRONT fields file text)
    file(WRITE "${root}/${file}" "${${text}}")
  endwhile()
  if(NOT name STREQUAL "no style")
    file(COPY_FILE "${STYLE}" "${root}/.clang-format")
  endif()
  expect_check("${name}" "${expected}" "${root}" "${named}" "${named}")
endforeach()
report_failures()
