# Install rules of the kit: the programs, libmerrow with what a C programmer
# expects (header, pkg-config file, CMake package), man pages, the desktop
# entry of brannock and the shell completion of kelmj. Components: kit
# (programs), library (the shared library), development (what compiling
# against it needs); the Debian packages follow them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KELM_SHARE_SOURCE ${CMAKE_SOURCE_DIR}/share)
set(KELM_SHARE_BUILD ${CMAKE_BINARY_DIR}/share)

# Man pages are installed compressed, as Debian ships them; man reads them so.
# The version of project() takes the place of @KELM_VERSION@ in them.
set(KELM_VERSION ${PROJECT_VERSION})
function(kelm_man_page page section component)
  set(pages)
  foreach(language "" "ja/")
    set(source ${KELM_SHARE_SOURCE}/man/${language}${page}.${section})
    set(versioned ${KELM_SHARE_BUILD}/man/${language}${page}.${section})
    set(output ${versioned}.gz)
    configure_file(${source} ${versioned} @ONLY)
    add_custom_command(OUTPUT ${output}
                       COMMAND gzip -9nc ${versioned} > ${output}
                       DEPENDS ${versioned} VERBATIM)
    list(APPEND pages ${output})
  endforeach()
  add_custom_target(kelm_man_${page} ALL DEPENDS ${pages})
  list(GET pages 0 english)
  list(GET pages 1 japanese)
  install(FILES ${english} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT ${component})
  install(FILES ${japanese} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man${section}
          COMPONENT ${component})
endfunction()

# kelmj, its local-server command, page and completion.
install(TARGETS kelmj RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kit)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/kelmj-local.sh
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME kelmj-local COMPONENT kit)
# Its messages in English and Japanese, which it finds in ../share/kelm-kit.
install(FILES ${CMAKE_SOURCE_DIR}/scripts/messages.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kelm-kit COMPONENT kit)
kelm_man_page(kelmj 1 kit)
kelm_man_page(kelmj-local 1 kit)
install(FILES ${KELM_SHARE_SOURCE}/bash-completion/kelmj
              ${KELM_SHARE_SOURCE}/bash-completion/kelmj-local
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT kit)

# brannock and its menu entry.
if(TARGET brannock)
  install(TARGETS brannock RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kit)
  kelm_man_page(brannock 1 kit)
  install(FILES ${KELM_SHARE_SOURCE}/applications/brannock.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT kit)
  # The picture at 32x32, and drawn for every other size menus ask for.
  install(FILES ${KELM_SHARE_SOURCE}/icons/brannock.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps COMPONENT kit)
  install(FILES ${KELM_SHARE_SOURCE}/icons/brannock.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT kit)
endif()

# libmerrow: the library itself apart from what compiling against it needs.
if(TARGET merrow)
  # merrow.pc and the CMake package carry the kit's version, as the packages
  # do; the library file keeps its own (libmerrow.so.7.1.0).
  set(KELM_MERROW_VERSION ${PROJECT_VERSION})
  get_target_property(KELM_MERROW_FILE_VERSION merrow VERSION)
  get_target_property(KELM_MERROW_SOVERSION merrow SOVERSION)
  install(TARGETS merrow
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
                  COMPONENT library NAMELINK_COMPONENT development)
  install(FILES ${CMAKE_SOURCE_DIR}/easy/merrow.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
  kelm_man_page(merrow 3 development)

  # The pkg-config file names the prefix the install really uses (--prefix may
  # differ from the configured one), so it is written at install time, straight
  # into place: installs into other prefixes may run at the same time.
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(libdir \"${CMAKE_INSTALL_LIBDIR}\")
    set(includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(version \"${KELM_MERROW_VERSION}\")
    set(installed \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/merrow.pc\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${installed}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/cmake/install/merrow.pc.in\"
                   \"\$ENV{DESTDIR}\${installed}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${installed}\")
    " COMPONENT development)

  # The CMake package finds its files relative to itself, so it moves with the prefix.
  set(KELM_MERROW_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/merrow)
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/install/merrow-config.cmake.in
                                ${CMAKE_BINARY_DIR}/install/merrow-config.cmake
                                INSTALL_DESTINATION ${KELM_MERROW_CMAKE_DIR}
                                PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/merrow-config-version.cmake
                                   VERSION ${KELM_MERROW_VERSION}
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/install/merrow-config.cmake
                ${CMAKE_BINARY_DIR}/install/merrow-config-version.cmake
          DESTINATION ${KELM_MERROW_CMAKE_DIR} COMPONENT development)
endif()
