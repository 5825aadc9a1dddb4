# hako_toolkit_module(NAME SOURCES ... LIBS ... [BESIDE module...] USERS static-library): the shared
# module NAME (lib<NAME>.so in the programs' folder), linked with LIBS and the BESIDE modules and
# loaded by the program on first use (see toolkit_module.h). The module calls back into the
# program's platform layer: USERS gets a table naming every symbol the built module uses that its
# libraries do not define, so a program linking USERS keeps them all and exports them, and fails to
# link when one is missing (see toolkit_keep.cmake).
set(HAKO_TOOLKIT_KEEP_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/toolkit_keep.cmake)

function(hako_toolkit_module name)
  cmake_parse_arguments(M "" "USERS" "SOURCES;LIBS;BESIDE" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_LIBS} ${M_BESIDE})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                                           BUILD_RPATH "\$ORIGIN")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_keep)
  string(MAKE_C_IDENTIFIER "${name}_keep" table)
  add_custom_command(OUTPUT ${out}.S ${out}.list
                     COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${name}> -DNM=${CMAKE_NM} -DOUT=${out}
                             -DTABLE=${table} -P ${HAKO_TOOLKIT_KEEP_SCRIPT}
                     DEPENDS ${name} ${M_BESIDE} ${HAKO_TOOLKIT_KEEP_SCRIPT} VERBATIM)
  target_sources(${M_USERS} PRIVATE ${out}.S)
  target_link_options(${M_USERS} INTERFACE "LINKER:--undefined=${table}" "LINKER:--dynamic-list=${out}.list")
endfunction()
