# Installs the build into a fresh prefix and builds and runs a C program against it twice:
# linked with the flags of one pkg-config call, and through find_package(quilex_native).
# The programs are built with the build's C and linker flags (a sanitizer build's module
# needs its runtime in the program too).
# Run as: cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DC_COMPILER=<cc> -DGENERATOR=<gen>
#         "-DC_FLAGS=<flags>" "-DLINKER_FLAGS=<flags>" -DBULLET_BESIDE=<ON|OFF> -P InstallTest.cmake
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message(STATUS "${output}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Failed (${result}): ${ARGN}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The installed module finds its Bullet libraries beside it, through its run path (when
# they are installed with it).
if(BULLET_BESIDE)
    run(ldd ${prefix}/lib/libquilex_native_without_avx.so)
    foreach(library BulletDynamics BulletCollision LinearMath)
        if(NOT output MATCHES "lib${library}-float64[^\n]* => ${prefix}/lib/")
            message(FATAL_ERROR "lib${library}-float64 is not found beside the installed module")
        endif()
    endforeach()
endif()

set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run(pkg-config --cflags --libs quilex_native)
separate_arguments(flags UNIX_COMMAND "${output}")
separate_arguments(build_flags UNIX_COMMAND "${C_FLAGS} ${LINKER_FLAGS}")
set(source ${CMAKE_CURRENT_LIST_DIR}/consumer/consumer.c)
run(${C_COMPILER} ${build_flags} ${source} ${flags} -Wl,-rpath,${prefix}/lib -o ${WORK_DIR}/consumer_pkg_config)
run(${WORK_DIR}/consumer_pkg_config)

run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${WORK_DIR}/consumer_build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer_build)
run(${WORK_DIR}/consumer_build/consumer)
