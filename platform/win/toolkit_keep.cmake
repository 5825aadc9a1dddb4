# Writes OUT.S: an assembly table TABLE holding the address of every symbol the shared module MODULE
# leaves undefined that none of the libraries it loads with it defines (by `ldd`: the toolkit, the C++
# run time, the modules it is linked with): what only the program can give it. And OUT.list, the
# same names as a linker dynamic list, for the program to export. A program linking the table then
# fails to link, naming the symbol, when it lacks one, instead of failing when the module is loaded.
# Names starting with "__" belong to the compiler and its run times (a sanitizer's among them) and
# weak references may stay unresolved: neither is listed.
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of ${MODULE}")
endif()
string(REGEX MATCHALL " U [^\n@]+" wanted "${undefined}")
list(TRANSFORM wanted REPLACE "^ U " "")
list(FILTER wanted EXCLUDE REGEX "^__")

execute_process(COMMAND ldd ${MODULE} OUTPUT_VARIABLE loaded RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the libraries of ${MODULE}")
endif()
string(REGEX MATCHALL "(=> )?/[^ \n]+ \\(" libraries "${loaded}")
list(TRANSFORM libraries REPLACE "^(=> )?(/[^ ]+) \\($" "\\2")
# Of the names wanted, those the libraries define (their versions cut off), by one pass of grep.
list(JOIN wanted "\n" wantedLines)
file(WRITE ${OUT}.wanted "${wantedLines}\n")
execute_process(COMMAND ${NM} -D --defined-only -j ${libraries}
                COMMAND sed "s/@.*//"
                COMMAND grep -Fx -f ${OUT}.wanted
                OUTPUT_VARIABLE defined RESULTS_VARIABLE results)
list(GET results 0 result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of the libraries ${MODULE} loads: ${libraries}")
endif()
string(REPLACE "\n" ";" defined "${defined}")
if(defined)
  list(REMOVE_ITEM wanted ${defined})
endif()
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
