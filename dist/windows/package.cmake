# cmake -DBUILD_DIR=... -DOUT_DIR=... -DVERSION=... -DPUBLISHER=... -DICON=... -P package.cmake
#
# Makes the two Windows downloads from a built tree: the per-user installer
# (Quillrest.nsi through makensis) and the portable zip (the program folder, an
# empty profile\ that keeps the settings beside the program, a readme). Both
# take the program folder from the install rules, so they hold what
# `cmake --install` lays out and nothing else of the build folder (tests).
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR OUT_DIR VERSION PUBLISHER ICON)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "package.cmake: -D${var}=... is missing")
  endif()
endforeach()
find_program(MAKENSIS makensis REQUIRED)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(stage ${OUT_DIR}/stage/Quillrest)
set(portable ${OUT_DIR}/portable)
set(installer ${OUT_DIR}/Quillrest-${VERSION}-win64-setup.exe)
set(zip ${OUT_DIR}/Quillrest-${VERSION}-win64-portable.zip)

# OUT_DIR is this script's alone: no download of an earlier version stays beside the new ones.
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS ${stage}/Quillrest.exe)
  message(FATAL_ERROR "package.cmake: the install rules laid out no Quillrest.exe in ${stage}")
endif()

# The installer's file list, one folder at a time; the uninstaller removes
# exactly these files and then the folders, deepest first.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)
set(install_lines "")
set(remove_lines "")
set(folders "")
set(current_folder "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT folder STREQUAL current_folder)
    set(current_folder "${folder}")
    if(folder)
      string(REPLACE "/" "\\" windows_folder "${folder}")
      string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
      list(PREPEND folders "${windows_folder}")
    else()
      string(APPEND install_lines "  SetOutPath \"$INSTDIR\"\n")
    endif()
  endif()
  string(APPEND install_lines "  File \"${stage}/${file}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
foreach(folder IN LISTS folders)
  string(APPEND remove_lines "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(WRITE ${OUT_DIR}/files.nsh
     "!macro QuillrestInstallFiles\n${install_lines}!macroend\n!macro QuillrestRemoveFiles\n${remove_lines}!macroend\n")

# Windows wants four numbers in a version resource.
string(REGEX MATCHALL "[0-9]+" numbers "${VERSION}.0.0.0")
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "." version_quad)
execute_process(
  COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DVERSION_QUAD=${version_quad} "-DPUBLISHER=${PUBLISHER}"
          -DICON=${ICON} -DFILES=${OUT_DIR}/files.nsh -DOUTFILE=${installer} ${here}/Quillrest.nsi
  COMMAND_ERROR_IS_FATAL ANY)

# The readme as Notepad reads it everywhere: a byte-order mark and CR LF.
file(COPY ${stage} DESTINATION ${portable})
file(MAKE_DIRECTORY ${portable}/Quillrest/profile)
set(QUILLREST_VERSION ${VERSION})
file(READ ${here}/portable-readme.txt readme)
string(CONFIGURE "${readme}" readme @ONLY)
string(REPLACE "\n" "\r\n" readme "${readme}")
string(ASCII 239 187 191 bom)
file(WRITE ${portable}/Quillrest/readme.txt "${bom}${readme}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Quillrest WORKING_DIRECTORY ${portable}
                COMMAND_ERROR_IS_FATAL ANY)

foreach(made ${installer} ${zip})
  file(SIZE ${made} size)
  message(STATUS "${made}: ${size} bytes")
endforeach()
