# cmake -DCXX=compiler -DINCLUDE=include-dir -DSOURCE=StrictUse.cpp -DWORK=dir -P strict.cmake
# SOURCE compiles with the public headers and the warnings command authors
# turn on, as errors; and a file that includes the header under C++17 fails
# with one error, the one that names C++20.
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wconversion
                        -Wsign-conversion -Wshadow -Werror -I${INCLUDE} ${SOURCE}
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CXX}: the public headers warn under strict flags:\n${err}")
endif()
foreach(header JwwGaibu.h BlockArray.h LineBuffer.h SharedText.h)
  file(WRITE ${WORK}/cxx17.cpp "#include <jwwgaibu/${header}>\n")
  execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only -I${INCLUDE}
                          ${WORK}/cxx17.cpp
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  string(REGEX MATCHALL "error:" errors "${err}")
  list(LENGTH errors count)
  if(result EQUAL 0 OR NOT count EQUAL 1 OR NOT err MATCHES "error: (#error )?\"[^\n]*C\\+\\+20")
    message(FATAL_ERROR "${CXX}: ${header} under C++17 does not stop with one error naming C++20 "
                        "(${count} errors):\n${err}")
  endif()
endforeach()
message(STATUS "${CXX}: no warning under strict flags; C++17 stops with the one error")
