# Fails when a source file includes a header of a component that its own
# component may not use, or a Qt header that its folder may not include; when
# one codec includes another (each folder of imagelib/codecs is a room of its
# own, sharing only the headers of imagelib/codecs itself); and when cli/
# would read a file format's bytes itself (a format library's header, or the
# byte-order helpers: the codecs' probes answer what the tool asks of a file).
#   cmake -DSOURCE_DIR=<tree> [-DLAYER_DOC=<guide>] -P cmake/check_layers.cmake
#
# The layers come from the table of docs/ARCHITECTURE.md (cmake/KorrinLayers.cmake),
# or of LAYER_DOC when given.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/KorrinLayers.cmake)
if(NOT LAYER_DOC)
  set(LAYER_DOC ${SOURCE_DIR}/docs/ARCHITECTURE.md)
endif()
korrin_read_layers(${LAYER_DOC})

# Headers through which a program reads or writes an image format's bytes.
set(format_header_pattern
    "^(png|pngconf|jpeglib|jerror|turbojpeg|tiff|tiffio|gif_lib|zlib|libdeflate|lcms2|webp/.*|libheif/.*|avif/.*|jxl/.*|libexif/.*|exiv2/.*)\\.h$")

function(qt_allowed path own out)
  set(allowed "")
  if(NOT korrin_qt_sources_${own} OR path MATCHES "\\.cpp$")
    set(allowed ${korrin_qt_${own}})
  endif()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

# The module of a Qt header: <QtGui/QImage> names it; <QImage> is found in
# the module folders of the installed Qt.
find_path(qt_include_root NAMES QtCore/QObject
          PATHS ${QT_INCLUDE_ROOT} /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6)
function(qt_module_of header out)
  if(header MATCHES "^(Qt[A-Za-z]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    return()
  endif()
  if(qt_include_root)
    file(GLOB modules RELATIVE "${qt_include_root}" "${qt_include_root}/Qt*")
    foreach(module IN LISTS modules)
      if(EXISTS "${qt_include_root}/${module}/${header}")
        set(${out} "${module}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endif()
  set(${out} "Qt (module unknown)" PARENT_SCOPE)
endfunction()

set(checked 0)
set(violations 0)
macro(violation text)
  message(SEND_ERROR "${file}: ${text}")
  math(EXPR violations "${violations} + 1")
endmacro()
foreach(folder IN LISTS korrin_layer_folders)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    korrin_component_of("${file}" own)
    if(NOT own STREQUAL folder)
      continue()  # checked with the component it belongs to
    endif()
    math(EXPR checked "${checked} + 1")
    qt_allowed("${file}" "${own}" qtAllowed)
    set(codec "")
    if(file MATCHES "^imagelib/codecs/([^/]+)/")
      set(codec "${CMAKE_MATCH_1}")
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        korrin_component_of("${header}" target)
        if(NOT target STREQUAL "" AND NOT target IN_LIST korrin_reach_${own})
          violation("includes \"${header}\": ${own} may not use ${target}")
        elseif(NOT codec STREQUAL "" AND header MATCHES "^imagelib/codecs/([^/]+)/"
               AND NOT CMAKE_MATCH_1 STREQUAL codec)
          violation("includes \"${header}\": the ${codec} codec may not use the ${CMAKE_MATCH_1} codec")
        elseif(own STREQUAL "cli" AND header MATCHES "/byte_order\\.h$")
          violation("includes \"${header}\": cli reads no file format's bytes (ask the codecs' probes)")
        endif()
      elseif(line MATCHES "include[ \t]*<(Q[A-Za-z/]+[A-Za-z.]*)>")
        qt_module_of("${CMAKE_MATCH_1}" module)
        if(NOT module IN_LIST qtAllowed)
          violation("includes <${CMAKE_MATCH_1}>: ${module} is not for this folder")
        endif()
      elseif(own STREQUAL "cli" AND line MATCHES "include[ \t]*<([^>]+)>")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "${format_header_pattern}")
          violation("includes <${header}>: cli reads no file format's bytes (ask the codecs' probes)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross a layer")
endif()
message(STATUS "layers: ${checked} files, every include within its layer")
