# Build-time check of the shared library: its dynamic symbol table defines exactly the
# functions that the header declares with QUILEX_EXPORT, no more and no fewer.
# Run as: cmake -DLIBRARY=<.so> -DHEADER=<quilex_native.h> -DNM=<nm> -P CheckExports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/QuilexExports.cmake)

quilex_header_exports(${HEADER} declared)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE symbol_table RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" symbol_lines "${symbol_table}")
set(defined)
foreach(line IN LISTS symbol_lines)
    if(line MATCHES " ([A-Za-z]) ([^ ]+)$")
        list(APPEND defined ${CMAKE_MATCH_2})
    endif()
endforeach()

set(missing ${declared})
list(REMOVE_ITEM missing ${defined})
set(extra ${defined})
list(REMOVE_ITEM extra ${declared})
list(LENGTH declared declared_count)
list(LENGTH defined defined_count)
if(missing OR extra)
    message(FATAL_ERROR "${LIBRARY} exports ${defined_count} symbols, the header declares ${declared_count}.\n"
        "Declared but not exported: ${missing}\nExported but not declared: ${extra}")
endif()
