# The Windows distributables: one folder of four files, zipped by CPack and wrapped in an NSIS installer. The
# program is linked statically, so the only other files are the licence, the runtime's notices and a read-me.
set(windows_out ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(STOPWATCH_PROGRAM_FILE ${package}.exe)
configure_file(windows/README.txt.in ${windows_out}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows_out}/LICENSE.txt COPYONLY)
configure_file(windows/THIRD-PARTY-NOTICES.txt ${windows_out}/THIRD-PARTY-NOTICES.txt COPYONLY)
# Windows' own editors expect CRLF line ends in text files.
foreach(text LICENSE.txt THIRD-PARTY-NOTICES.txt)
  file(READ ${windows_out}/${text} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${windows_out}/${text} "${content}")
endforeach()

install(PROGRAMS $<TARGET_FILE:stopwatch> DESTINATION . RENAME ${STOPWATCH_PROGRAM_FILE})
install(FILES ${windows_out}/LICENSE.txt ${windows_out}/THIRD-PARTY-NOTICES.txt ${windows_out}/README.txt
  DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${release_name}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# `cmake --build <dir> --target windows_installer`: the same files, installed into a folder of their own and
# wrapped by makensis into packages/<name>-setup.exe.
find_program(STOPWATCH_MAKENSIS makensis)
if(STOPWATCH_MAKENSIS)
  set(stage ${windows_out}/installer-files)
  set(installer ${PROJECT_BINARY_DIR}/packages/${release_name}-windows-x64-setup.exe)
  # The installer keeps each file's time for the files it installs: given SOURCE_DATE_EPOCH, that time, as
  # the zip's entries have it, rather than when this build wrote them.
  set(stamp_files)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(stamp_files COMMAND find ${stage} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +)
  endif()
  add_custom_target(windows_installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage}
    ${stamp_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packages
    COMMAND ${STOPWATCH_MAKENSIS} -V2 -INPUTCHARSET UTF8
            "-DPRODUCT_NAME=${STOPWATCH_PRODUCT_NAME}" "-DAPP_ID=${STOPWATCH_APP_ID}"
            "-DPROGRAM_FILE=${STOPWATCH_PROGRAM_FILE}" "-DWINDOW_CLASS=${STOPWATCH_WINDOW_CLASS}"
            "-DVERSION=${PROJECT_VERSION}"
            "-DPUBLISHER=${STOPWATCH_AUTHORS}" "-DCOPYRIGHT=${STOPWATCH_COPYRIGHT}"
            "-DHOMEPAGE=${STOPWATCH_HOMEPAGE}" "-DFILES=${stage}" "-DICON=${STOPWATCH_ARTWORK_DIR}/appicon.ico"
            "-DOUTFILE=${installer}" ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.nsi
    DEPENDS stopwatch ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.nsi
    COMMENT "Making the installer ${installer}"
    VERBATIM)
endif()
