# cmake -DEXAMPLE=file -DGUIDES=guide;... -P guide-example.cmake
# Each guide quotes the example's source whole.
file(READ ${EXAMPLE} example)
string(STRIP "${example}" example)
foreach(guide ${GUIDES})
  file(READ ${guide} text)
  string(FIND "${text}" "${example}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${guide} does not quote ${EXAMPLE} as it stands")
  endif()
endforeach()
