# On Windows the program folder is all there is: Quillrest.exe, the runtime
# and the sound module beside it, resource\ with the sounds; the installer and
# the portable zip (Packaging.cmake) are made from this layout. The runtime's
# import library is for linking only.
if(WIN32)
  install(TARGETS quillrest kplinterface-1 kplsound-1
          RUNTIME DESTINATION .
          LIBRARY DESTINATION .
          ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resource/ DESTINATION resource FILES_MATCHING PATTERN "*.mp3")
  return()
endif()

# The installed program, laid out as in the build tree: its folder whole under
# lib/quillrest/ (executable, runtime, sound module, resource/), bin/quillrest a
# relative link to it, so that the real folder of /proc/self/exe is the module
# folder wherever the prefix is. Then what a desktop needs to offer it: the
# menu entry, the icons, the AppStream file and the session's autostart entry.
include(GNUInstallDirs)

set(QUILLREST_INSTALL_DIR lib/quillrest)
set(QUILLREST_HOMEPAGE "https://quillrest.example" CACHE STRING
    "Home page named by the AppStream file; its pictures/ holds the screenshots")
set(dist ${PROJECT_SOURCE_DIR}/dist)

# Copies a file into the build folder, @-variables filled in, and compresses
# it there; -n leaves out the time stamp, so the same sources give the same files.
function(quillrest_gzipped source output)
  configure_file(${source} ${output} @ONLY)
  execute_process(COMMAND gzip -9nf ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Shared objects without the executable bit: they are loaded, never run.
install(TARGETS quillrest RUNTIME DESTINATION ${QUILLREST_INSTALL_DIR})
install(TARGETS kplinterface-1 kplsound-1
        LIBRARY DESTINATION ${QUILLREST_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resource/ DESTINATION ${QUILLREST_INSTALL_DIR}/resource
        FILES_MATCHING PATTERN "*.mp3")

# Made once in the build tree and installed as the link it is.
file(CREATE_LINK ../${QUILLREST_INSTALL_DIR}/quillrest ${CMAKE_CURRENT_BINARY_DIR}/quillrest-link SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillrest-link DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME quillrest)

quillrest_gzipped(${dist}/quillrest.1 ${CMAKE_CURRENT_BINARY_DIR}/quillrest.1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillrest.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${dist}/quillrest.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(icons ${PROJECT_SOURCE_DIR}/app/resources/icons)
install(FILES ${icons}/quillrest.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64)
  install(FILES ${icons}/quillrest-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quillrest.png)
endforeach()

configure_file(${dist}/quillrest.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/quillrest.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillrest.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The autostart entry is the menu entry with what the session's starter reads.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${dist}/quillrest.desktop ${dist}/autostart-keys.desktop)
file(READ ${dist}/quillrest.desktop entry)
file(READ ${dist}/autostart-keys.desktop autostart_keys)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/autostart/quillrest.desktop CONTENT "${entry}${autostart_keys}" @ONLY)
# The session reads $XDG_CONFIG_DIRS/autostart, which is /etc/xdg for a /usr
# prefix (as GNUInstallDirs does for etc/); decided when installing, since
# CPack installs to /usr whatever prefix the build was configured with.
# (file(INSTALL) adds DESTDIR itself.)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(quillrest_xdg /etc/xdg)
  else()
    set(quillrest_xdg \"\${CMAKE_INSTALL_PREFIX}/etc/xdg\")
  endif()
  file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/autostart/quillrest.desktop\"
       DESTINATION \"\${quillrest_xdg}/autostart\")
")
