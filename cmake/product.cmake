# The product's names, derived once from its name, and its release. Every file that names the product (the
# desktop entry, the metainfo, the Debian package, the Windows version record, zip and installer) is written
# from these.
set(STOPWATCH_PRODUCT_NAME "Split Second")
# Debian package, installed program and Windows program file.
set(STOPWATCH_PACKAGE_NAME split-second)
# Reverse-DNS id of the desktop entry, the metainfo and the icon; also the window's WM class.
set(STOPWATCH_APP_ID io.github.splitsecond.SplitSecond)
# The Windows program's window class: the installer and uninstaller find a running copy by it.
set(STOPWATCH_WINDOW_CLASS StopwatchForm)
set(STOPWATCH_HOMEPAGE "https://github.com/splitsecond/split-second")
# What a software centre links to besides the home page.
set(STOPWATCH_BUGTRACKER "${STOPWATCH_HOMEPAGE}/issues")
set(STOPWATCH_VCS_BROWSER "${STOPWATCH_HOMEPAGE}")
set(STOPWATCH_HELP "${STOPWATCH_HOMEPAGE}#readme")
set(STOPWATCH_AUTHORS "The ${STOPWATCH_PRODUCT_NAME} authors")
set(STOPWATCH_EMAIL split-second@users.noreply.github.com)
set(STOPWATCH_CONTACT "${STOPWATCH_AUTHORS} <${STOPWATCH_EMAIL}>")
set(STOPWATCH_COPYRIGHT_YEAR 2026)
set(STOPWATCH_COPYRIGHT "Copyright (c) ${STOPWATCH_COPYRIGHT_YEAR} ${STOPWATCH_AUTHORS}")
set(STOPWATCH_SUMMARY "Shaped desktop stopwatch counting minutes, seconds and ticks")
# The search words of the desktop entry and of the metainfo.
set(STOPWATCH_KEYWORDS stopwatch timer clock chronograph count)
# The software centre's screenshots, made by scripts/make-pictures.sh, and what they show.
set(STOPWATCH_SCREENSHOT docs/screenshot.png)
set(STOPWATCH_SCREENSHOT_CAPTION "The stopwatch counting, on an empty desktop")
set(STOPWATCH_SCALED_SCREENSHOT docs/screenshot-200.png)
set(STOPWATCH_SCALED_SCREENSHOT_CAPTION "The same on a display scaled to 200 %, drawn anew for it")

# Every release with its date and changes, read from the one changelog (STOPWATCH_RELEASE_DATE is this one's).
include(${CMAKE_CURRENT_LIST_DIR}/releases.cmake)

# The Windows version record keeps the form "1.00": major and two-digit minor.
if(PROJECT_VERSION_MINOR LESS 10)
  set(STOPWATCH_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
  set(STOPWATCH_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
set(STOPWATCH_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, 0")

# For C++ and the resource compiler: #include "product.h".
set(STOPWATCH_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product.h.in ${STOPWATCH_GENERATED_DIR}/product.h @ONLY)
add_library(stopwatch_product INTERFACE)
target_include_directories(stopwatch_product INTERFACE ${STOPWATCH_GENERATED_DIR})
