# Reads CHANGELOG, the one list of releases, and writes from it what the packages carry:
#   STOPWATCH_RELEASE_DATE       the date of the newest release, which must be this project's version
#   STOPWATCH_DEBIAN_CHANGELOG   the Debian changelog, every release
#   STOPWATCH_METAINFO_RELEASES  the metainfo's <release> elements, every release
set(changelog_file ${PROJECT_SOURCE_DIR}/CHANGELOG)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_file})
file(STRINGS ${changelog_file} changelog_lines ENCODING UTF-8)

set(STOPWATCH_DEBIAN_CHANGELOG "")
set(STOPWATCH_METAINFO_RELEASES "")
set(release_version "")

# Ends the release being read: its Debian entry and its metainfo element.
macro(stopwatch_end_release)
  if(release_version)
    if(NOT release_debian_items)
      message(FATAL_ERROR "CHANGELOG: release ${release_version} lists no changes")
    endif()
    execute_process(COMMAND date -u -R -d "${release_date} 12:00:00"
      OUTPUT_VARIABLE debian_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(STOPWATCH_DEBIAN_CHANGELOG)
      string(APPEND STOPWATCH_DEBIAN_CHANGELOG "\n")
    endif()
    string(APPEND STOPWATCH_DEBIAN_CHANGELOG
      "${STOPWATCH_PACKAGE_NAME} (${release_version}) unstable; urgency=medium\n\n"
      "${release_debian_items}\n -- ${STOPWATCH_CONTACT}  ${debian_date}\n")
    string(APPEND release_metainfo_items "</li>\n")
    string(APPEND STOPWATCH_METAINFO_RELEASES
      "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
      "      <description translate=\"no\">\n        <ul>\n${release_metainfo_items}        </ul>\n"
      "      </description>\n    </release>\n")
  endif()
endmacro()

foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^([0-9][0-9.]*) ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    stopwatch_end_release()
    set(release_version ${CMAKE_MATCH_1})
    set(release_date ${CMAKE_MATCH_2})
    set(release_debian_items "")
    set(release_metainfo_items "")
    if(NOT STOPWATCH_RELEASE_DATE)
      set(STOPWATCH_RELEASE_DATE ${release_date})
      if(NOT release_version VERSION_EQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG: the newest release is ${release_version}, the project is ${PROJECT_VERSION}")
      endif()
    endif()
    continue()
  endif()
  if(NOT release_version)
    message(FATAL_ERROR "CHANGELOG: '${line}' comes before the first release line")
  endif()
  string(REPLACE "&" "&amp;" text "${line}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  if(line MATCHES "^- (.*)")
    string(APPEND release_debian_items "  * ${CMAKE_MATCH_1}\n")
    if(release_metainfo_items)
      string(APPEND release_metainfo_items "</li>\n")
    endif()
    string(SUBSTRING "${text}" 2 -1 text)
    string(APPEND release_metainfo_items "          <li>${text}")
  elseif(line MATCHES "^  (.*)" AND release_debian_items)
    string(APPEND release_debian_items "    ${CMAKE_MATCH_1}\n")
    string(STRIP "${text}" text)
    string(APPEND release_metainfo_items " ${text}")
  else()
    message(FATAL_ERROR "CHANGELOG: '${line}' is neither a release, a change nor its continuation")
  endif()
endforeach()
stopwatch_end_release()
