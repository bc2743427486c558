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

# jwwgaibu_add_command_test(NAME COMMAND <target> INPUT <file> EXPECT <file>)
#
# Adds the CTest test NAME: hostsim writes INPUT as JWC_TEMP.TXT beside the
# command, runs it there as the host does and passes when the file it leaves
# is EXPECT byte for byte; otherwise it fails and shows the first lines that
# differ. A crash, an error exit or a failed start fails with hostsim's own
# status (4, 3, 5); a command that leaves the file unchanged passes only when
# EXPECT is INPUT. Relative paths are taken from the current source directory.
# The test runs without a display, so a command's message box cannot wait for
# a click: ShowMessage then writes its text on stderr, in the test's output.
#
# The hostsim is the cache variable JWWGAIBU_HOSTSIM: the package's own, or
# one on PATH. A Windows build (cross-compiled) runs the .exe under wine
# through the Linux hostsim, which then has to be on PATH or named by
# JWWGAIBU_HOSTSIM (the Linux package's bin/hostsim). Without a hostsim, or in
# a Windows build without wine (JWWGAIBU_WINE, found on PATH), the test is
# reported as skipped.
function(jwwgaibu_add_command_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMMAND;INPUT;EXPECT" "")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_COMMAND OR NOT arg_INPUT OR NOT arg_EXPECT)
    message(FATAL_ERROR "usage: jwwgaibu_add_command_test(${name} COMMAND <target> "
                        "INPUT <file> EXPECT <file>)")
  endif()
  if(NOT TARGET ${arg_COMMAND})
    message(FATAL_ERROR "jwwgaibu_add_command_test(${name}): no target ${arg_COMMAND}")
  endif()
  foreach(file INPUT EXPECT)
    get_filename_component(${file} "${arg_${file}}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS "${${file}}")
      message(FATAL_ERROR "jwwgaibu_add_command_test(${name}): no ${file} file ${${file}}")
    endif()
  endforeach()

  find_program(JWWGAIBU_HOSTSIM hostsim
               DOC "hostsim (Linux), which runs the commands of jwwgaibu_add_command_test")
  set(skip "")
  if(NOT JWWGAIBU_HOSTSIM OR NOT EXISTS "${JWWGAIBU_HOSTSIM}")
    set(skip "no hostsim: put the Linux package's bin/ on PATH or set JWWGAIBU_HOSTSIM")
  elseif(WIN32 AND NOT CMAKE_HOST_WIN32)
    find_program(JWWGAIBU_WINE wine DOC "wine, under which hostsim runs Windows commands")
    if(NOT JWWGAIBU_WINE OR NOT EXISTS "${JWWGAIBU_WINE}")
      set(skip "no wine to run the Windows command under")
    endif()
  endif()
  if(skip)
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E echo "jwwgaibu_add_command_test: skipped: ${skip}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION
                                            "jwwgaibu_add_command_test: skipped: ")
    return()
  endif()
  add_test(NAME ${name} COMMAND ${JWWGAIBU_HOSTSIM} run $<TARGET_FILE:${arg_COMMAND}>
                                --input ${INPUT} --expect ${EXPECT})
  # No one is there to close a window: without a display a message box of the
  # command (ShowMessage) goes to stderr instead of waiting for its OK.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
endfunction()
