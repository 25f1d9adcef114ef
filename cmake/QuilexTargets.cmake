# Source rule of the whole tree: a library part is made of every *.cpp file directly in
# the folders it names (relative to the current source folder). A file added to such a
# folder (a new folder needs one line in its CMakeLists.txt) is picked up by the next
# build: the glob is checked again at build time (CONFIGURE_DEPENDS). A part whose folders
# hold no source is an error, not an empty library.
function(quilex_folder_sources out_variable)
    set(sources)
    foreach(folder IN LISTS ARGN)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    if(NOT sources)
        message(FATAL_ERROR "No source files in ${CMAKE_CURRENT_SOURCE_DIR}: ${ARGN}")
    endif()
    list(SORT sources)
    set(${out_variable} ${sources} PARENT_SCOPE)
endfunction()

# An object library made of the sources of the given folders, see quilex_folder_sources.
function(quilex_object_library name)
    quilex_folder_sources(sources ${ARGN})
    add_library(${name} OBJECT ${sources})
endfunction()
