# Installation and the Debian package.
# Every destination is relative to the install prefix, so the same rules serve
# `cmake --install build --prefix DIR`, a DESTDIR staging install and CPack.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME ordalint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ordalint maintainers")

# Reproducible archives: every member's time is SOURCE_DATE_EPOCH, which
# packaging/cpack-project.cmake defaults to the last commit's time when cpack
# runs.
find_package(Git QUIET)
set(CPACK_ORDALINT_GIT "${GIT_EXECUTABLE}")
set(CPACK_ORDALINT_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack-project.cmake)

# On Windows: a zip of the programs (ordalint_program in CMakeLists.txt), the
# README and the licence, in one folder named after the package.
if(WIN32)
  install(TARGETS ${ORDALINT_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ordalint-${PROJECT_VERSION}-win64)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

install(TARGETS ${ORDALINT_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/.github/ordalint-problem-matcher.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/ordalint)

# Manual pages go out gzip-compressed, as Debian wants them; -n keeps the
# name and time stamp out, so that two builds give the same bytes.
set(ORDALINT_MAN_PAGES ordalint.1 ordalint-each.1 ordalint-lsp.1)
find_program(ORDALINT_GZIP gzip)
mark_as_advanced(ORDALINT_GZIP)
if(ORDALINT_GZIP)
  set(ORDALINT_MAN_OUTPUTS "")
  foreach(page ${ORDALINT_MAN_PAGES})
    set(source ${PROJECT_SOURCE_DIR}/man/${page})
    set(output ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${ORDALINT_GZIP} -9 -n -c ${source} > ${output}
      DEPENDS ${source}
      COMMENT "Compressing manual page ${page}"
      VERBATIM)
    list(APPEND ORDALINT_MAN_OUTPUTS ${output})
  endforeach()
  add_custom_target(ordalint_man_pages ALL DEPENDS ${ORDALINT_MAN_OUTPUTS})
  install(FILES ${ORDALINT_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  list(TRANSFORM ORDALINT_MAN_PAGES PREPEND ${PROJECT_SOURCE_DIR}/man/ OUTPUT_VARIABLE ORDALINT_MAN_SOURCES)
  install(FILES ${ORDALINT_MAN_SOURCES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The licence and the history, where Debian wants them: a machine-readable
# copyright file and a changelog in Debian's format, compressed like the
# manual pages. The copyright file names the code that is linked into the
# program but is not ordalint's own.
set(CPACK_PACKAGE_CONTACT "ordalint maintainers <ordalint@users.noreply.invalid>")
set(ORDALINT_RUNTIME_NOTE "")
if(ORDALINT_STATIC_RUNTIME AND NOT ORDALINT_SANITIZE)
  string(CONCAT ORDALINT_RUNTIME_NOTE "\n .\n"
    " /usr/bin/ordalint, /usr/bin/ordalint-each and /usr/bin/ordalint-lsp contain\n"
    " the GNU C++ runtime"
    " (libstdc++ and libgcc), linked in statically. It is under the GNU General\n"
    " Public License, version 3, with the GCC Runtime Library Exception, version\n"
    " 3.1, which lets a program compiled with GCC carry the runtime under the\n"
    " program's own licence (see the copyright file of Debian's libstdc++6\n"
    " package).")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(ORDALINT_GZIP)
  set(output ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ORDALINT_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
  add_custom_target(ordalint_changelog ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "validator for UEFI boot loader configuration files")
set(CPACK_PACKAGE_DESCRIPTION
  "ordalint checks the XML property list that configures a UEFI boot loader
(config.plist) before the machine is rebooted with it: the markup, every
key of the thirteen sections and every value's type, range and word list.
It prints one line per finding, naming the tag by its path and line.

ordalint takes one path and no options. ordalint-each is the command for
options, folders and fixes (ordalint-each --help lists them): several files
in one run, other output formats, pre-commit hooks and CI; a GitHub Actions
problem matcher turns its lines into annotations. ordalint-lsp is a
language server that shows the findings in editors.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The licence for the generators that carry one; a Debian package states it
# in its copyright file instead (above).
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_FREEBSD_PACKAGE_LICENSE MIT)
set(CPACK_NUGET_PACKAGE_LICENSE_EXPRESSION MIT)
set(CPACK_NUGET_PACKAGE_COPYRIGHT "Copyright (c) 2026 the ordalint authors")

# Directories, and the members of the .deb's outer archive
# (packaging/cpack-post-build.cmake), get fixed modes, not the builder's umask.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/cpack-post-build.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package needs the C runtime (and the C++ runtime when it is not linked
# in). dpkg-shlibdeps works that out, with their minimum versions; without it
# the same names are given by hand.
find_program(ORDALINT_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(ORDALINT_DPKG_SHLIBDEPS)
if(ORDALINT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(ORDALINT_STATIC_RUNTIME AND NOT ORDALINT_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

include(CPack)
