# The publisher named by the Debian package and the Windows installer.
set(QUILLREST_VENDOR "the Quillrest developers")

# Windows: `windows-packages` makes the per-user installer and the portable zip
# in dist/ of the build folder (scripts/build-windows.sh). An own NSIS script
# rather than CPack's NSIS generator: CPack's template asks for administrator
# rights and writes to Program Files and HKLM, and its stub is 32-bit, which
# Debian's 64-bit-only Wine cannot run in the tests; a per-user installer with
# an opt-in start with Windows and a choice to keep the settings would need a
# copy of that whole template anyway.
if(WIN32)
  add_custom_target(windows-packages
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DOUT_DIR=${CMAKE_BINARY_DIR}/dist
            -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${QUILLREST_VENDOR}
            -DICON=${PROJECT_SOURCE_DIR}/app/ui/win32/quillrest.ico
            -P ${PROJECT_SOURCE_DIR}/dist/windows/package.cmake
    COMMENT "Making the Windows installer and portable zip"
    VERBATIM USES_TERMINAL)
  add_dependencies(windows-packages quillrest kplinterface-1 kplsound-1)
  return()
endif()

# `cpack` in the build folder makes the Debian package from the install rules.
# Its dependencies are the shared libraries' packages (dpkg-shlibdeps, which
# finds libsndfile1 and libpulse0 too): nothing of the build or the tests.
set(QUILLREST_MAINTAINER "Quillrest maintainers <maintainers@users.noreply.c-seed-ba782ca3.example>"
    CACHE STRING "Maintainer named by the Debian package")

# A native package's documentation: its copyright and a compressed changelog.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillrest)
quillrest_gzipped(${PROJECT_SOURCE_DIR}/dist/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quillrest)

# The autostart entry lives in /etc: a configuration file the user may edit.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/deb/conffiles "/etc/xdg/autostart/quillrest.desktop\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillrest)
set(CPACK_PACKAGE_VENDOR "${QUILLREST_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${QUILLREST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "break reminder that makes you rest")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quillrest sits in the tray and counts work time. One minute before a rest it\n"
    "shows a balloon, fifteen seconds before it a countdown in the corner of the\n"
    "screen, then a rest screen over every monitor for the rest time. A rest ends\n"
    "early only with Ctrl+Alt+U and the right answer to a question.")
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install rules then see the package's own prefix: the autostart entry goes to /etc/xdg.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLREST_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runtime and the sound module are the package's own, found next to the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${QUILLREST_BIN_DIR})
# The sounds are MP3, which libsndfile decodes from 1.1.0 on; its symbols alone would let shlibdeps
# accept an older one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsndfile1 (>= 1.1.0)")
# The Chinese texts need a font with their characters, the countdowns the face metric-compatible
# with Courier New; without them Qt draws in another face (apt installs recommendations by default).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming | fonts-noto-cjk, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/deb/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
