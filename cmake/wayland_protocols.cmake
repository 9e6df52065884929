# Client code for a Wayland protocol the system's wayland-protocols describes: wayland-scanner writes its
# header and its interface tables into the build folder, compiled into a static library of their own.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
find_program(STOPWATCH_WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(STOPWATCH_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT STOPWATCH_WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols is not installed (Debian: wayland-protocols)")
endif()

# stopwatch_wayland_protocol(<target> <path under wayland-protocols' folder, without .xml>)
function(stopwatch_wayland_protocol target protocol)
  get_filename_component(name ${protocol} NAME)
  set(xml ${STOPWATCH_WAYLAND_PROTOCOLS_DIR}/${protocol}.xml)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland_protocols)
  add_custom_command(
    OUTPUT ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${STOPWATCH_WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
    COMMAND ${STOPWATCH_WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  add_library(${target} STATIC ${dir}/${name}-protocol.c ${dir}/${name}-client-protocol.h)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
