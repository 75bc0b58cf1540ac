# The installed tree as its users meet it: "cmake --install" into a fresh prefix, a C11 program
# built with the C compiler against the installed header and pkg-config file (never the source
# folder), then every window-less mode of the installed qv7 on a copy of the bundled example,
# the host link with a host program in C.
#   cmake -DBUILD=<build> -DSOURCE=<source> -DCC=<c compiler> -DCXX=<c++ compiler>
#         [-DSANITIZE=ON] -P this
cmake_minimum_required(VERSION 3.25)
find_program(PKG_CONFIG pkg-config REQUIRED)
set(root ${BUILD}/installed_tree)
set(prefix ${root}/prefix)
set(work ${root}/work)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${work})

function(run)  # run(<expected status> <what> <command...>): stops the check on another status
  set(expected ${ARGV0})
  set(what ${ARGV1})
  list(SUBLIST ARGV 2 -1 command)
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${work} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL expected)
    message(FATAL_ERROR "${what}: status ${rc}, not ${expected}\n${command}\n${out}\n${err}")
  endif()
  set(run_out "${out}" PARENT_SCOPE)
  set(run_err "${err}" PARENT_SCOPE)
endfunction()

run(0 "install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# The C caller: the installed header and library only.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "")
file(GLOB_RECURSE pc_files ${prefix}/*/qv7channel.pc)
if(NOT pc_files)
  message(FATAL_ERROR "no qv7channel.pc was installed under ${prefix}")
endif()
list(GET pc_files 0 pc)
get_filename_component(pcdir ${pc} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(0 "pkg-config" ${PKG_CONFIG} --cflags --libs qv7channel)
separate_arguments(flags UNIX_COMMAND "${run_out}")
run(0 "pkg-config libdir" ${PKG_CONFIG} --variable=libdir qv7channel)
string(STRIP "${run_out}" libdir)
# The versioned name with its SONAME, and the development link beside it.
if(NOT EXISTS ${libdir}/libqv7channel.so.1 OR NOT EXISTS ${libdir}/libqv7channel.so)
  message(FATAL_ERROR "libqv7channel.so.1 and libqv7channel.so are not both in ${libdir}")
endif()
set(caller ${SOURCE}/tests/channel/c_caller/c_caller.c)
# A library built with the sanitizers needs their runtime loaded first, as the caller's.
set(sanitize "")
if(SANITIZE)
  set(sanitize -fsanitize=address,undefined)
endif()
run(0 "C11 build against the installed tree"
    ${CC} -std=c11 -Wall -Wextra -Wpedantic -Werror ${sanitize} ${caller} ${flags} -lm
    -Wl,-rpath,${libdir} -o ${work}/c_caller)
run(0 "the header as C++" ${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
    -x c++ ${caller} ${flags})
run(0 "the C caller" ${work}/c_caller)

# Every mode that needs no display, from the installed program on the PATH's link.
set(qv7 ${prefix}/bin/qv7)
set(ENV{HOME} ${work})
set(ENV{XDG_DATA_HOME} ${work}/data)
set(ENV{XDG_CONFIG_HOME} ${work}/config)
set(ENV{TMPDIR} ${work})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
unset(ENV{XDG_RUNTIME_DIR})
configure_file(${SOURCE}/examples/open_run_save/two_crossings.qv7 ${work}/p.qv7 COPYONLY)

run(0 "--version" ${qv7} --version)
run(0 "-launch_tests 1" ${qv7} -launch_tests 1)
run(0 "-openrunsave" ${qv7} -openrunsave p.qv7)
foreach(ext rst rsql plt)
  if(NOT EXISTS ${work}/p.${ext})
    message(FATAL_ERROR "-openrunsave wrote no p.${ext}")
  endif()
endforeach()
run(0 "-openrunsaveplots" ${qv7} -openrunsaveplots p.qv7)
file(GLOB pictures ${work}/p--Crossing*--WaterProfile*.bmp)
if(NOT pictures)
  message(FATAL_ERROR "-openrunsaveplots drew no profile picture")
endif()
run(0 "-buildflowtwtable" ${qv7} -buildflowtwtable TWINC 1 p.qv7)
run(0 "-buildhwtwtable" ${qv7} -buildhwtwtable HWINC 1 TWINC 1 p.qv7)
run(0 "-buildfullreport GENERATE" ${qv7} -buildfullreport GENERATE p.qv7)
if(NOT run_out MATCHES "The document was written: ${work}/p.docx" OR NOT EXISTS ${work}/p.docx)
  message(FATAL_ERROR "-buildfullreport GENERATE named no document:\n${run_out}")
endif()
run(0 "-open_dlg past the last crossing" ${qv7} -open_dlg 5 0 0 p.qv7)
# The host mode answers a host written in C: Mill Creek at 103 ft.
run(0 "the C host's build" ${CC} -std=c11 -Wall -Wextra -Wpedantic -Werror
    ${SOURCE}/tests/channel/c_caller/shared_memory_host.c -o ${work}/shared_memory_host)
run(0 "-runsharedmemory" ${work}/shared_memory_host ${qv7} p.qv7
    5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e 103)
foreach(stream run_out run_err)
  if(${stream} MATCHES "not completely installed")
    message(FATAL_ERROR "the installed program misses its files:\n${${stream}}")
  endif()
endforeach()
message(STATUS "the installed tree runs")
