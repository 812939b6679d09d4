# The level workshop (werkstatt.html): two modules beside the game's. werkstatt_engine.js runs in the
# page: the level compiler, the loader that draws the level, the checker, and test flights on the
# browser backend. werkstatt_solver.js runs in a Web Worker: the solver's search, without
# Asyncify, which it never needs and which would slow every pass it flies.
set(KLIV_WORKSHOP_TOOL_SOURCES level_source source_text level_check level_play_check level_file tool_files code_source
    play/replay_run solve/steering_codes)
list(TRANSFORM KLIV_WORKSHOP_TOOL_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tools/)
list(TRANSFORM KLIV_WORKSHOP_TOOL_SOURCES APPEND .cpp)
add_library(kliv_workshop_tools STATIC ${KLIV_WORKSHOP_TOOL_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/workshop_level.cpp)
target_link_libraries(kliv_workshop_tools PUBLIC kliv_entries)

# A wasm heap grows to 2 GiB at most; the worker's search stops a little below that, so that it
# ends with its message rather than with a failed allocation (workshop_solver.cpp).
set(KLIV_WORKSHOP_MAXIMUM_MEMORY 2147483648)

# Both modules carry the game's data and the shipped levels' sources, which the workshop opens.
file(GLOB KLIV_WORKSHOP_LEVEL_SOURCES ${PROJECT_SOURCE_DIR}/content/levels/*.lvl)
set(KLIV_WORKSHOP_DATA
  "SHELL:--preload-file ${KLIV_NATIVE_BUILD}/data/DAT@/data/DAT"
  "SHELL:--preload-file ${KLIV_NATIVE_BUILD}/data/PICS@/data/PICS")
set(KLIV_WORKSHOP_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMAXIMUM_MEMORY=${KLIV_WORKSHOP_MAXIMUM_MEMORY}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS,ccall
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free)

add_executable(kliv_workshop workshop_main.cpp)
target_link_libraries(kliv_workshop PRIVATE kliv_workshop_tools kliv_host)
set_target_properties(kliv_workshop PROPERTIES OUTPUT_NAME werkstatt_engine SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${KLIV_WEB_PAGE_DIR})
target_link_options(kliv_workshop PRIVATE
  # Test flights run the game's blocking loops, as the game's page does.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576 ${KLIV_WORKSHOP_COMMON_LINK} ${KLIV_WORKSHOP_DATA}
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content/levels@/quellen")

set(KLIV_WORKSHOP_SOLVER_SOURCES field_maps hints robustness search snapshot)
list(TRANSFORM KLIV_WORKSHOP_SOLVER_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tools/solve/)
list(TRANSFORM KLIV_WORKSHOP_SOLVER_SOURCES APPEND .cpp)
add_executable(kliv_workshop_solver workshop_solver.cpp worker_pool_web.cpp memory_limit_web.cpp
               ${KLIV_WORKSHOP_SOLVER_SOURCES})
target_link_libraries(kliv_workshop_solver PRIVATE kliv_workshop_tools)
target_compile_options(kliv_workshop_solver PRIVATE "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/solver_compat.h")
set_target_properties(kliv_workshop_solver PROPERTIES OUTPUT_NAME werkstatt_solver SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${KLIV_WEB_PAGE_DIR})
target_link_options(kliv_workshop_solver PRIVATE ${KLIV_WORKSHOP_COMMON_LINK} ${KLIV_WORKSHOP_DATA}
  -sENVIRONMENT=worker)

set_property(TARGET kliv_workshop kliv_workshop_solver APPEND PROPERTY LINK_DEPENDS ${KLIV_WEB_DATA_FILES}
             ${KLIV_WORKSHOP_LEVEL_SOURCES})
foreach(file werkstatt.html werkstatt.js werkstatt_flight.js werkstatt_worker.js werkstatt_link.js werkstatt_spielen.js)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${file} ${KLIV_WEB_PAGE_DIR}/${file} COPYONLY)
endforeach()
# The browser's pool keeps the threaded pool's class as it is declared and leaves its thread
# fields unused.
set_source_files_properties(worker_pool_web.cpp PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
