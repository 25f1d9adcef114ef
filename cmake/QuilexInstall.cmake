# What `cmake --install <build> --prefix <P>` puts into P:
#   include/quilex_native.h
#   lib/libquilex_native_without_avx.so            (run path $ORIGIN)
#   lib/libBulletDynamics-float64.so.3.24, lib/libBulletCollision-float64.so.3.24,
#   lib/libLinearMath-float64.so.3.24              (Debian's Bullet, found beside the module)
#   lib/pkgconfig/quilex_native.pc                 (pkg-config quilex_native)
#   lib/cmake/quilex_native/                       (find_package(quilex_native), target quilex::native)
# Debian ships Bullet's float64 libraries only as shared libraries, so the module cannot
# carry them inside; they are installed beside it and found through its run path.
include(CMakePackageConfigHelpers)

file(STRINGS ${PROJECT_SOURCE_DIR}/include/quilex_native.h api_version_line REGEX "^#define QUILEX_API_VERSION ")
string(REGEX REPLACE "^#define QUILEX_API_VERSION ([0-9]+).*" "\\1" QUILEX_API_VERSION "${api_version_line}")

install(FILES ${PROJECT_SOURCE_DIR}/include/quilex_native.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(QUILEX_INSTALL_BULLET)
    install(TARGETS quilex_native_without_avx EXPORT quilex_native_targets
        RUNTIME_DEPENDENCY_SET quilex_bullet_runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(RUNTIME_DEPENDENCY_SET quilex_bullet_runtime
        PRE_INCLUDE_REGEXES "^lib(Bullet|LinearMath)"
        PRE_EXCLUDE_REGEXES ".*"
        POST_INCLUDE_REGEXES "(Bullet|LinearMath)[^/]*$"
        POST_EXCLUDE_REGEXES ".*"
        DESTINATION ${CMAKE_INSTALL_LIBDIR})
else()
    install(TARGETS quilex_native_without_avx EXPORT quilex_native_targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# pkg-config: relocatable, the prefix is found from the .pc file's own folder.
set(QUILEX_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" libdir_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part IN LISTS libdir_parts)
    string(APPEND QUILEX_PC_PREFIX "/..")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/quilex_native.pc.in ${PROJECT_BINARY_DIR}/quilex_native.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quilex_native.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# CMake package: find_package(quilex_native) gives the imported target quilex::native.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quilex_native)
install(EXPORT quilex_native_targets NAMESPACE quilex:: FILE quilex_nativeTargets.cmake DESTINATION ${package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quilex_nativeConfig.cmake.in
    ${PROJECT_BINARY_DIR}/quilex_nativeConfig.cmake INSTALL_DESTINATION ${package_dir})
# The interface version is the package version; another interface version is not compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quilex_nativeConfigVersion.cmake
    VERSION ${QUILEX_API_VERSION} COMPATIBILITY ExactVersion)
install(FILES ${PROJECT_BINARY_DIR}/quilex_nativeConfig.cmake ${PROJECT_BINARY_DIR}/quilex_nativeConfigVersion.cmake
    DESTINATION ${package_dir})
