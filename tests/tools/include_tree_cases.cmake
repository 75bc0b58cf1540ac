# What the include checks' case files share: writing a small tree of one-include files and
# running a check script on it. Included by check_layers_cases.cmake and check_cycles_cases.cmake
# (-DSCRIPT=<the check> set by the caller).

# A fresh tree under <root>; the rest are "file" "included header" pairs, an include line each.
function(write_include_tree root)
  file(REMOVE_RECURSE "${root}")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs file included)
    file(APPEND "${root}/${file}" "#include \"${included}\"\n")
  endwhile()
endfunction()

# Runs the check on <root> and adds to the caller's `failures` when a "pass" case is refused, a
# "fail" case accepted, or a refusal's output does not match <named_pattern>. Further arguments
# go to the check before <root>.
function(expect_check name expected root named named_pattern)
  execute_process(COMMAND bash "${SCRIPT}" ${ARGN} "${root}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(found "${failures}")
  if(expected STREQUAL "pass" AND NOT rc EQUAL 0)
    list(APPEND found "${name}: refused (${out})")
  elseif(expected STREQUAL "fail")
    if(rc EQUAL 0)
      list(APPEND found "${name}: accepted (${out})")
    elseif(NOT out MATCHES "${named_pattern}")
      list(APPEND found "${name}: ${named} not named (${out})")
    endif()
  endif()
  set(failures "${found}" PARENT_SCOPE)
endfunction()

function(report_failures)
  if(failures)
    string(REPLACE ";" "\n" text "${failures}")
    message(FATAL_ERROR "${text}")
  endif()
endfunction()
