# SPDX-License-Identifier: MIT
# s390x Linux with Debian's g++-s390x-linux-gnu, run under qemu-s390x-static.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DISTBEARING_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
