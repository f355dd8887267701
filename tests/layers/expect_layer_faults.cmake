# Runs the layer check over the fixture tree and fails unless it fails with
# each expected complaint, and no other.
execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -DLAYER_DOC=${LAYER_DOC} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
# CMake folds long messages; compare with every run of blanks as one space.
string(REGEX REPLACE "[ \t\n]+" " " all "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree that crosses its layers:\n${all}")
endif()
set(expected
    "imagelib/codecs/png/png_uses_gif.cpp: includes \"imagelib/codecs/gif/gif_reader.h\": the png codec may not use the gif codec"
    "cli/reads_png_bytes.cpp: includes <png.h>: cli reads no file format's bytes"
    "cli/reads_png_bytes.cpp: includes \"platform/byte_order.h\": cli reads no file format's bytes"
    "imagelib/core/reaches_up.cpp: includes \"app/core/image/image_object.h\": imagelib/core may not use app/core"
    "platform/draws.h: includes <QImage>: QtGui is not for this folder"
    "5 include(s) cross a layer")
foreach(text IN LISTS expected)
  string(FIND "${all}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not say: ${text}\nIt said:\n${all}")
  endif()
endforeach()
message(STATUS "the layer check refused each crossing")
