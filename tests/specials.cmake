# The level specials' fixture levels: specials/levels/LEV_nnn.lvl (level k shows behaviour k),
# their own code list and recordings, in a data root of their own so that none of them ships.
# Every recording must complete its level through kliv-replay, and fly the same twice.
set(SPECIALS_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/specials)
set(SPECIALS_ROOT ${PROJECT_BINARY_DIR}/test-runs/specials)
set(specials_files)

include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
file(GLOB specials_levels CONFIGURE_DEPENDS ${SPECIALS_SOURCE}/levels/*.lvl)
kliv_compile_levels(specials_files ${SPECIALS_ROOT}/DAT "fixture level" ${specials_levels})
kliv_compile_codes(specials_files ${SPECIALS_ROOT}/DAT ${SPECIALS_SOURCE}/codes.txt "the fixture levels' code list")
file(GLOB specials_recordings CONFIGURE_DEPENDS ${SPECIALS_SOURCE}/recordings/LEV_*.LOG)
kliv_copy_recordings(specials_files ${SPECIALS_ROOT}/DAT "fixture recording" ${specials_recordings})

# The pictures are the shipped ones (the ship among them).
add_custom_target(specials_test_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SPECIALS_ROOT}/PICS
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLIV_DATA_DIR}/PICS ${SPECIALS_ROOT}/PICS
  DEPENDS ${specials_files}
  COMMENT "Preparing the data of the specials' fixture levels")
add_dependencies(specials_test_data kliv_data)
add_dependencies(kliv_tests specials_test_data)

foreach(src ${specials_recordings})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "^LEV_0*([0-9])" "\\1" level ${name})
  add_test(NAME specials_${name}_completes COMMAND kliv-replay --data ${SPECIALS_ROOT} ${level})
  add_test(NAME specials_${name}_trace_repeats
           COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:kliv-replay> -DLEVEL=${level}
                   -DDATA=${SPECIALS_ROOT} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/specials_${name}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/trace_twice.cmake)
endforeach()

# Where the unit tests find the fixture data.
target_compile_definitions(kliv_tests PRIVATE KLIV_SPECIALS_ROOT="${SPECIALS_ROOT}")
