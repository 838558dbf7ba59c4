# The documents an installation carries: the man pages, the license as
# Debian's copyright file and the changelog. Man pages and changelog are
# compressed as Debian's policy asks, without time stamps, so that two
# builds give the same bytes.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# The release's date, as help2man (through SOURCE_DATE_EPOCH) and Debian's
# changelog want it, so that a rebuild later gives the same pages.
execute_process(COMMAND date -u -d "${TUNELARK_RELEASE_DATE} 00:00:00 UTC" +%s
                OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -R -d "@${release_epoch}"
                OUTPUT_VARIABLE TUNELARK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(man_dir ${PROJECT_BINARY_DIR}/man)
set(TUNELARK_MAN_PAGES)

# The command line's page is made from its --help, so that it lists every
# option the program has; the include file adds what --help leaves out.
set(cli_include ${PROJECT_SOURCE_DIR}/packaging/man/tunelark-cli.h2m)
set(cli_helper ${PROJECT_SOURCE_DIR}/packaging/man/help-paragraphs)
add_custom_command(
  OUTPUT ${man_dir}/tunelark-cli.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
  COMMAND ${CMAKE_COMMAND} -E env TUNELARK_CLI=$<TARGET_FILE:tunelark-cli> SOURCE_DATE_EPOCH=${release_epoch}
          ${HELP2MAN} --no-info --section 1 --include ${cli_include}
          --output ${man_dir}/tunelark-cli.1 ${cli_helper}
  COMMAND ${GZIP} -9 -n -f ${man_dir}/tunelark-cli.1
  DEPENDS tunelark-cli ${cli_include} ${cli_helper}
  COMMENT "Writing the man page of tunelark-cli from its --help"
  VERBATIM)
list(APPEND TUNELARK_MAN_PAGES ${man_dir}/tunelark-cli.1.gz)

if(TARGET tunelark)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/tunelark.1.in ${man_dir}/tunelark.1 @ONLY)
  add_custom_command(
    OUTPUT ${man_dir}/tunelark.1.gz
    COMMAND ${GZIP} -9 -n -c ${man_dir}/tunelark.1 > ${man_dir}/tunelark.1.gz
    DEPENDS ${man_dir}/tunelark.1
    COMMENT "Compressing the man page of tunelark"
    VERBATIM)
  list(APPEND TUNELARK_MAN_PAGES ${man_dir}/tunelark.1.gz)
endif()

# Debian's machine-readable copyright file around the license's text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(STRIP "${license_text}" license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " TUNELARK_LICENSE_TEXT "${license_text}")
set(TUNELARK_COPYRIGHT_FILE ${PROJECT_BINARY_DIR}/packaging/copyright)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/copyright.in ${TUNELARK_COPYRIGHT_FILE} @ONLY)

set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/changelog.in ${changelog} @ONLY)
set(TUNELARK_CHANGELOG ${changelog}.gz)
add_custom_command(
  OUTPUT ${TUNELARK_CHANGELOG}
  COMMAND ${GZIP} -9 -n -c ${changelog} > ${TUNELARK_CHANGELOG}
  DEPENDS ${changelog}
  VERBATIM)

add_custom_target(tunelark_documents ALL DEPENDS ${TUNELARK_MAN_PAGES} ${TUNELARK_CHANGELOG})
