# The libraries the audio module links on Windows, cross-built as static
# libraries by scripts/build-windows-deps (which `make windows` runs first)
# into build/windows/deps/current. Each becomes an imported target whose
# dependencies, the libraries' own and Windows' (bcrypt, ...), are read from
# its pkg-config file, so that a module links them as on Linux:
#
#   Tunelark::FFmpeg     libavformat, libavcodec, libswresample, libavutil
#                        (each also alone: Tunelark::avformat, ...), with
#                        LAME and libopus inside
#   Tunelark::ebur128    libebur128
#   Tunelark::TagLib     TagLib (with TAGLIB_STATIC, so no dllimport)
#
# TUNELARK_WINDOWS_LICENSES_DIR holds each library's licence texts, which
# the zip and the installer carry.
set(TUNELARK_WINDOWS_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/windows/deps/current CACHE PATH
    "The prefix scripts/build-windows-deps made for the Windows audio libraries")
if(NOT EXISTS ${TUNELARK_WINDOWS_DEPS_DIR}/.complete)
  message(FATAL_ERROR "The Windows audio libraries are not built in ${TUNELARK_WINDOWS_DEPS_DIR}: "
                      "run scripts/build-windows-deps (make windows runs it)")
endif()
# The key's own folder, so that a new build of the libraries shows in the
# compile commands and the next configure picks it.
file(REAL_PATH ${TUNELARK_WINDOWS_DEPS_DIR} tunelark_deps)
find_program(TUNELARK_PKG_CONFIG pkg-config REQUIRED)

# What pkg-config says of a .pc in the prefix, in static form, as a list.
function(tunelark_deps_pkg_config out what module)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${tunelark_deps}/lib/pkgconfig PKG_CONFIG_PATH=
            ${TUNELARK_PKG_CONFIG} --static ${what} ${module}
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(items UNIX_COMMAND "${text}")
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# Tunelark::NAME for lib/libNAME.a of the prefix, made once.
function(tunelark_deps_library name)
  if(NOT TARGET Tunelark::${name})
    add_library(Tunelark::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(Tunelark::${name} PROPERTIES IMPORTED_LOCATION ${tunelark_deps}/lib/lib${name}.a)
  endif()
endfunction()

# The target of a .pc: its own library, its include folders and
# definitions, and every library it needs, ours as targets and Windows' by
# name, in the order pkg-config gives.
function(tunelark_deps_module module)
  tunelark_deps_pkg_config(libraries --libs-only-l ${module})
  tunelark_deps_pkg_config(includes --cflags-only-I ${module})
  tunelark_deps_pkg_config(options --cflags-only-other ${module})
  list(POP_FRONT libraries own)
  string(REGEX REPLACE "^-l" "" own ${own})
  tunelark_deps_library(${own})
  set(needs)
  foreach(library IN LISTS libraries)
    string(REGEX REPLACE "^-l" "" library ${library})
    if(library STREQUAL own)
      continue()
    elseif(EXISTS ${tunelark_deps}/lib/lib${library}.a)
      tunelark_deps_library(${library})
      list(APPEND needs Tunelark::${library})
    else()
      list(APPEND needs ${library})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES needs)
  list(TRANSFORM includes REPLACE "^-I" "")
  # <taglib/mpegfile.h> as well as <mpegfile.h>.
  list(APPEND includes ${tunelark_deps}/include)
  list(REMOVE_DUPLICATES includes)
  set_target_properties(Tunelark::${own} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_OPTIONS "${options}"
    INTERFACE_LINK_LIBRARIES "${needs}")
endfunction()

# In the order they need each other, so that each needed library's
# target exists with its own needs when a later one names it.
foreach(module IN ITEMS opus libebur128 taglib libavutil libswresample libavcodec libavformat)
  tunelark_deps_module(${module})
endforeach()

add_library(Tunelark::FFmpeg INTERFACE IMPORTED GLOBAL)
target_link_libraries(Tunelark::FFmpeg INTERFACE Tunelark::avformat Tunelark::avcodec Tunelark::swresample
                      Tunelark::avutil)
# TagLib's headers import its functions from a DLL unless told that it is
# static, which its .pc does not say.
set_property(TARGET Tunelark::tag APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS TAGLIB_STATIC)
add_library(Tunelark::TagLib ALIAS Tunelark::tag)

set(TUNELARK_WINDOWS_LICENSES_DIR ${tunelark_deps}/share/licenses)
