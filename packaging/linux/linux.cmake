# The Debian package's files and its control fields. Text files naming the product or the release are written
# from templates, the changelog from CHANGELOG; the manual page and the changelog are compressed here, without
# timestamps, as Debian's tools do.
set(linux_out ${CMAKE_CURRENT_BINARY_DIR}/linux)
set(STOPWATCH_LINUX_OUT_DIR ${linux_out} PARENT_SCOPE)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package})

# The search words, in each file's own form.
list(JOIN STOPWATCH_KEYWORDS ";" STOPWATCH_DESKTOP_KEYWORDS)
string(APPEND STOPWATCH_DESKTOP_KEYWORDS ";")
set(STOPWATCH_METAINFO_KEYWORDS "")
foreach(keyword IN LISTS STOPWATCH_KEYWORDS)
  string(APPEND STOPWATCH_METAINFO_KEYWORDS "    <keyword>${keyword}</keyword>\n")
endforeach()
# Each screenshot's size, from its PNG header (width and height, big-endian, at byte 16): <NAME>_WIDTH and
# <NAME>_HEIGHT for the screenshot STOPWATCH_<NAME>.
foreach(name SCREENSHOT SCALED_SCREENSHOT)
  set(png ${PROJECT_SOURCE_DIR}/${STOPWATCH_${name}})
  file(READ ${png} png_size OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${png_size} 0 8 width)
  string(SUBSTRING ${png_size} 8 8 height)
  math(EXPR STOPWATCH_${name}_WIDTH "0x${width}")
  math(EXPR STOPWATCH_${name}_HEIGHT "0x${height}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
endforeach()

# The desktop entry and the metainfo in English, then with every translation merged in by gettext.
set(STOPWATCH_UNTRANSLATED_DIR ${linux_out}/untranslated)
set(STOPWATCH_PO_DIR ${CMAKE_CURRENT_SOURCE_DIR}/linux/po)
set(STOPWATCH_UNTRANSLATED_DIR ${STOPWATCH_UNTRANSLATED_DIR} PARENT_SCOPE)
set(STOPWATCH_PO_DIR ${STOPWATCH_PO_DIR} PARENT_SCOPE)
configure_file(linux/desktop-entry.in ${STOPWATCH_UNTRANSLATED_DIR}/${STOPWATCH_APP_ID}.desktop @ONLY)
configure_file(linux/metainfo.xml.in ${STOPWATCH_UNTRANSLATED_DIR}/${STOPWATCH_APP_ID}.metainfo.xml @ONLY)
find_program(STOPWATCH_MSGFMT msgfmt REQUIRED)
file(STRINGS ${STOPWATCH_PO_DIR}/LINGUAS languages REGEX "^[^#]")
list(TRANSFORM languages REPLACE "(.+)" "${STOPWATCH_PO_DIR}/\\1.po" OUTPUT_VARIABLE po_files)
set(translated)
foreach(kind desktop metainfo.xml)
  set(file ${STOPWATCH_APP_ID}.${kind})
  if(kind STREQUAL desktop)
    set(merge --desktop)
  else()
    set(merge --xml)
  endif()
  add_custom_command(OUTPUT ${linux_out}/${file}
    COMMAND ${STOPWATCH_MSGFMT} ${merge} --template=${STOPWATCH_UNTRANSLATED_DIR}/${file} -d ${STOPWATCH_PO_DIR}
            -o ${linux_out}/${file}
    DEPENDS ${STOPWATCH_UNTRANSLATED_DIR}/${file} ${STOPWATCH_PO_DIR}/LINGUAS ${po_files}
    COMMENT "Merging the translations into ${file}" VERBATIM)
  list(APPEND translated ${linux_out}/${file})
endforeach()
add_custom_target(translated_desktop_files ALL DEPENDS ${translated})
# What the program tells a screen reader, as a template, from its own tables.
set(STOPWATCH_PROGRAM_TEXTS ${linux_out}/program-texts.pot)
set(STOPWATCH_PROGRAM_TEXTS ${STOPWATCH_PROGRAM_TEXTS} PARENT_SCOPE)
add_custom_command(OUTPUT ${STOPWATCH_PROGRAM_TEXTS} COMMAND program_texts ${STOPWATCH_PROGRAM_TEXTS}
  DEPENDS program_texts COMMENT "Listing what the program says" VERBATIM)
add_custom_target(program_texts_template ALL DEPENDS ${STOPWATCH_PROGRAM_TEXTS})
# `cmake --build <dir> --target update_translations`: the template anew from the English files, and each
# language's file brought up to it (new texts then wait there, untranslated, for a translator).
add_custom_target(update_translations
  COMMAND bash ${STOPWATCH_PO_DIR}/update-translations.sh ${STOPWATCH_UNTRANSLATED_DIR}/${STOPWATCH_APP_ID}.desktop
          ${STOPWATCH_UNTRANSLATED_DIR}/${STOPWATCH_APP_ID}.metainfo.xml ${STOPWATCH_PROGRAM_TEXTS} ${package}
          ${STOPWATCH_BUGTRACKER}
  DEPENDS ${STOPWATCH_PROGRAM_TEXTS} VERBATIM)

configure_file(linux/copyright.in ${linux_out}/copyright @ONLY)
file(WRITE ${linux_out}/changelog "${STOPWATCH_DEBIAN_CHANGELOG}")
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
