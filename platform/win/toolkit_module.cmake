# hako_toolkit_module(NAME SOURCES ... LIBS ... [BESIDE module...] USERS static-library): the shared
# module NAME (lib<NAME>.so in the programs' folder), loaded by the program on first use (see
# toolkit_module.h). The module calls back into the program's platform layer: USERS gets a table
# naming every function and object of the hako, win and forms namespaces the module uses (read from the
# built module, less what the BESIDE modules define), so a program linking USERS keeps them all,
# and the program exports them.
set(HAKO_TOOLKIT_KEEP_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/toolkit_keep.cmake)

function(hako_toolkit_module name)
  cmake_parse_arguments(M "" "USERS" "SOURCES;LIBS;BESIDE" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_LIBS} ${M_BESIDE})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                                           BUILD_RPATH "\$ORIGIN")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_keep)
  string(MAKE_C_IDENTIFIER "${name}_keep" table)
  set(beside "")
  foreach(other IN LISTS M_BESIDE)
    list(APPEND beside $<TARGET_FILE:${other}>)
  endforeach()
  string(REPLACE ";" "|" beside "${beside}")
  add_custom_command(OUTPUT ${out}.S ${out}.list
                     COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${name}> -DNM=${CMAKE_NM} -DOUT=${out}
                             -DTABLE=${table} "-DBESIDE=${beside}" -P ${HAKO_TOOLKIT_KEEP_SCRIPT}
                     DEPENDS ${name} ${M_BESIDE} ${HAKO_TOOLKIT_KEEP_SCRIPT} VERBATIM)
  target_sources(${M_USERS} PRIVATE ${out}.S)
  target_link_options(${M_USERS} INTERFACE "LINKER:--undefined=${table}" "LINKER:--dynamic-list=${out}.list")
endfunction()
