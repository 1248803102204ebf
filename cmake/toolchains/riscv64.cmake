# SPDX-License-Identifier: MIT
# riscv64 Linux with Debian's g++-riscv64-linux-gnu, run under qemu-riscv64-static.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DISTBEARING_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
