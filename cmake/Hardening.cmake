# SPDX-License-Identifier: MIT
# Debian's hardening flags, for every build of the project: the stack
# protector on functions with arrays or address-taken locals, format-string
# checks, fortified C library calls, read-only relocations bound at start-up
# (full RELRO) and position-independent executables. None of them touches
# floating-point code generation.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls need the optimiser; an unoptimised build would get
# only the C library's warning that they are off. Undefined first, since
# some compilers define it on their own.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
