# cmake -DPROGRAM=file [-DEMULATOR=wine-run] -P show-message.cmake
# Runs the probe without a display, so that no window can be shown, and
# wants each message on stderr as one UTF-8 line after the program's name,
# and nothing else there or on stdout.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}:\n${err}")
endif()
# The unpaired surrogate comes out as U+FFFD.
set(expected "show_message_probe: 指示点 1 がありません。�!\nshow_message_probe: \n")
if(NOT err STREQUAL expected OR NOT out STREQUAL "")
  message(FATAL_ERROR "stderr:\n[${err}]\nwanted:\n[${expected}]\nstdout:\n[${out}]")
endif()
message(STATUS "both messages on stderr, in UTF-8")
