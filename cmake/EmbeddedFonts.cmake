# The fonts compiled into nimbrel_font (src/font/EmbeddedFonts.cpp): copied
# out of the Debian font packages at build time, never committed. The copy
# also writes a header with the files' digests, which EmbeddedFonts.cpp
# includes: the compile re-runs when a font changes, and ccache, which cannot
# see what .incbin reads, sees a changed source.

set(embedded_font_files
  /usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf
  /usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf
  /usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Italic.ttf
  /usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-BoldItalic.ttf
  /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
set(embedded_fonts_dir ${CMAKE_BINARY_DIR}/embedded-fonts)
set(embedded_fonts_header ${CMAKE_BINARY_DIR}/generated/font/EmbeddedFontsDigest.h)

set(embedded_font_copies "")
foreach(file ${embedded_font_files})
  get_filename_component(name ${file} NAME)
  list(APPEND embedded_font_copies ${embedded_fonts_dir}/${name})
endforeach()

add_custom_command(OUTPUT ${embedded_font_copies} ${embedded_fonts_header}
                   COMMAND ${CMAKE_COMMAND} "-DFILES=${embedded_font_files}" -DDIR=${embedded_fonts_dir}
                           -DHEADER=${embedded_fonts_header} -P ${PROJECT_SOURCE_DIR}/cmake/CopyEmbeddedFonts.cmake
                   DEPENDS ${embedded_font_files} ${PROJECT_SOURCE_DIR}/cmake/CopyEmbeddedFonts.cmake
                   COMMENT "Copying the embedded fonts"
                   VERBATIM)
add_custom_target(nimbrel_embedded_fonts DEPENDS ${embedded_font_copies} ${embedded_fonts_header})
add_dependencies(nimbrel_font nimbrel_embedded_fonts)
target_include_directories(nimbrel_font PRIVATE ${CMAKE_BINARY_DIR}/generated)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/font/EmbeddedFonts.cpp PROPERTIES
                            OBJECT_DEPENDS "${embedded_font_copies};${embedded_fonts_header}"
                            SKIP_UNITY_BUILD_INCLUSION ON)
