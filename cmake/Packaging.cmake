# SPDX-License-Identifier: MIT
# Debian packages of the installation, one per install component:
# `cpack -G DEB` in the build tree writes <package>_<version>_<arch>.deb for
#   distbearing          both programs, the desktop integration files and the
#                        manual pages;
#   libdistbearing1      the shared library libdistbearing.so.1;
#   libdistbearing-dev   the headers, the CMake package, the pkg-config file
#                        and the libdistbearing.so link;
#   python3-distbearing  the Python module;
# each with its copyright file and changelog.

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
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
distbearing_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
list(APPEND distbearing_packaged_files ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
# The Python module's package exists once its install rules do.
set(distbearing_packages distbearing ${DISTBEARING_LIBRARY_COMPONENT}
    ${DISTBEARING_DEVELOPMENT_COMPONENT})
get_cmake_property(distbearing_components COMPONENTS)
if(DISTBEARING_PYTHON_COMPONENT IN_LIST distbearing_components)
  list(APPEND distbearing_packages ${DISTBEARING_PYTHON_COMPONENT})
endif()
foreach(package IN LISTS distbearing_packages)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${package})
endforeach()
# lintian's notes on the programs' package that do not apply to it, with
# the reasons.
install(FILES packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME distbearing)
add_custom_target(distbearing-packaged-files ALL DEPENDS ${distbearing_packaged_files})

# The compiler's identification notes (.comment) have no use at run time;
# they go from the installed programs and library, after the strip that
# cpack asks for.
foreach(binary ${CMAKE_INSTALL_BINDIR}/distbearing ${CMAKE_INSTALL_BINDIR}/distbearing-cli
               ${CMAKE_INSTALL_LIBDIR}/libdistbearing.so.${PROJECT_VERSION})
  if(binary MATCHES "/lib")
    set(component COMPONENT ${DISTBEARING_LIBRARY_COMPONENT})
  else()
    set(component)
  endif()
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${binary}\"
                  COMMAND_ERROR_IS_FATAL ANY)" ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME distbearing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description starts with its own summary line; CPack puts
# the project's summary before every package's description unless the
# summary is CPack's default one.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DISTBEARING_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps declares the shared libraries the binaries link (Qt 6 and
# the C++ run-time) as package dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages of one version go together: what links the library depends
# on its own version, which dpkg-shlibdeps finds in the build tree (and
# leaves to the explicit dependency, having no package of it to look at).
set(distbearing_same_library "libdistbearing1 (= ${PROJECT_VERSION})")
get_target_property(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS libdistbearing BINARY_DIR)

# Descriptions: the summary line, then the extended description, which CPack
# indents.
set(CPACK_DEBIAN_DISTBEARING_PACKAGE_NAME distbearing)
set(CPACK_DEBIAN_DISTBEARING_PACKAGE_SECTION science)
set(CPACK_COMPONENT_DISTBEARING_DESCRIPTION
"Great-ellipse distance and initial bearing between two positions
A desktop calculator (distbearing, Qt 6) and a command-line driver
(distbearing-cli) for the distance in kilometres and the initial bearing
in degrees between two positions typed in decimal degrees, on an
ellipsoidal Earth of radii 6378 km and 6356 km. The driver computes one
pair from its arguments or any number of pairs from standard input.")
# The window runs natively under Wayland with Qt's Wayland plugin.
set(CPACK_DEBIAN_DISTBEARING_PACKAGE_RECOMMENDS qt6-wayland)

set(CPACK_DEBIAN_LIBDISTBEARING1_PACKAGE_NAME libdistbearing1)
set(CPACK_DEBIAN_LIBDISTBEARING1_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBDISTBEARING1_DESCRIPTION
"Great-ellipse distance and initial bearing library
The computation of distbearing as a shared library for C, C++ and other
languages: the distance in kilometres and the initial bearing in degrees
between two positions on an ellipsoidal Earth of radii 6378 km and
6356 km, for one pair or many at once, and the calculator's texts, with
the same digits as the distbearing programs.")
# The shlibs file names this package for programs linked with the library;
# the library is found through ldconfig's trigger. CPack also writes
# maintainer scripts that run ldconfig, which Debian asks packages not to
# do; packaging/without-ldconfig-scripts.cmake takes them out again.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The symbols file lists the library's interface, as a Debian library's
# package declares it.
set(CPACK_DEBIAN_LIBDISTBEARING1_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/libdistbearing1/symbols
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/libdistbearing1/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/without-ldconfig-scripts.cmake)

set(CPACK_DEBIAN_LIBDISTBEARING-DEV_PACKAGE_NAME libdistbearing-dev)
set(CPACK_DEBIAN_LIBDISTBEARING-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBDISTBEARING-DEV_PACKAGE_DEPENDS "${distbearing_same_library}")
set(CPACK_DEBIAN_LIBDISTBEARING-DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_LIBDISTBEARING-DEV_DESCRIPTION
"Great-ellipse distance and initial bearing library (development files)
What a C or C++ program needs to build with libdistbearing: the C header
distbearing/distbearing.h, the C++20 header distbearing/distbearing.hpp,
the CMake package (find_package(distbearing)) and the pkg-config file
(pkg-config distbearing).")

set(CPACK_DEBIAN_PYTHON3-DISTBEARING_PACKAGE_NAME python3-distbearing)
set(CPACK_DEBIAN_PYTHON3-DISTBEARING_PACKAGE_SECTION python)
# The module is built for this machine's Python 3 (its extension's ABI).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
math(EXPR distbearing_next_python "${Python3_VERSION_MINOR} + 1")
set(CPACK_DEBIAN_PYTHON3-DISTBEARING_PACKAGE_DEPENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${distbearing_next_python}), python3-numpy, ${distbearing_same_library}")
set(CPACK_COMPONENT_PYTHON3-DISTBEARING_DESCRIPTION
"Great-ellipse distance and initial bearing for Python 3
The distbearing computation as a Python module for numpy arrays, pandas
and Dask: the distance in kilometres and the initial bearing in degrees
between two positions on an ellipsoidal Earth of radii 6378 km and
6356 km, with the same digits as the distbearing programs.")

include(CPack)
