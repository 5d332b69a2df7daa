# Run by cpack after the packages are built: adds "Built-Using:" (the source
# package of the statically linked C++ run-time) to the control file of
# kelm-kit, rebuilding that package with dpkg-deb.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(NOT name MATCHES "^kelm-kit_.*\\.deb$" OR NOT CPACK_KELM_BUILT_USING)
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/built-using-tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  if(NOT control MATCHES "\nBuilt-Using:")
    string(REGEX REPLACE "\n(Description:)" "\nBuilt-Using: ${CPACK_KELM_BUILT_USING}\n\\1"
                         control "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
