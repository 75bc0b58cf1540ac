# Open-run-save on a copy of the AOP example leaves its AOP and its LOWFLOW block as they were.
# QV7: the program; EXAMPLE: the project; WORK: a folder of its own for the run.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/config" "${WORK}/data")
file(CHMOD "${WORK}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
get_filename_component(name "${EXAMPLE}" NAME)
set(project "${WORK}/${name}")
file(COPY_FILE "${EXAMPLE}" "${project}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "HOME=${WORK}"
          "XDG_RUNTIME_DIR=${WORK}" "XDG_CONFIG_HOME=${WORK}/config" "XDG_DATA_HOME=${WORK}/data"
          "${QV7}" -openrunsave "${project}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qv7 -openrunsave exited ${status}\n${out}\n${err}")
endif()

# A block from its opening line (CR LF, the word, CR LF; given as hex digits) to its end card,
# as hex digits (bytes as they are, CR included).
function(card_block path opening word out)
  file(READ "${path}" text HEX)
  string(FIND "${text}" "${opening}" start)
  math(EXPR odd "${start} % 2")
  if(start EQUAL -1 OR odd)
    message(FATAL_ERROR "${path} holds no ${word} block")
  endif()
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "0d0a454e44414f500d0a" end)   # CR LF "ENDAOP" CR LF
  if(end EQUAL -1)
    message(FATAL_ERROR "the ${word} block of ${path} has no end")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

foreach(pair "AOP=0d0a414f500d0a" "LOWFLOW=0d0a4c4f57464c4f570d0a")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 word)
  list(GET pair 1 opening)
  card_block("${EXAMPLE}" ${opening} ${word} before)
  card_block("${project}" ${opening} ${word} after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "open-run-save changed the ${word} block of ${name}")
  endif()
  string(LENGTH "${before}" digits)
  math(EXPR bytes "${digits} / 2")
  message(STATUS "${word} block of ${bytes} bytes kept")
endforeach()
