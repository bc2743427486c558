# The CMake package JwwGaibu: targets, version, jwwgaibu_add_command,
# jwwgaibu_add_command_test and the MinGW toolchain file; in a Linux build
# also hostsim (with the wine-run script it runs Windows commands through)
# and gen, see k418_install_tools(). `cmake --install` installs it with the library and
# its headers under include/jwwgaibu/ when K418_INSTALL is on: by default only
# when this repository is the top-level project, so that a project that takes
# the library in (add_subdirectory, FetchContent) installs only its own files.
include(CMakePackageConfigHelpers)

set(K418_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/JwwGaibu)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/JwwGaibuConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfig.cmake
                              INSTALL_DESTINATION ${K418_PACKAGE_DIR}
                              PATH_VARS CMAKE_INSTALL_BINDIR)
# Any 1.x is compatible with a request for 1.y, y not above x.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)

if(K418_INSTALL)
  install(TARGETS JwwGaibu EXPORT JwwGaibuTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/jwwgaibu
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT JwwGaibuTargets NAMESPACE JwwGaibu:: DESTINATION ${K418_PACKAGE_DIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfig.cmake
                ${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
                ${CMAKE_CURRENT_LIST_DIR}/JwwGaibuCommand.cmake
                ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake
          DESTINATION ${K418_PACKAGE_DIR})
endif()

if(NOT PROJECT_IS_TOP_LEVEL)
  # The project that took the library in sees its version as find_package
  # gives it, and a find_package(JwwGaibu 1.1) there finds the library of
  # this build (the redirection directory is searched first).
  foreach(part "" _MAJOR _MINOR _PATCH)
    set(JwwGaibu_VERSION${part} ${PROJECT_VERSION${part}} PARENT_SCOPE)
  endforeach()
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/jwwgaibu-config.cmake
       "# JwwGaibu::JwwGaibu and jwwgaibu_add_command come from this build.\n")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
                 ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/jwwgaibu-config-version.cmake COPYONLY)
endif()

# hostsim and gen, where this build makes them (Linux; gen with the
# benchmarks), as the imported programs JwwGaibu::hostsim and JwwGaibu::gen.
# Called once the targets exist.
function(k418_install_tools)
  if(NOT K418_INSTALL)
    return()
  endif()
  set(tools "")
  foreach(tool hostsim gen)
    if(TARGET ${tool})
      list(APPEND tools ${tool})
    endif()
  endforeach()
  if(NOT tools)
    return()
  endif()
  install(TARGETS ${tools} EXPORT JwwGaibuTools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT JwwGaibuTools NAMESPACE JwwGaibu:: DESTINATION ${K418_PACKAGE_DIR})
  if(TARGET hostsim)
    install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/wine-run
            DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/jwwgaibu)
  endif()
endfunction()
