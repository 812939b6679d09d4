# The solver's fixture levels (solver/levels/LEV_nnn.lvl): a bubble that cannot be steered, a
# detour only a via point shows, a narrow deadly corridor. Compiled into a data root of their
# own; the unit tests in solver_test.cpp run kliv-solve and kliv-replay on it.
set(SOLVER_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/solver)
set(SOLVER_ROOT ${PROJECT_BINARY_DIR}/test-runs/solver)
set(solver_files)

include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
file(GLOB solver_levels CONFIGURE_DEPENDS ${SOLVER_SOURCE}/levels/*.lvl)
kliv_compile_levels(solver_files ${SOLVER_ROOT}/DAT "solver fixture level" ${solver_levels})
kliv_compile_codes(solver_files ${SOLVER_ROOT}/DAT ${SOLVER_SOURCE}/codes.txt "the solver fixtures' code list")

add_custom_target(solver_test_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOLVER_ROOT}/PICS
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KLIV_DATA_DIR}/PICS ${SOLVER_ROOT}/PICS
  DEPENDS ${solver_files}
  COMMENT "Preparing the data of the solver's fixture levels")
add_dependencies(solver_test_data kliv_data)
add_dependencies(kliv_tests solver_test_data kliv-solve kliv-replay)

target_link_libraries(kliv_tests PRIVATE kliv_solver)
target_compile_definitions(kliv_tests PRIVATE KLIV_SOLVER_ROOT="${SOLVER_ROOT}"
                                              KLIV_SOLVER_SOURCE="${SOLVER_SOURCE}")
