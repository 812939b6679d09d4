# Glyph tables, generated at build time from the Terminus console fonts of Debian's
# console-setup-linux package by our generator tools/glyphgen.cpp. The generated source goes into
# kliv_shared through KLIV_GLYPH_SOURCES.
set(KLIV_FONT_DIR /usr/share/consolefonts)
set(KLIV_FONT16 ${KLIV_FONT_DIR}/Uni2-Terminus16.psf.gz)
set(KLIV_FONT14 ${KLIV_FONT_DIR}/Uni2-Terminus14.psf.gz)
foreach(font ${KLIV_FONT16} ${KLIV_FONT14})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The console font ${font} is missing: the glyph tables are made from it. "
                        "Install it with `apt-get install console-setup-linux`.")
  endif()
endforeach()

find_program(KLIV_GZIP gzip REQUIRED)
set(KLIV_GLYPH_DIR ${PROJECT_BINARY_DIR}/glyphs)
file(MAKE_DIRECTORY ${KLIV_GLYPH_DIR})

# The generator runs on the build machine; it shares only the code page table and the file writer
# with the programs.
add_executable(kliv_glyphgen ${PROJECT_SOURCE_DIR}/tools/glyphgen.cpp ${PROJECT_SOURCE_DIR}/frame/pc/cp437.cpp
               ${PROJECT_SOURCE_DIR}/frame/pc/shown_text.cpp ${PROJECT_SOURCE_DIR}/frame/pc/write_file.cpp)
target_include_directories(kliv_glyphgen PRIVATE ${PROJECT_SOURCE_DIR})

set(KLIV_GLYPH_OUTPUT ${KLIV_GLYPH_DIR}/glyph_tables.cpp)
add_custom_command(
  OUTPUT ${KLIV_GLYPH_OUTPUT}
  COMMAND ${KLIV_GZIP} -dc ${KLIV_FONT16} > ${KLIV_GLYPH_DIR}/font16.psf
  COMMAND ${KLIV_GZIP} -dc ${KLIV_FONT14} > ${KLIV_GLYPH_DIR}/font14.psf
  COMMAND kliv_glyphgen ${KLIV_GLYPH_DIR}/font16.psf ${KLIV_GLYPH_DIR}/font14.psf ${KLIV_GLYPH_OUTPUT}
  DEPENDS kliv_glyphgen ${KLIV_FONT16} ${KLIV_FONT14}
  COMMENT "Generating the glyph tables from the Terminus console fonts"
  VERBATIM)
set(KLIV_GLYPH_SOURCES ${KLIV_GLYPH_OUTPUT})
