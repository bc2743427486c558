# jwwgaibu_add_command(NAME SOURCES...)
#
# Makes the external command NAME from sources with an ordinary int main(),
# linked with JwwGaibu::JwwGaibu. On Windows it is a static GUI-subsystem
# program: no console window opens and no DLL stands beside it (the C runtime
# of MinGW calls main() in a GUI program; MSVC is told to). Elsewhere it is an
# ordinary program, for development and tests.
function(jwwgaibu_add_command name)
  if(ARGC LESS 2)
    message(FATAL_ERROR "jwwgaibu_add_command(${name}): no sources given")
  endif()
  if(WIN32)
    add_executable(${name} WIN32 ${ARGN})
    if(MSVC)
      target_link_options(${name} PRIVATE /ENTRY:mainCRTStartup)
    endif()
  else()
    add_executable(${name} ${ARGN})
  endif()
  target_link_libraries(${name} PRIVATE JwwGaibu::JwwGaibu)
endfunction()
