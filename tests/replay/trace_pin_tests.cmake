# kliv_trace_pin_test(TEST DATA_ROOT PINS RECORDING): a test that plays RECORDING (a file of the
# source tree) on DATA_ROOT twice and fails unless the traces repeat and match the pin that PINS
# holds for it, under the recording's path relative to the folder of PINS.
function(kliv_trace_pin_test test data_root pins recording)
  get_filename_component(pins_dir ${pins} DIRECTORY)
  file(RELATIVE_PATH name ${pins_dir} ${recording})
  add_test(NAME ${test}
           COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:kliv-replay> -DDATA=${data_root} -DLOG=${recording}
                   -DNAME=${name} -DPINS=${pins} -DOUT=${PROJECT_BINARY_DIR}/tests/${test}
                   -P ${PROJECT_SOURCE_DIR}/tests/replay/trace_pin.cmake)
endfunction()
