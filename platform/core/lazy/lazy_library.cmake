# hako_lazy_library(NAME name PACKAGE imported-target LIBRARY path-to-.so): the target hako_<name>
# compiles against the package's headers and links stubs of every function the library exports
# instead of the library, which is loaded on the first call of any of them. A program that never
# calls into the library (a headless run that draws no text, plays no MIDI) never loads it, nor
# the dozens of libraries it needs.
enable_language(ASM)

add_library(hako_lazy STATIC ${CMAKE_CURRENT_LIST_DIR}/lazy_library.cpp)
target_include_directories(hako_lazy PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hako_lazy PUBLIC ${CMAKE_DL_LIBS})

function(hako_lazy_library)
  cmake_parse_arguments(ARG "" "NAME;PACKAGE;LIBRARY" "" ${ARGN})
  execute_process(COMMAND ${CMAKE_NM} -D --defined-only ${ARG_LIBRARY} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE nmResult)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${ARG_LIBRARY} OUTPUT_VARIABLE header)
  string(REGEX MATCH "SONAME +([^\n]+)" soname "${header}")
  set(soname "${CMAKE_MATCH_1}")
  if(NOT nmResult EQUAL 0 OR soname STREQUAL "")
    message(FATAL_ERROR "cannot read the functions of ${ARG_LIBRARY}")
  endif()
  string(REGEX MATCHALL "[0-9a-f]+ T [A-Za-z][A-Za-z0-9_]*" functions "${symbols}")

  set(stubs "")
  set(firsts "")
  set(table "")
  set(names "")
  set(strings "")
  set(index 0)
  foreach(line IN LISTS functions)
    string(REGEX REPLACE "^[0-9a-f]+ T " "" f "${line}")
    math(EXPR offset "${index} * 8")
    string(APPEND stubs "  .p2align 4\n  .globl ${f}\n  .type ${f}, @function\n${f}:\n"
                        "  jmp *.Ltable+${offset}(%rip)\n  .size ${f}, .-${f}\n")
    string(APPEND firsts ".Lfirst${index}:\n  pushq $${index}\n  jmp .Lresolve\n")
    string(APPEND table "  .quad .Lfirst${index}\n")
    string(APPEND names "  .quad .Lname${index}\n")
    string(APPEND strings ".Lname${index}:\n  .asciz \"${f}\"\n")
    math(EXPR index "${index} + 1")
  endforeach()

  set(file ${CMAKE_BINARY_DIR}/lazy/${ARG_NAME}_stubs.S)
  file(WRITE ${file}.new
"/* Stubs of the functions of ${soname}, written by lazy_library.cmake. */
  .section .note.GNU-stack,\"\",@progbits
  .text
${stubs}
${firsts}
/* The first call of a function: the index is on the stack above the caller's return address.
   The argument registers are kept across the loader and the call goes on to the function. */
  .p2align 4
.Lresolve:
  pushq %rdi
  pushq %rsi
  pushq %rdx
  pushq %rcx
  pushq %r8
  pushq %r9
  pushq %rax
  subq $136, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  movq 192(%rsp), %rsi
  leaq .Llibrary(%rip), %rdi
  call hako_lazy_resolve@PLT
  movq %rax, %r11
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  addq $136, %rsp
  popq %rax
  popq %r9
  popq %r8
  popq %rcx
  popq %rdx
  popq %rsi
  popq %rdi
  addq $8, %rsp
  jmp *%r11

  .data
  .p2align 3
.Ltable:
${table}
.Lnames:
${names}
.Llibrary:
  .quad .Lsoname
  .quad .Ltable
  .quad .Lnames
  .quad ${index}
  .quad 0

  .section .rodata.str1.1,\"aMS\",@progbits,1
.Lsoname:
  .asciz \"${soname}\"
${strings}")
  # Rewritten only when it changes, so a new configure does not rebuild every program.
  configure_file(${file}.new ${file} COPYONLY)
  add_library(hako_lazy_${ARG_NAME} STATIC ${file})
  target_link_libraries(hako_lazy_${ARG_NAME} PUBLIC hako_lazy)
  add_library(hako_${ARG_NAME} INTERFACE)
  target_link_libraries(hako_${ARG_NAME} INTERFACE hako_lazy_${ARG_NAME})
  target_include_directories(hako_${ARG_NAME} SYSTEM INTERFACE
                             $<TARGET_PROPERTY:${ARG_PACKAGE},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(hako_${ARG_NAME} INTERFACE $<TARGET_PROPERTY:${ARG_PACKAGE},INTERFACE_COMPILE_OPTIONS>)
endfunction()
