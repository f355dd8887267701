# Fails when a source file includes a header of a component that its own
# component may not use, or a Qt header that its folder may not include.
#   cmake -DSOURCE_DIR=<tree> -P cmake/check_layers.cmake
#
# The components, lowest first, each with the components it may include
# directly (and through them whatever those may include): the layer table of
# the architecture guide. A component always includes its own headers.
set(layers
    "platform:"
    "platform/graphics:platform"
    "platform/desktop:platform"
    "imagelib/core:platform"
    "imagelib/process:imagelib/core"
    "imagelib/codecs:imagelib/core,imagelib/process"
    "imagelib/render:imagelib/codecs,imagelib/process,platform/graphics"
    "protect:imagelib/core"
    "protect/sealed:imagelib/core"
    "protect/store:protect,protect/sealed,platform/desktop"
    "app/core:imagelib/render,protect/store"
    "app/ui:app/core"
    "cli:app/core")
# Where Qt may be included, by the Qt modules of each folder; anywhere else in
# the components no Qt header is included. "app/core/*.cpp": the sources of
# app/core and its rooms may use QtCore, its headers include no Qt.
set(qt_rules
    "platform/graphics:QtCore,QtGui"
    "imagelib/render:QtCore,QtGui"
    "app/core/*.cpp:QtCore"
    "app/ui:QtCore,QtGui,QtWidgets,QtPrintSupport"
    "cli:QtCore,QtGui")

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(component_folders "")
foreach(entry IN LISTS layers)
  string(REGEX MATCH "^([^:]*):(.*)$" _ "${entry}")
  set(folder "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" direct "${CMAKE_MATCH_2}")
  set(reach "${folder}")
  foreach(dep IN LISTS direct)
    if(NOT DEFINED reach_${dep})
      message(FATAL_ERROR "the layer ${folder} names ${dep}, which is not below it")
    endif()
    list(APPEND reach ${reach_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(reach_${folder} "${reach}")
  list(APPEND component_folders "${folder}")
endforeach()

# The component `path` (relative to the tree) lies in: the longest matching
# folder; empty for none.
function(component_of path out)
  set(best "")
  set(bestLength 0)
  foreach(folder IN LISTS component_folders)
    string(LENGTH "${folder}" length)
    if(path MATCHES "^${folder}/" AND length GREATER bestLength)
      set(best "${folder}")
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(qt_allowed path out)
  set(allowed "")
  foreach(rule IN LISTS qt_rules)
    string(REGEX MATCH "^([^:]*):(.*)$" _ "${rule}")
    set(pattern "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" modules "${CMAKE_MATCH_2}")
    if(pattern MATCHES "^(.*)/\\*\\.cpp$")
      if(path MATCHES "^${CMAKE_MATCH_1}/.+\\.cpp$")
        set(allowed ${modules})
      endif()
    elseif(path MATCHES "^${pattern}/")
      set(allowed ${modules})
    endif()
  endforeach()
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
foreach(folder IN LISTS component_folders)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    component_of("${file}" own)
    if(NOT own STREQUAL folder)
      continue()  # checked with the component it belongs to
    endif()
    math(EXPR checked "${checked} + 1")
    qt_allowed("${file}" qtAllowed)
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        component_of("${header}" target)
        if(NOT target STREQUAL "" AND NOT target IN_LIST reach_${own})
          message(SEND_ERROR "${file}: includes \"${header}\": ${own} may not use ${target}")
          math(EXPR violations "${violations} + 1")
        endif()
      elseif(line MATCHES "include[ \t]*<(Q[A-Za-z/]+[A-Za-z.]*)>")
        qt_module_of("${CMAKE_MATCH_1}" module)
        if(NOT module IN_LIST qtAllowed)
          message(SEND_ERROR "${file}: includes <${CMAKE_MATCH_1}>: ${module} is not for this folder")
          math(EXPR violations "${violations} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross a layer")
endif()
message(STATUS "layers: ${checked} files, every include within its layer")
