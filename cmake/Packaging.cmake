# SPDX-License-Identifier: MIT
# Debian package of the whole installation: `cpack -G DEB` in the build tree
# writes distbearing_<version>_<arch>.deb with both programs, the desktop
# integration files, the manual pages, the copyright file and the changelog.

# Who maintains the package. The default is a placeholder whose address
# lintian rejects (bogus-mail-host); whoever publishes the package sets
# their own name and address: -DDISTBEARING_MAINTAINER="Name <address>".
set(DISTBEARING_MAINTAINER_PLACEHOLDER "distbearing developers <distbearing@localhost>")
set(DISTBEARING_MAINTAINER "${DISTBEARING_MAINTAINER_PLACEHOLDER}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")

# Files compressed at build time as Debian policy asks (-n keeps the name
# and timestamp out, so the package is reproducible).
function(distbearing_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()

set(distbearing_packaged_files)
foreach(program distbearing distbearing-cli)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1.gz)
  distbearing_gzip(${CMAKE_CURRENT_SOURCE_DIR}/docs/${program}.1 ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND distbearing_packaged_files ${page})
endforeach()

# The changelog's entries are signed by the maintainer. The placeholder's
# address would mark every entry bogus as well; until a maintainer is set
# they are signed by the authors at a reserved, never delivered, domain.
if(DISTBEARING_MAINTAINER STREQUAL DISTBEARING_MAINTAINER_PLACEHOLDER)
  set(DISTBEARING_CHANGELOG_SIGNER "The distbearing authors <authors@distbearing.invalid>")
else()
  set(DISTBEARING_CHANGELOG_SIGNER "${DISTBEARING_MAINTAINER}")
endif()
set(distbearing_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/distbearing)
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
distbearing_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
list(APPEND distbearing_packaged_files ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
        DESTINATION ${distbearing_doc_dir})
# lintian's notes on the package that do not apply to it, with the reasons.
install(FILES packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME distbearing)
add_custom_target(distbearing-packaged-files ALL DEPENDS ${distbearing_packaged_files})

# The compiler's identification notes (.comment) have no use at run time;
# they go from the installed programs, after the strip that cpack asks for.
foreach(program distbearing distbearing-cli)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                  COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME distbearing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DISTBEARING_MAINTAINER}")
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
# The window runs natively under Wayland with Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
