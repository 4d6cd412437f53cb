# cmake -DSKIN=<folder> -DZIP=<zip out> -DOUT=<c++ out> -P PackSkinLayer.cmake
# Packs the folder's xml/ into a zip archive with fixed dates and writes it as
# the C++ array the formula library carries as its own skin layer.
file(GLOB_RECURSE members RELATIVE ${SKIN} ${SKIN}/xml/*)
list(SORT members)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2024-01-01 ${members}
  WORKING_DIRECTORY ${SKIN} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packing the formula library's skin failed")
endif()
file(READ ${ZIP} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT}.tmp "// Written by PackSkinLayer.cmake from Zelkova/skin; do not edit.\n#include <cstddef>\n\nnamespace zelkova::dialogs {\nextern const unsigned char kSkinLayerZip[] = {${bytes}};\nextern const std::size_t kSkinLayerZipSize = ${size};\n}  // namespace zelkova::dialogs\n")
file(RENAME ${OUT}.tmp ${OUT})
