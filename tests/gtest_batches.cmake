# Read by ctest (cmake/QV7.cmake, qv7_discover_test_batches) when a suite's executable is newer
# than its list of entries. Under the sanitizers a process's start and its leak check at exit
# cost more than most tests: the tests of each GoogleTest suite run in one process, as one entry
# "<Suite>.*". A long test of tests/long_tests_first.cmake keeps its own entry, so that it still
# starts first; so does a disabled test (listed, not run) and a suite's only test, each as
# gtest_discover_tests writes it.

cmake_minimum_required(VERSION 3.25)

function(qv7_batch_entry_quote out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

# qv7_write_test_batches(<executable> <working dir> <output file> <long tests file> <properties>)
function(qv7_write_test_batches exe dir out long_tests_file properties)
  execute_process(COMMAND "${exe}" --gtest_list_tests
    WORKING_DIRECTORY "${dir}" TIMEOUT 60
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Error listing the tests of ${exe} (${status}):\n${listing}")
  endif()

  set(qv7_long_tests_only ON)
  include("${long_tests_file}")
  set(long_names "")
  while(qv7_long_tests)
    list(POP_FRONT qv7_long_tests name cost)
    list(APPEND long_names "${name}")
  endwhile()

  # Every test name is an identifier or a parameter's index joined by "/" and "."; nothing
  # here needs escaping in a list.
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite IN_LIST suites)
        list(APPEND suites "${suite}")
        set(tests_${suite} "")
      endif()
    elseif(line MATCHES "^  ([^ ]+)" AND suite)
      list(APPEND "tests_${suite}" "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  qv7_batch_entry_quote(q_exe "${exe}")
  qv7_batch_entry_quote(q_dir "${dir}")
  set(props "")
  foreach(p IN LISTS properties)
    qv7_batch_entry_quote(q "${p}")
    string(APPEND props " ${q}")
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    set(batched "")
    set(alone "")
    foreach(test IN LISTS "tests_${suite}")
      set(full "${suite}.${test}")
      if(full IN_LIST long_names OR suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
        list(APPEND alone "${full}")
      else()
        list(APPEND batched "${full}")
      endif()
    endforeach()
    list(LENGTH batched count)
    if(count EQUAL 1)
      list(APPEND alone ${batched})
    elseif(count GREATER 1)
      # The suite's tests but those that run alone (gtest leaves the disabled ones out).
      set(filter "${suite}.*")
      set(apart "")
      foreach(full IN LISTS alone)
        if(NOT full MATCHES "(^|[./])DISABLED_")
          list(APPEND apart "${full}")
        endif()
      endforeach()
      if(apart)
        list(JOIN apart ":" apart)
        string(APPEND filter "-${apart}")
      endif()
      # A batch reports its tests' skips as passes: a skip regex would also match a batch in
      # which one test skipped and another failed.
      qv7_batch_entry_quote(name "${suite}.*")
      qv7_batch_entry_quote(q_filter "--gtest_filter=${filter}")
      # Larger batches start before smaller ones; the measured long tests, with costs in
      # seconds, before both.
      math(EXPR cost "${count} / 10")
      string(APPEND script "add_test(${name} ${q_exe} ${q_filter})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${q_dir} COST ${cost}${props})\n")
    endif()
    foreach(full IN LISTS alone)
      string(REGEX REPLACE "(^|[./])DISABLED_" "\\1" shown "${full}")
      qv7_batch_entry_quote(name "${shown}")
      qv7_batch_entry_quote(q_filter "--gtest_filter=${full}")
      string(APPEND script "add_test(${name} ${q_exe} ${q_filter} --gtest_also_run_disabled_tests)\n")
      if(full MATCHES "(^|[./])DISABLED_")
        string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
      endif()
      string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${q_dir}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]${props})\n")
    endforeach()
  endforeach()
  file(WRITE "${out}" "${script}")
endfunction()
