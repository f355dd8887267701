# The catalogues of translations/: <catalogue>_<language>.ts, kept with Qt's
# lupdate, compiled by lrelease and built into a target under :/translations,
# so that an uninstalled build speaks the same languages as an installed one.
#
#   korrin_translations(TARGET target CATALOGUE name SOURCES path...)
#
# compiles translations/<name>_*.ts into `target`, and adds <name> to the
# `korrin_lupdate` target, which brings the catalogue up to date with the
# texts of SOURCES (files or folders). Texts outside a Qt class are marked
# with KORRIN_TEXT (platform/translatable_text.h), Qt's QT_TRANSLATE_NOOP.
find_program(KORRIN_LRELEASE lrelease PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)
find_program(KORRIN_LUPDATE lupdate PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)
if(NOT TARGET korrin_lupdate)
  add_custom_target(korrin_lupdate)
endif()
set(KORRIN_LUPDATE_OPTIONS -silent -locations none -no-obsolete
    -tr-function-alias QT_TRANSLATE_NOOP+=KORRIN_TEXT CACHE INTERNAL "")

function(korrin_translations)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;CATALOGUE" "SOURCES")
  file(GLOB ts_files CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/translations/${arg_CATALOGUE}_*.ts)
  set(qm_files)
  set(qm_folder ${CMAKE_CURRENT_BINARY_DIR}/translations)
  foreach(ts IN LISTS ts_files)
    get_filename_component(stem ${ts} NAME_WE)
    set(qm ${qm_folder}/${stem}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${KORRIN_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts} COMMENT "Compiling ${stem}.ts")
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${arg_TARGET} ${arg_CATALOGUE}_translations PREFIX /translations
      BASE ${qm_folder} FILES ${qm_files})
  set(sources)
  foreach(source IN LISTS arg_SOURCES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
  endforeach()
  add_custom_target(korrin_lupdate_${arg_CATALOGUE}
      COMMAND ${KORRIN_LUPDATE} ${KORRIN_LUPDATE_OPTIONS} ${sources} -ts ${ts_files}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
  add_dependencies(korrin_lupdate korrin_lupdate_${arg_CATALOGUE})
  # What the catalogue test runs: the same lupdate over a copy.
  list(JOIN sources "," joined)
  set_property(GLOBAL APPEND PROPERTY KORRIN_CATALOGUES "${arg_CATALOGUE}|${joined}")
endfunction()
