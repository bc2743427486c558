# cmake -DEXAMPLES=file;... -DGUIDES=guide;... -P guide-example.cmake
# Each guide quotes each example's source whole.
foreach(example ${EXAMPLES})
  file(READ ${example} source)
  string(STRIP "${source}" source)
  foreach(guide ${GUIDES})
    file(READ ${guide} text)
    string(FIND "${text}" "${source}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${guide} does not quote ${example} as it stands")
    endif()
  endforeach()
endforeach()
