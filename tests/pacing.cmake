# The pace fixtures: the first three levels as they were when the pace of play was measured, with
# their code list and solution recordings (and the route level 0's was flown along), in a data root of their own, so that the wall recordings of tests/pacing/ keep
# meeting the walls they were flown against whatever becomes of the shipped levels. The render
# hashes of the tools' tests pin the loader's drawing of the same levels.
set(PACING_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/pacing)
set(PACING_ROOT ${PROJECT_BINARY_DIR}/test-runs/pacing)
set(pacing_files)

include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
file(GLOB pacing_levels CONFIGURE_DEPENDS ${PACING_SOURCE}/levels/*.lvl)
kliv_compile_levels(pacing_files ${PACING_ROOT}/DAT "pace fixture level" ${pacing_levels})
kliv_compile_codes(pacing_files ${PACING_ROOT}/DAT ${PACING_SOURCE}/codes.txt "the pace fixtures' code list")
file(GLOB pacing_recordings CONFIGURE_DEPENDS ${PACING_SOURCE}/recordings/LEV_*.LOG)
kliv_copy_recordings(pacing_files ${PACING_ROOT}/DAT "pace fixture recording" ${pacing_recordings})

add_custom_target(pacing_test_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACING_ROOT}/PICS
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLIV_DATA_DIR}/PICS ${PACING_ROOT}/PICS
  DEPENDS ${pacing_files}
  COMMENT "Preparing the data of the pace fixtures")
add_dependencies(pacing_test_data kliv_data)
add_dependencies(kliv_tests pacing_test_data)
target_compile_definitions(kliv_tests PRIVATE KLIV_PACING_ROOT="${PACING_ROOT}")
