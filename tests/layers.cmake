# The layers of the tree, read off the includes against docs/architecture.md's list
# (tests/check_layers.py), and the check itself on a tree with planted faults.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_layers.py ${PROJECT_SOURCE_DIR})
add_test(NAME layers_catch_planted_faults
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_layers_test.py ${PROJECT_SOURCE_DIR})
