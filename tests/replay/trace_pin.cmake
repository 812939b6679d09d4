# A recording's trace pin: the line "RECORDING LEVEL PASSES SHA256 OUTCOME" that a pins file
# (trace_pins.txt beside the recordings) holds for it: the pass in which kliv-replay ended the
# attempt, the SHA-256 of the whole per-pass trace (every column, the virtual time included) and
# how the attempt ended. The level is the number in the recording's name (LEV_nnn...).
#
#   cmake -DREPLAY=kliv-replay [-DDATA=root] -DLOG=recording -DNAME=name -DPINS=file -DOUT=prefix
#         -P trace_pin.cmake
#     plays the recording twice, fails unless both traces are byte-identical and the pin is the
#     one the pins file holds for NAME.
#   the same with -DWRITE=ON: plays it once and appends its pin to PINS (tools/pin_traces.sh).
foreach(var REPLAY LOG NAME PINS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "trace_pin.cmake: -D${var}=... is missing")
  endif()
endforeach()
if(NOT NAME MATCHES "LEV_([0-9][0-9][0-9])")
  message(FATAL_ERROR "trace_pin.cmake: ${NAME} names no level (LEV_nnn)")
endif()
math(EXPR level "${CMAKE_MATCH_1}")  # without its leading zeros
set(data_args)
if(DATA)
  set(data_args --data ${DATA})
endif()

# One replay: the pin line in out_var, the trace in trace.
function(replay_pin out_var trace)
  execute_process(COMMAND ${REPLAY} ${data_args} --trace ${trace} ${level} ${LOG}
                  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE complained)
  # 0 completed, 1 another outcome; anything else is a failure of the tool.
  if(NOT status MATCHES "^[01]$" OR NOT said MATCHES "^level [0-9]+: ([a-z ]+) in pass ([0-9]+)\n$")
    message(FATAL_ERROR "kliv-replay ${level} ${LOG} ended with ${status}: ${said}${complained}")
  endif()
  set(outcome ${CMAKE_MATCH_1})
  set(passes ${CMAKE_MATCH_2})
  file(SHA256 ${trace} hash)
  set(${out_var} "${NAME} ${level} ${passes} ${hash} ${outcome}" PARENT_SCOPE)
endfunction()

if(WRITE)
  replay_pin(pin ${OUT}.csv)
  file(APPEND ${PINS} "${pin}\n")
  return()
endif()

replay_pin(pin ${OUT}.1.csv)
replay_pin(again ${OUT}.2.csv)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.1.csv ${OUT}.2.csv RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the traces of two replays of ${NAME} differ")
endif()
string(REPLACE "." "\\." name_pattern "${NAME}")
file(STRINGS ${PINS} pinned REGEX "^${name_pattern} ")
if(NOT pinned)
  message(FATAL_ERROR "${PINS} holds no pin for ${NAME}; its pin now: ${pin}")
endif()
if(NOT pinned STREQUAL pin)
  message(FATAL_ERROR "${NAME} no longer flies as pinned (trace in ${OUT}.1.csv)\n"
                      "  pinned: ${pinned}\n  now:    ${pin}\n"
                      "If its level or recording changed on purpose, renew the pins with tools/pin_traces.sh BUILD.")
endif()
