# cmake -DFILES=<font;...> -DDIR=<folder> -DHEADER=<file> -P CopyEmbeddedFonts.cmake
#
# Copies the fonts into the folder and writes the header that names the
# folder and the fonts' digests (see EmbeddedFonts.cmake).

cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY ${DIR})
set(digests "")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${DIR}/${name})
  file(TOUCH_NOCREATE ${DIR}/${name})
  file(SHA256 ${file} digest)
  string(APPEND digests "    \"${name} ${digest}\\n\"\n")
endforeach()
file(WRITE ${HEADER}
     "// Generated at build time by cmake/CopyEmbeddedFonts.cmake.\n"
     "#pragma once\n\n"
     "#define NIMBREL_EMBEDDED_FONTS_DIR \"${DIR}\"\n\n"
     "namespace nimbrel::font {\n"
     "inline constexpr char embedded_fonts_digest[] =\n${digests};\n"
     "}  // namespace nimbrel::font\n")
