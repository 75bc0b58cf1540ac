# tools/check_cycles.sh on small trees written here: includes without a circle pass, a circle
# of units inside one layer fails and is named whole, a circle named in the allowed list passes,
# and a circle through two layers is left to the layer check.
# -DSCRIPT=<check_cycles.sh> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

# case name; expected result (pass/fail); the cycle the failure names, or the allowed list's
# line ("-": none); then "file|included header" pairs
set(cases
  "a chain|pass|-|engine/a.cpp|engine/b.h|engine/b.cpp|engine/c.h"
  "a file and its own header|pass|-|engine/a.cpp|engine/a.h|engine/a.h|foundation/units.h"
  "two units|fail|engine/a engine/b|engine/a.cpp|engine/b.h|engine/b.h|engine/a.h"
  "through a subfolder|fail|dialogs/a dialogs/points/b|dialogs/a.cpp|dialogs/points/b.h|dialogs/points/b.cpp|dialogs/a.h"
  "three units|fail|gui/a gui/b gui/c|gui/a.cpp|gui/b.h|gui/b.cpp|gui/c.h|gui/c.cpp|gui/a.h|gui/d.cpp|gui/a.h"
  "a named cycle|pass|engine: b a|engine/a.cpp|engine/b.h|engine/b.cpp|engine/a.h"
  "a named cycle after a move|pass|engine: b a|engine/x/a.cpp|engine/b.h|engine/b.cpp|engine/x/a.h"
  "another cycle than the named one|fail|engine/a engine/c|engine/a.cpp|engine/c.h|engine/c.cpp|engine/a.h|engine/b.h|engine/x.h"
  "through two layers|pass|-|reports/a.cpp|dialogs/b.h|dialogs/b.cpp|reports/a.h|dialogs/b.cpp|dialogs/c.h")

include(${CMAKE_CURRENT_LIST_DIR}/include_tree_cases.cmake)
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected named)
  set(root "${WORK}/${name}")
  write_include_tree("${root}" ${fields})
  if(expected STREQUAL "pass" AND NOT named STREQUAL "-")
    file(WRITE "${root}/tools/include_cycles.allowed" "# still to be cut\n${named}\n")
  endif()
  expect_check("${name}" "${expected}" "${root}" "${named}" "include cycle: ${named}\n")
endforeach()
report_failures()
