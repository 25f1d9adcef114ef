# An object library made of every source file in the given folders (relative to the
# current source folder). A folder group that has no source yet still gives a target,
# so that the libraries built from it keep linking while the group grows.
function(quilex_object_library name)
    set(sources)
    foreach(folder IN LISTS ARGN)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    if(NOT sources)
        set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${placeholder} "")
        set(sources ${placeholder})
    endif()
    add_library(${name} OBJECT ${sources})
endfunction()
