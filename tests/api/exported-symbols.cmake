# SPDX-License-Identifier: MIT
# Compares the dynamic symbols the shared library defines with the committed
# list (tests/api/exported-symbols): an export that is not the C interface,
# or a function of the interface that is missing, fails.
#   cmake -DNM=nm -DLIBRARY=libdistbearing.so -DEXPECTED=exported-symbols -P exported-symbols.cmake
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " [^\n]*" "" names "${listing}")
string(REGEX REPLACE "\n$" "" names "${names}")
string(REPLACE "\n" ";" names "${names}")
list(SORT names)
file(STRINGS ${EXPECTED} expected)
list(SORT expected)
if(NOT names STREQUAL expected)
  list(JOIN names "\n  " got)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${got}\nand not, as ${EXPECTED} lists,\n  ${want}")
endif()
message(STATUS "${LIBRARY}: only the listed symbols exported")
