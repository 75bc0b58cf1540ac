# host_answer_check, the accuracy rule of tools/compare_outputs.sh, on the one-pipe grid at
# 1 ft steps as qv7 writes it: every cell holds; a flow written ten times too large (a
# leading 1 before its digits, in every cell that holds it) does not.
# -DQV7=<qv7> -DCHECK=<host_answer_check> -DPROJECT=<one_pipe.qv7> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PROJECT}" DESTINATION "${WORK}")
get_filename_component(name "${PROJECT}" NAME)
execute_process(COMMAND "${QV7}" -buildhwtwtable HWINC 1 TWINC 1 "${name}" WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
file(GLOB grids "${WORK}/*-*-*-*-*.txt")
list(LENGTH grids count)
if(NOT built EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "qv7 -buildhwtwtable gave status ${built} and ${count} grids")
endif()
file(READ "${grids}" written)

set(failures "")
function(expect what status pattern)
  execute_process(COMMAND "${CHECK}" grids "${name}" . WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL status OR NOT out MATCHES "${pattern}")
    set(failures "${failures}\n${what}: status ${result}, expected ${status}; ${out}" PARENT_SCOPE)
  endif()
endfunction()

expect("the grid as written" 0 " 0 off their sum or the analysis band")

# The first flow above 1 cfs of the first two rows.
string(REGEX MATCH "\n[^\n]*\n[^\n]*\n" rows "${written}")
string(REGEX MATCHALL "[^\t\r\n]+" cells "${rows}")
list(LENGTH cells n)
set(changed "")
foreach(i RANGE 1 ${n})
  if(i EQUAL n)
    break()
  endif()
  list(GET cells ${i} cell)
  if(cell MATCHES "^[0-9]+\\.[0-9]+$" AND cell GREATER 1)
    set(changed "${cell}")
    break()
  endif()
endforeach()
if(changed STREQUAL "")
  message(FATAL_ERROR "no flow above 1 cfs in the grid's first two rows:\n${rows}")
endif()
string(REPLACE "\t${changed}" "\t1${changed}" wrong "${written}")
file(WRITE "${grids}" "${wrong}")
expect("a flow written ten times too large" 1 " [1-9][0-9]* off their sum or the analysis band")

file(WRITE "${grids}" "${written}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
