# SPDX-License-Identifier: MIT
# Debian's hardening flags, for every build of the project: the stack
# protector on functions with arrays or address-taken locals, format-string
# checks, fortified C library calls, read-only relocations bound at start-up
# (full RELRO) and position-independent executables. None of them touches
# floating-point code generation.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# WebAssembly keeps return addresses on the engine's own call stack, out of
# reach of stores to memory, and emscripten's C library has no canary to
# check them with; nor has it ELF relocations to make read-only.
if(NOT EMSCRIPTEN)
  add_compile_options(-fstack-protector-strong)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
add_compile_options(-Wformat -Werror=format-security)
# The fortified calls need the optimiser; an unoptimised build would get
# only the C library's warning that they are off. Undefined first, since
# some compilers define it on their own.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
