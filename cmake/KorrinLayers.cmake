# Reads the layer table of docs/ARCHITECTURE.md, the one place that says which
# component may use which. The build (korrin_library's DEPS) and the include
# check (check_layers.cmake) both take it from here.
#
# korrin_read_layers(DOC)
#   korrin_layer_folders       the components, lowest first
#   korrin_reach_<folder>      the component and every component below it
#                              that it may include, directly or through others
#   korrin_qt_<folder>         the Qt modules the component may include
#   korrin_qt_sources_<folder> TRUE when only its .cpp files may include them
# A row names only components above it in the table, so that arrows only
# point down.
function(korrin_read_layers doc)
  file(STRINGS "${doc}" lines)
  set(inside FALSE)
  set(folders "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^<!-- layer table")
      set(inside TRUE)
      continue()
    elseif(line MATCHES "^<!-- end of layer table")
      break()
    endif()
    if(NOT inside OR NOT line MATCHES "^\\| `([^`]+)` \\|([^|]*)\\|([^|]*)\\|")
      continue()
    endif()
    set(folder "${CMAKE_MATCH_1}")
    set(depCell "${CMAKE_MATCH_2}")
    set(qtCell "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "`[^`]+`" deps "${depCell}")
    set(reach "${folder}")
    foreach(dep IN LISTS deps)
      string(REPLACE "`" "" dep "${dep}")
      if(NOT dep IN_LIST folders)
        message(FATAL_ERROR "${doc}: the layer ${folder} names ${dep}, which is not above it in the table")
      endif()
      list(APPEND reach ${korrin_reach_${dep}})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set(korrin_reach_${folder} "${reach}")
    set(korrin_reach_${folder} "${reach}" PARENT_SCOPE)
    string(REGEX MATCHALL "Qt[A-Za-z]+" modules "${qtCell}")
    set(korrin_qt_${folder} "${modules}" PARENT_SCOPE)
    if(qtCell MATCHES "sources only")
      set(korrin_qt_sources_${folder} TRUE PARENT_SCOPE)
    else()
      set(korrin_qt_sources_${folder} FALSE PARENT_SCOPE)
    endif()
    list(APPEND folders "${folder}")
  endforeach()
  if(NOT folders)
    message(FATAL_ERROR "${doc}: no layer table found")
  endif()
  set(korrin_layer_folders "${folders}" PARENT_SCOPE)
endfunction()

# korrin_component_of(PATH OUT): the component PATH (relative to the top of
# the tree) lies in, the longest matching folder of the table; empty for none.
function(korrin_component_of path out)
  set(best "")
  set(bestLength 0)
  foreach(folder IN LISTS korrin_layer_folders)
    string(LENGTH "${folder}" length)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER bestLength)
      set(best "${folder}")
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
