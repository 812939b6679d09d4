# The pace fixtures: the first three levels as they were when the pace of play was measured, with
# their code list, their solution recordings and the route level 0's was flown along, in a data
# root of their own, so that the wall recordings of tests/pacing/ keep meeting the walls they
# were flown against whatever becomes of the shipped levels. The render hashes of the tools'
# tests, the Esc taps and the tools' command lines use the same levels.
set(PACING_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/pacing)
set(PACING_ROOT ${PROJECT_BINARY_DIR}/test-runs/pacing)
include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
file(GLOB pacing_levels CONFIGURE_DEPENDS ${PACING_SOURCE}/levels/*.lvl)
file(GLOB pacing_recordings CONFIGURE_DEPENDS ${PACING_SOURCE}/recordings/LEV_*.LOG)
kliv_fixture_root(pacing_test_data ${PACING_ROOT} "the pace fixtures"
                  CODES ${PACING_SOURCE}/codes.txt LEVELS ${pacing_levels} RECORDINGS ${pacing_recordings})
add_dependencies(kliv_tests pacing_test_data)
target_compile_definitions(kliv_tests PRIVATE KLIV_PACING_ROOT="${PACING_ROOT}")

# Every recording here, the solutions and the wall recordings beside the fixture levels, flies
# the same twice, as its pin in trace_pins.txt says.
include(${CMAKE_CURRENT_SOURCE_DIR}/replay/trace_pin_tests.cmake)
file(GLOB pacing_wall_recordings CONFIGURE_DEPENDS ${PACING_SOURCE}/LEV_*.LOG)
foreach(src ${pacing_recordings} ${pacing_wall_recordings})
  file(RELATIVE_PATH name ${PACING_SOURCE} ${src})
  string(REGEX REPLACE "[/.]" "_" name ${name})
  kliv_trace_pin_test(pacing_${name}_trace_pinned ${PACING_ROOT} ${PACING_SOURCE}/trace_pins.txt ${src})
endforeach()
