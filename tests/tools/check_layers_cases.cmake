# tools/check_layers.sh on small trees written here: a downward include passes, an upward one
# fails and is named, and gui/ is reached from app/ alone.
# -DSCRIPT=<check_layers.sh> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

# case name; expected result (pass/fail); then "file|included header" pairs
set(cases
  "downward|pass|engine/run.cpp|foundation/units.h|reports/table.cpp|engine/run.h"
  "same layer|pass|dialogs/a.cpp|dialogs/b.h"
  "upward|fail|engine/run.cpp|dialogs/table.h"
  "aop data above the engine|fail|aop_data/reach.h|engine/crossing.h"
  "gui from the program|pass|app/main.cpp|gui/view.h"
  "gui from the dialogs|fail|dialogs/a.cpp|gui/view.h"
  "a test may include anything|pass|tests/engine/t.cpp|app/main.h|engine/run.cpp|engine/run.h")

include(${CMAKE_CURRENT_LIST_DIR}/include_tree_cases.cmake)
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected)
  list(GET fields 0 first)
  set(root "${WORK}/${name}")
  write_include_tree("${root}" ${fields})
  expect_check("${name}" "${expected}" "${root}" "${first}" "upward include: ${first}")
endforeach()
report_failures()
