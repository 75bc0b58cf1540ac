# "cmake --install": the program folder (the executable with what it finds beside it: the shape
# database, the Qt module, the report program, the map viewer), a link to the program on the
# PATH, and the channel library for C callers with its header and pkg-config file.
#   <prefix>/libexec/qv7/      qv7, ShapeDB.dat (+ image), libqv7gui.so, ZoVozoda, Quillmap
#   <prefix>/bin/qv7           -> ../libexec/qv7/qv7 (the program folder is the link's target)
#   <prefix>/lib/libqv7channel.so.<N>, <prefix>/include/qv7/channel_exports.h,
#   <prefix>/lib/pkgconfig/qv7channel.pc
include(GNUInstallDirs)
set(QV7_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/qv7)

# The installed program finds the channel library relative to itself, wherever the tree lands.
file(RELATIVE_PATH qv7_lib_from_program /${QV7_PROGRAM_DIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(qv7 PROPERTIES INSTALL_RPATH "$ORIGIN/${qv7_lib_from_program}")

install(TARGETS qv7 RUNTIME DESTINATION ${QV7_PROGRAM_DIR})
# The Qt parts: absent from a build without Qt, whose program has no windows or reports.
foreach(optional qv7gui report_program quillmap)
  if(TARGET ${optional})
    install(TARGETS ${optional} RUNTIME DESTINATION ${QV7_PROGRAM_DIR}
            LIBRARY DESTINATION ${QV7_PROGRAM_DIR})
  endif()
endforeach()
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ShapeDB.dat
              ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ShapeDB.dat.img
        DESTINATION ${QV7_PROGRAM_DIR})
file(RELATIVE_PATH qv7_program_from_bin /${CMAKE_INSTALL_BINDIR} /${QV7_PROGRAM_DIR}/qv7)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/qv7\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"${qv7_program_from_bin}\" \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link} -> ${qv7_program_from_bin}\")")

install(TARGETS qv7channel LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/channel/channel_exports.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qv7)
# The file finds its tree from its own place, so the tree may be installed under any prefix.
file(RELATIVE_PATH QV7_PC_PREFIX_FROM_PCDIR /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" QV7_PC_PREFIX_FROM_PCDIR "${QV7_PC_PREFIX_FROM_PCDIR}")
configure_file(${CMAKE_SOURCE_DIR}/channel/qv7channel.pc.in
               ${CMAKE_BINARY_DIR}/qv7channel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/qv7channel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
