# The solver's fixture levels (solver/levels/LEV_nnn.lvl): a bubble that cannot be steered, a
# detour only a via point shows, a narrow deadly corridor. Compiled into a data root of their
# own; the unit tests in solver_test.cpp run kliv-solve and kliv-replay on it.
set(SOLVER_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/solver)
set(SOLVER_ROOT ${PROJECT_BINARY_DIR}/test-runs/solver)
include(${PROJECT_SOURCE_DIR}/cmake/data_rules.cmake)
file(GLOB solver_levels CONFIGURE_DEPENDS ${SOLVER_SOURCE}/levels/*.lvl)
kliv_fixture_root(solver_test_data ${SOLVER_ROOT} "the solver's fixture levels"
                  CODES ${SOLVER_SOURCE}/codes.txt LEVELS ${solver_levels})
add_dependencies(kliv_tests solver_test_data kliv-solve kliv-replay)

target_link_libraries(kliv_tests PRIVATE kliv_solver)
target_compile_definitions(kliv_tests PRIVATE KLIV_SOLVER_ROOT="${SOLVER_ROOT}"
                                              KLIV_SOLVER_SOURCE="${SOLVER_SOURCE}")
