# Both Windows programs carry the icon and a version resource read from the
# project version; Explorer shows them in the file's properties.
enable_language(RC)

function(tunelark_program_resource target description)
  set(TUNELARK_RC_PROGRAM ${target})
  set(TUNELARK_RC_DESCRIPTION "${description}")
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not report what it reads, so the icon is named here; the
  # script includes the icon's id from the sources.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
                              OBJECT_DEPENDS ${TUNELARK_ICON_ICO}
                              INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src)
  add_dependencies(${target} tunelark_icon)
endfunction()

if(TARGET tunelark)
  tunelark_program_resource(tunelark "Tunelark: play-page address to audio address")
endif()
tunelark_program_resource(tunelark-cli "Tunelark command line: play-page address to audio address")
