# Shell completions of tunelark-cli. bash and zsh read the options from the
# program's --help when completing; fish has no such helper, so its script
# is written from --help here, whenever the program changes.
set(completions_dir ${PROJECT_SOURCE_DIR}/packaging/completions)
set(TUNELARK_BASH_COMPLETION ${completions_dir}/tunelark-cli.bash)
set(TUNELARK_ZSH_COMPLETION ${completions_dir}/_tunelark-cli)
set(TUNELARK_FISH_COMPLETION ${PROJECT_BINARY_DIR}/completions/tunelark-cli.fish)

add_custom_command(
  OUTPUT ${TUNELARK_FISH_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/completions
  COMMAND ${completions_dir}/fish-from-help $<TARGET_FILE:tunelark-cli> ${TUNELARK_FISH_COMPLETION}
  DEPENDS tunelark-cli ${completions_dir}/fish-from-help
  COMMENT "Writing the fish completion of tunelark-cli from its --help"
  VERBATIM)
add_custom_target(tunelark_fish_completion ALL DEPENDS ${TUNELARK_FISH_COMPLETION})
