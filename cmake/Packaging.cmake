# Debian package of the whole installation: `cpack -G DEB` in the build tree
# writes distbearing_<version>_<arch>.deb with both programs, the desktop
# integration files and the manual page of the command-line driver.

# The manual page, compressed at build time as Debian policy asks (-n keeps
# the timestamp out, so the package is reproducible).
set(distbearing_man_page ${CMAKE_CURRENT_SOURCE_DIR}/docs/distbearing-cli.1)
set(distbearing_man_page_gz ${CMAKE_CURRENT_BINARY_DIR}/distbearing-cli.1.gz)
add_custom_command(
  OUTPUT ${distbearing_man_page_gz}
  COMMAND gzip -9 -n -c ${distbearing_man_page} > ${distbearing_man_page_gz}
  DEPENDS ${distbearing_man_page}
  COMMENT "Compressing the manual page of distbearing-cli"
  VERBATIM)
add_custom_target(distbearing-man-page ALL DEPENDS ${distbearing_man_page_gz})
install(FILES ${distbearing_man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME distbearing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "distbearing developers <distbearing@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description, under the summary line; CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A desktop calculator (distbearing, Qt 6) and a command-line driver
(distbearing-cli) for the distance in kilometres and the initial bearing
in degrees between two positions typed in decimal degrees, on an
ellipsoidal Earth of radii 6378 km and 6356 km. The driver computes one
pair from its arguments or any number of pairs from standard input.")
# dpkg-shlibdeps declares the shared libraries the binaries link (Qt 6 and
# the C++ run-time) as package dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
