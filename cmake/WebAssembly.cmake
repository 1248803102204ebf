# SPDX-License-Identifier: MIT
# The WebAssembly build (the wasm preset, Debian's emscripten): the
# computation and the Calculate command compiled for the web page in web/.
# The soft extended type is chosen as on every processor but x86-64.

# emscripten compiles without exception support unless asked, and a throw
# would then end the module; the computation reports its faults by
# exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# std::bit_cast where emscripten's standard library lacks it; the header
# declares nothing where the library has its own.
add_compile_options(-include ${PROJECT_SOURCE_DIR}/math/std_bit_cast.h)
