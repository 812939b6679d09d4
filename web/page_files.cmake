# After the module: the game's icon as the page's favicon and app icon, then the service worker
# named by the build and every file precompressed (pack_page.mjs), at every build of the page.
foreach(size 32 64 128 256)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/${size}x${size}/apps/kliv.png
                 ${KLIV_WEB_PAGE_DIR}/icon-${size}.png COPYONLY)
endforeach()
find_program(KLIV_NODE node REQUIRED)
add_custom_target(kliv_page_files ALL
  COMMAND ${KLIV_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/pack_page.mjs ${KLIV_WEB_PAGE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/sw.js
  DEPENDS kliv_web ${CMAKE_CURRENT_SOURCE_DIR}/pack_page.mjs ${CMAKE_CURRENT_SOURCE_DIR}/sw.js
  COMMENT "Packing the page"
  VERBATIM)
# The workshop's modules are files of the page too.
foreach(target kliv_workshop kliv_workshop_solver)
  if(TARGET ${target})
    add_dependencies(kliv_page_files ${target})
  endif()
endforeach()
