# The level specials' fixture levels: specials/levels/LEV_nnn.lvl (level k shows behaviour k),
# their own code list and recordings, in a data root of their own so that none of them ships.
# Every recording must complete its level through kliv-replay, and fly the same twice, as its pin
# in recordings/trace_pins.txt says.
set(SPECIALS_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/specials)
set(SPECIALS_ROOT ${PROJECT_BINARY_DIR}/test-runs/specials)
include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
include(${CMAKE_CURRENT_SOURCE_DIR}/replay/trace_pin_tests.cmake)
file(GLOB specials_levels CONFIGURE_DEPENDS ${SPECIALS_SOURCE}/levels/*.lvl)
file(GLOB specials_recordings CONFIGURE_DEPENDS ${SPECIALS_SOURCE}/recordings/LEV_*.LOG)
# The pictures are the shipped ones (the ship among them).
kliv_fixture_root(specials_test_data ${SPECIALS_ROOT} "the specials' fixture levels"
                  CODES ${SPECIALS_SOURCE}/codes.txt LEVELS ${specials_levels} RECORDINGS ${specials_recordings})
add_dependencies(kliv_tests specials_test_data)

foreach(src ${specials_recordings})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "^LEV_0*([0-9])" "\\1" level ${name})
  add_test(NAME specials_${name}_completes COMMAND kliv-replay --data ${SPECIALS_ROOT} ${level})
  kliv_trace_pin_test(specials_${name}_trace_pinned ${SPECIALS_ROOT} ${SPECIALS_SOURCE}/recordings/trace_pins.txt ${src})
endforeach()

# Where the unit tests find the fixture data.
target_compile_definitions(kliv_tests PRIVATE KLIV_SPECIALS_ROOT="${SPECIALS_ROOT}")
