# tools/check_engine_floors.sh on small trees written here: an include down the floors or
# inside one folder passes, an upward one fails and is named, and a file or an include outside
# the floors fails.
# -DSCRIPT=<check_engine_floors.sh> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

# case name; expected result (pass/fail); the text the failure names; then "file|included
# header" pairs
set(cases
  "downward|pass|-|engine/crossing/a.cpp|engine/barrel/b.h|engine/barrel/b.cpp|engine/records/c.h"
  "inside one folder|pass|-|engine/profile/a.cpp|engine/profile/a.h"
  "other layers are left to the layer check|pass|-|engine/records/a.h|foundation/units.h|engine/profile/b.cpp|engine/records/a.h"
  "a record including a computation|fail|upward include: engine/records/a.h (records) -> engine/crossing/b.h|engine/records/a.h|engine/crossing/b.h"
  "one computation above another|fail|upward include: engine/tailwater/a.cpp (tailwater) -> engine/barrel/b.h|engine/tailwater/a.cpp|engine/barrel/b.h|engine/barrel/b.cpp|engine/tailwater/a.h"
  "a folder outside the floors|fail|outside the floors: engine/misc/a.cpp|engine/misc/a.cpp|engine/records/b.h"
  "a file at the engine's top|fail|outside the floors: engine/a.cpp|engine/a.cpp|engine/records/b.h"
  "an include of a folder outside the floors|fail|include outside the floors: engine/barrel/a.cpp -> engine/misc/b.h|engine/barrel/a.cpp|engine/misc/b.h")

include(${CMAKE_CURRENT_LIST_DIR}/include_tree_cases.cmake)
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected named)
  set(root "${WORK}/${name}")
  write_include_tree("${root}" ${fields})
  string(REGEX REPLACE "([][()+.*?^$])" "\\\\\\1" pattern "${named}")
  expect_check("${name}" "${expected}" "${root}" "${named}" "${pattern}")
endforeach()
report_failures()
