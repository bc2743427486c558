# cmake --install: the library, its headers under include/jwwgaibu/ and the
# CMake package JwwGaibu (targets, version, jwwgaibu_add_command).
include(CMakePackageConfigHelpers)

set(K418_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/JwwGaibu)
install(TARGETS JwwGaibu EXPORT JwwGaibuTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/jwwgaibu
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT JwwGaibuTargets NAMESPACE JwwGaibu:: DESTINATION ${K418_PACKAGE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/JwwGaibuConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfig.cmake
                              INSTALL_DESTINATION ${K418_PACKAGE_DIR})
# Any 1.x is compatible with a request for 1.y, y not above x.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/JwwGaibuCommand.cmake
        DESTINATION ${K418_PACKAGE_DIR})
