# The symbol table of a toolkit module lists exactly what only the program can give it: every name
# the fixture module leaves to the program, whatever its namespace, and nothing its libraries
# define or a weak reference leaves open. Run as: cmake -DMODULE=... -DNM=... -DSCRIPT=... -DOUT=... -P
execute_process(COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} -DNM=${NM} -DOUT=${OUT} -DTABLE=fixture_keep
                        -P ${SCRIPT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the table script failed on ${MODULE}")
endif()
file(STRINGS ${OUT}.S quads REGEX "^  \\.quad [^0]")
list(TRANSFORM quads REPLACE "^  \\.quad " "")
set(expected _ZN4hako7fixture10InPlatformEv _ZN7outside13NotInPlatformEv plain_c_function programCounter)
if(NOT quads STREQUAL expected)
  message(FATAL_ERROR "table lists '${quads}', expected '${expected}'")
endif()
file(STRINGS ${OUT}.list exported REGEX "^  ")
list(TRANSFORM exported REPLACE "^  (.*);$" "\\1")
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "export list names '${exported}', expected '${expected}'")
endif()
