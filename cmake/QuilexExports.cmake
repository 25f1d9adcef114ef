# The C exports of the module are the functions that include/quilex_native.h declares
# with QUILEX_EXPORT, one declaration per line that starts with QUILEX_EXPORT and names
# the function on that line.

# Sets out_variable to the exported names in the order of the header. Fails when a line
# that starts with QUILEX_EXPORT does not read as such a declaration.
function(quilex_header_exports header out_variable)
    file(STRINGS ${header} export_lines REGEX "^QUILEX_EXPORT ")
    set(names)
    foreach(line IN LISTS export_lines)
        if(NOT line MATCHES "^QUILEX_EXPORT [^(]*[ *]([A-Za-z_][A-Za-z0-9_]*)\\(")
            message(FATAL_ERROR "Unreadable export declaration in ${header}: ${line}")
        endif()
        list(APPEND names ${CMAKE_MATCH_1})
    endforeach()
    list(LENGTH export_lines declared)
    if(declared EQUAL 0)
        message(FATAL_ERROR "No export declarations in ${header}")
    endif()
    set(${out_variable} ${names} PARENT_SCOPE)
endfunction()

# Writes the linker version script that keeps everything but the exports local. The file
# is rewritten only when its content changes, so configuring again relinks nothing.
function(quilex_write_version_script header version_script)
    quilex_header_exports(${header} names)
    set(global_lines)
    foreach(name IN LISTS names)
        string(APPEND global_lines "    ${name};\n")
    endforeach()
    file(CONFIGURE OUTPUT ${version_script}
        CONTENT "{\n  global:\n${global_lines}  local: *;\n};\n" @ONLY)
endfunction()
