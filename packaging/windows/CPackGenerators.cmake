# Read by cpack for each generator: the installer is tunelark-setup-VERSION.exe
# and holds the programs' folder itself, the zip keeps its named folder.
if(CPACK_GENERATOR MATCHES "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "tunelark-setup-${CPACK_PACKAGE_VERSION}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
