# SPDX-License-Identifier: MIT
# What the cross toolchains share: Debian's cross compiler for the GNU triple
# in DISTBEARING_TRIPLE, its libraries in /usr/<triple>, and qemu-user-static
# to run what it builds (tests included) on this machine without binfmt.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DISTBEARING_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DISTBEARING_TRIPLE}-g++)
# One compiler builds every object, so the notes on how argument passing
# differs from older GCC versions concern none of them.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
set(CMAKE_FIND_ROOT_PATH /usr/${DISTBEARING_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Kept in the cache, where scripts/same-digits finds how to run the build's
# driver.
find_program(DISTBEARING_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${DISTBEARING_QEMU};-L;/usr/${DISTBEARING_TRIPLE}"
    CACHE STRING "How to run the target's programs here")
