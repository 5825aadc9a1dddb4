# Writes OUT.S: an assembly table TABLE holding the address of every symbol of the program's own
# platform (the hako, win and forms namespaces) that the shared module MODULE leaves undefined and the
# modules in BESIDE (separated by '|') do not define; and OUT.list, the same names as a linker
# dynamic list, for the program to export.
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of ${MODULE}")
endif()
set(pattern "_Z[A-Z]*N[KVR]*(4hako|3win|5forms)[A-Za-z0-9_]*")
string(REGEX MATCHALL "${pattern}" wanted "${symbols}")
string(REPLACE "|" ";" beside "${BESIDE}")
foreach(other IN LISTS beside)
  execute_process(COMMAND ${NM} -D --defined-only ${other} OUTPUT_VARIABLE defined)
  string(REGEX MATCHALL "${pattern}" defined "${defined}")
  if(defined)
    list(REMOVE_ITEM wanted ${defined})
  endif()
endforeach()
list(REMOVE_DUPLICATES wanted)
list(SORT wanted)
set(entries "")
set(names "")
foreach(symbol IN LISTS wanted)
  string(APPEND entries "  .quad ${symbol}\n")
  string(APPEND names "  ${symbol};\n")
endforeach()
file(WRITE ${OUT}.S.new "/* The program's symbols that ${MODULE} uses, written by toolkit_keep.cmake. */
  .section .note.GNU-stack,\"\",@progbits
  .section .data.rel.ro,\"aw\"
  .p2align 3
  .globl ${TABLE}
${TABLE}:
${entries}  .quad 0
")
file(WRITE ${OUT}.list.new "{\n${names}};\n")
# Rewritten only when they change, so programs relink only when the module's needs change.
configure_file(${OUT}.S.new ${OUT}.S COPYONLY)
configure_file(${OUT}.list.new ${OUT}.list COPYONLY)
