# The install as a player's system gets it: cmake --install into a prefix of its own (a fixture
# that the checks share and that is removed after them), then the installed programs started from
# a directory without data, the launcher, the AppStream entry, the manual pages and the icon.
set(KLIV_INSTALL_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/install/check.sh)
set(KLIV_INSTALL_PREFIX ${PROJECT_BINARY_DIR}/test-runs/install-prefix)

add_test(NAME install.into_prefix
         COMMAND ${CMAKE_COMMAND} -E env CMAKE_COMMAND=${CMAKE_COMMAND}
                 ${KLIV_INSTALL_CHECK} install ${KLIV_INSTALL_PREFIX} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(install.into_prefix PROPERTIES FIXTURES_SETUP kliv_installed)
add_test(NAME install.remove_prefix COMMAND ${CMAKE_COMMAND} -E rm -rf ${KLIV_INSTALL_PREFIX})
set_tests_properties(install.remove_prefix PROPERTIES FIXTURES_CLEANUP kliv_installed)

foreach(check layout kliv plopp desktop metainfo man icon)
  add_test(NAME install.${check}
           COMMAND ${KLIV_INSTALL_CHECK} ${check} ${KLIV_INSTALL_PREFIX} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(install.${check} PROPERTIES FIXTURES_REQUIRED kliv_installed SKIP_RETURN_CODE 77)
endforeach()
