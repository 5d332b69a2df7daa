# Debian packages made with "cpack -G DEB", one per install component, split
# as Debian does it: kelm-kit (the programs), libmerrow7 (the shared library,
# named after its soname so that two sonames can be installed side by side)
# and libmerrow-dev (header, link, pkg-config and CMake files, merrow(3)).
set(KELM_PACKAGE_CONTACT "kelm kit maintainers <maintainers@kelm-kit.example>"
    CACHE STRING "Maintainer field of the Debian packages")
set(KELM_DEBIAN_DOC ${CMAKE_BINARY_DIR}/debian-doc)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelm-kit)
set(CPACK_PACKAGE_VENDOR "kelm kit")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KELM_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kit)
if(TARGET merrow)
  list(APPEND CPACK_COMPONENTS_ALL library development)
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_KIT_PACKAGE_NAME kelm-kit)
set(CPACK_DEBIAN_KIT_PACKAGE_SECTION database)
# The local-server command and brannock run the server's own programs.
set(CPACK_DEBIAN_KIT_PACKAGE_RECOMMENDS "postgresql")
# kelmj opens readline only for interactive editing: the library is not among
# the linked ones that the packaging tools read the dependencies from.
# brannock's message boxes are Japanese and its dialog asks for the IPA gothic
# face: a machine without a Japanese font shows empty boxes in their place.
# (The libraries' dependencies are added to this by dpkg-shlibdeps.)
set(CPACK_DEBIAN_KIT_PACKAGE_DEPENDS "libreadline8, fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_KIT_DESCRIPTION
    "PostgreSQL terminal and server manager for Shift_JIS installations
kelm kit is a developer kit for PostgreSQL servers, made for Japanese
installations whose text is Shift_JIS (code page 932). This package holds
kelmj, an interactive SQL terminal whose messages are Japanese and which
speaks Shift_JIS to the server; kelmj-local, which opens kelmj on a private
server of the kit's own; and brannock, a dialog (or text screen) that starts
the server, restarts it whenever it ends and stops it on request.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libmerrow7)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The library's folder changed: ld.so's cache is rebuilt by dpkg's trigger.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/share/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "kelm kit easy-access library for PostgreSQL clients
libmerrow gives C programs a very small interface to a PostgreSQL server:
connect with one connection string, run queries under a process-wide error
policy and fetch rows straight into the program's variables. It also exports
the libpq entries such a program needs, so it links with this library alone.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmerrow-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libpq-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "kelm kit easy-access library for PostgreSQL clients (development files)
libmerrow gives C programs a very small interface to a PostgreSQL server:
connect with one connection string, run queries under a process-wide error
policy and fetch rows straight into the program's variables.
.
This package holds the header merrow.h, the pkg-config file merrow.pc, the
CMake package (find_package(merrow), target merrow::merrow) and merrow(3).")

# Every Debian package carries its copyright file and a changelog; they go
# into the packages only, not into a plain "cmake --install".
string(TIMESTAMP KELM_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/share/debian/changelog.in ${KELM_DEBIAN_DOC}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${KELM_DEBIAN_DOC}/changelog.Debian.gz
                   COMMAND gzip -9nc ${KELM_DEBIAN_DOC}/changelog.Debian > ${KELM_DEBIAN_DOC}/changelog.Debian.gz
                   DEPENDS ${KELM_DEBIAN_DOC}/changelog.Debian VERBATIM)
add_custom_target(kelm_debian_changelog ALL DEPENDS ${KELM_DEBIAN_DOC}/changelog.Debian.gz)
foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  install(FILES ${CMAKE_SOURCE_DIR}/share/debian/copyright ${KELM_DEBIAN_DOC}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# kelmj links the C++ run-time statically (terminal/CMakeLists.txt, for its
# start-up cost), so kelm-kit carries code of the gcc source package: Debian's
# Built-Using field names it with its version, read here from the package
# that holds the libstdc++.a the compiler links. CPack has no variable for the
# field; the script adds it to the built package's control file.
if(NOT KELM_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                  OUTPUT_VARIABLE kelm_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH ${kelm_libstdcxx} kelm_libstdcxx)
  execute_process(COMMAND dpkg-query -S ${kelm_libstdcxx} OUTPUT_VARIABLE kelm_owner
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE kelm_owner_status ERROR_QUIET)
  if(kelm_owner_status EQUAL 0)
    string(REGEX REPLACE ":.*" "" kelm_owner "${kelm_owner}")
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})"
                            ${kelm_owner}
                    OUTPUT_VARIABLE CPACK_KELM_BUILT_USING OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_built_using.cmake)
  endif()
endif()

include(CPack)

