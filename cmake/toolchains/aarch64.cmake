# SPDX-License-Identifier: MIT
# aarch64 Linux with Debian's g++-aarch64-linux-gnu, run under qemu-aarch64-static.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DISTBEARING_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
