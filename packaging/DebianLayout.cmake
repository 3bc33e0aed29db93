# Run by cpack between staging the install and making the .deb: Debian keeps the programs of a
# package in section games in /usr/games (policy 11.11), and its menu entry names that path.
# The game finds its content the same way from there (/usr/games/../share/zoomtail).
foreach(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
  if(IS_DIRECTORY ${stage}/usr/bin)
    file(RENAME ${stage}/usr/bin ${stage}/usr/games)
    set(entry ${stage}/usr/share/applications/@ZT_APP_ID@.desktop)
    file(READ ${entry} text)
    string(REGEX REPLACE "\nExec=([^\n]*)" "\nExec=/usr/games/\\1" text "${text}")
    file(WRITE ${entry} "${text}")
    message(STATUS "zoomtail: programs in /usr/games (${stage})")
    return()
  endif()
endforeach()
message(FATAL_ERROR "zoomtail: no usr/bin in the package's staging folder")
