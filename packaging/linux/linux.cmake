# The Debian package's files and its control fields. Text files naming the product or the release are written
# from templates; the manual page and the changelog are compressed here, without timestamps, as Debian's
# tools do.
set(linux_out ${CMAKE_CURRENT_BINARY_DIR}/linux)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package})
# The changelog carries the release date, not the build date.
execute_process(COMMAND date -u -R -d "${STOPWATCH_RELEASE_DATE} 12:00:00"
  OUTPUT_VARIABLE STOPWATCH_RELEASE_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

configure_file(linux/desktop-entry.in ${linux_out}/${STOPWATCH_APP_ID}.desktop @ONLY)
configure_file(linux/metainfo.xml.in ${linux_out}/${STOPWATCH_APP_ID}.metainfo.xml @ONLY)
configure_file(linux/copyright.in ${linux_out}/copyright @ONLY)
configure_file(linux/changelog.in ${linux_out}/changelog @ONLY)
configure_file(linux/manual-page.1.in ${linux_out}/${package}.1 @ONLY)
foreach(text changelog ${package}.1)
  execute_process(COMMAND gzip -9nc ${linux_out}/${text} OUTPUT_FILE ${linux_out}/${text}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(PROGRAMS $<TARGET_FILE:stopwatch> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${package})
# install(PROGRAMS) has no strip of its own: strip as Debian's packaging tools do when asked to.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${package}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${linux_out}/${STOPWATCH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_out}/${STOPWATCH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${STOPWATCH_ARTWORK_DIR}/icons/appicon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${STOPWATCH_APP_ID}.png)
endforeach()
install(FILES ${STOPWATCH_ARTWORK_DIR}/icons/appicon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${STOPWATCH_APP_ID}.svg)
install(FILES ${linux_out}/${package}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_out}/copyright ${linux_out}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # split-second_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland plugin is loaded at run time, so no library dependency names it; without it a Wayland session
# falls back to XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STOPWATCH_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${STOPWATCH_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
A small desktop stopwatch in a borderless window cut to the shape of a
stopwatch drawing: only the stopwatch itself sits on the desktop.

It counts minutes, seconds and ticks of 20 ms. The top pusher starts and
stops the count, the left one sets it back to zero and the right one ends
the program; dragging the body moves it. It reads and saves nothing: every
run starts at zero.]])
