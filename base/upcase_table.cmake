# Turns the runs of base/upcase.txt (tools/make_upcase.sh) into the rows of
# a C++ array, one `{first, last, delta, step},` a line, for
# `#include` inside the array's braces.
#
#   cmake -DINPUT=base/upcase.txt -DOUTPUT=<build>/base/upcase_table.inc -P upcase_table.cmake
file(STRINGS ${INPUT} lines)
set(rows "// GENERATED from base/upcase.txt by base/upcase_table.cmake; DO NOT EDIT.\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9A-F]+) ([0-9A-F]+) (-?[0-9]+) ([12])$")
    message(FATAL_ERROR "${INPUT}: not a run: '${line}'")
  endif()
  string(APPEND rows "{0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}},\n")
endforeach()
file(WRITE ${OUTPUT} "${rows}")
