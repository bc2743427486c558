# cmake -DCXX=compiler -DINCLUDE=include-dir -DSOURCE=Misuse.cpp -P misuse.cmake
# Case 0 of SOURCE must compile with the public headers alone; cases 1 to 7
# must not.
foreach(case RANGE 0 7)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} -DCASE=${case} ${SOURCE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(case EQUAL 0 AND NOT result EQUAL 0)
    message(FATAL_ERROR "the permitted uses do not compile:\n${err}")
  elseif(case GREATER 0 AND result EQUAL 0)
    message(FATAL_ERROR "misuse ${case} compiles")
  elseif(case GREATER 0 AND NOT err MATCHES "error")
    message(FATAL_ERROR "misuse ${case} failed without a compile error:\n${err}")
  endif()
endforeach()
message(STATUS "the permitted uses compile; the 7 misuses do not")
