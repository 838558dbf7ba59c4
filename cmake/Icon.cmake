# The program's icon: one SVG drawing, rendered at build time into the PNG
# sizes that desktops look up, and on Windows into the .ico that windres
# puts into both programs.
set(TUNELARK_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icon/tunelark.svg)
set(TUNELARK_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TUNELARK_ICON_DIR ${PROJECT_BINARY_DIR}/icon)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(TUNELARK_ICON_PNGS)
foreach(size IN LISTS TUNELARK_ICON_SIZES)
  set(png ${TUNELARK_ICON_DIR}/${size}/${TUNELARK_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TUNELARK_ICON_DIR}/${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TUNELARK_ICON_SVG}
    DEPENDS ${TUNELARK_ICON_SVG}
    COMMENT "Rendering the icon at ${size} px"
    VERBATIM)
  list(APPEND TUNELARK_ICON_PNGS ${png})
endforeach()

set(TUNELARK_ICON_OUTPUTS ${TUNELARK_ICON_PNGS})
if(WIN32)
  # Windows picks from 16, 32, 48 and 256 for the title bar, the task bar
  # and Explorer.
  find_program(ICOTOOL icotool REQUIRED)
  set(TUNELARK_ICON_ICO ${TUNELARK_ICON_DIR}/tunelark.ico)
  add_custom_command(
    OUTPUT ${TUNELARK_ICON_ICO}
    COMMAND ${ICOTOOL} --create --output ${TUNELARK_ICON_ICO}
            ${TUNELARK_ICON_DIR}/16/${TUNELARK_APP_ID}.png
            ${TUNELARK_ICON_DIR}/32/${TUNELARK_APP_ID}.png
            ${TUNELARK_ICON_DIR}/48/${TUNELARK_APP_ID}.png
            --raw=${TUNELARK_ICON_DIR}/256/${TUNELARK_APP_ID}.png
    DEPENDS ${TUNELARK_ICON_PNGS}
    COMMENT "Packing the icon for Windows"
    VERBATIM)
  list(APPEND TUNELARK_ICON_OUTPUTS ${TUNELARK_ICON_ICO})
endif()

add_custom_target(tunelark_icon ALL DEPENDS ${TUNELARK_ICON_OUTPUTS})
