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

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(first "")
  while(fields)
    list(POP_FRONT fields file included)
    if(NOT first)
      set(first "${file}")
    endif()
    file(APPEND "${root}/${file}" "#include \"${included}\"\n")
  endwhile()
  execute_process(COMMAND bash "${SCRIPT}" "${root}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "pass" AND NOT rc EQUAL 0)
    list(APPEND failures "${name}: refused (${out})")
  elseif(expected STREQUAL "fail")
    if(rc EQUAL 0)
      list(APPEND failures "${name}: accepted (${out})")
    elseif(NOT out MATCHES "upward include: ${first}")
      list(APPEND failures "${name}: ${first} not named (${out})")
    endif()
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
