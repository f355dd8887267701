# Helpers that keep the component CMakeLists files short.

# korrin_publish_headers(TARGET SCOPE [ROOMS])
# Makes the headers of the calling folder visible to TARGET, and with PUBLIC
# or INTERFACE to what links it, under their paths from the top of the tree
# ("imagelib/core/library_state.h"); with ROOMS, also those of the folders
# inside it ("app/ui/dialogs/busy_dialog.h"). Each target publishes into a
# folder of its own, so a library sees the headers of what it links and
# nothing else: an include of a layer it does not link fails to compile.
function(korrin_publish_headers name scope)
  cmake_parse_arguments(arg "ROOMS" "" "" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  if(arg_ROOMS)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS headers)
    get_filename_component(room ${header} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${folder}/${room})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${name} ${scope} ${root})
endfunction()

# korrin_library(NAME [ROOMS] [SOURCES ...] [EXCLUDE ...] [DEPS ...] [PRIVATE_DEPS ...])
# A static library of the calling folder's headers and .cpp files (with ROOMS,
# also those of the folders inside it), less the files EXCLUDE names relative
# to the folder, plus any SOURCES that are not .cpp files of the folder (a
# resource file, a generated source). A library of our own that it links must
# be one its row of the layer table reaches (docs/ARCHITECTURE.md).
include(${CMAKE_CURRENT_LIST_DIR}/KorrinLayers.cmake)
korrin_read_layers(${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md)
function(korrin_library name)
  cmake_parse_arguments(arg "ROOMS" "" "SOURCES;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(arg_ROOMS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(excluded IN LISTS arg_EXCLUDE)
    if(NOT excluded IN_LIST sources)
      message(FATAL_ERROR "korrin_library(${name}): EXCLUDE names ${excluded}, which is not a source of the folder")
    endif()
    list(REMOVE_ITEM sources ${excluded})
  endforeach()
  add_library(${name} STATIC ${sources} ${arg_SOURCES})
  if(arg_ROOMS)
    korrin_publish_headers(${name} PUBLIC ROOMS)
  else()
    korrin_publish_headers(${name} PUBLIC)
  endif()
  korrin_set_component(${name})
  korrin_check_links(${name} ${arg_DEPS} ${arg_PRIVATE_DEPS})
  target_link_libraries(${name} PUBLIC ${arg_DEPS} PRIVATE korrin_build_flags ${arg_PRIVATE_DEPS})
endfunction()

# korrin_set_component(TARGET): notes the component of the calling folder on
# TARGET, for the link check of the libraries that link it.
function(korrin_set_component name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  korrin_component_of("${folder}" component)
  if(component STREQUAL "")
    message(FATAL_ERROR "${name}: ${folder} is in no row of the layer table (docs/ARCHITECTURE.md)")
  endif()
  set_target_properties(${name} PROPERTIES KORRIN_COMPONENT "${component}")
endfunction()

# korrin_check_links(TARGET DEPS...): fails when TARGET would link a library
# of a component that its row of the layer table does not reach.
function(korrin_check_links name)
  get_target_property(own ${name} KORRIN_COMPONENT)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      get_target_property(target ${dep} KORRIN_COMPONENT)
      if(target AND NOT target IN_LIST korrin_reach_${own})
        message(FATAL_ERROR "${name} (${own}) may not link ${dep} (${target}): see the layer table of docs/ARCHITECTURE.md")
      endif()
    endif()
  endforeach()
endfunction()

set(KORRIN_TESTDATA_DIR "${PROJECT_SOURCE_DIR}/../shared/testdata" CACHE PATH
    "Folder of real image files used by the tests")
# The sanitizers' settings for every test program and the programs it starts.
# LeakSanitizer leaves alone what system libraries keep for themselves
# (tests/lsan-suppressions.txt), never what our code allocates.
set(KORRIN_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=allocator_may_return_null=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")

# korrin_test_time_limit(OUT SECONDS)
# A test's time limit for this build: sanitized programs run about three times
# slower than the others and get three times the limit.
if(KORRIN_SANITIZE)
  set(KORRIN_TEST_TIME_FACTOR 3)
else()
  set(KORRIN_TEST_TIME_FACTOR 1)
endif()
function(korrin_test_time_limit out seconds)
  math(EXPR limit "${seconds} * ${KORRIN_TEST_TIME_FACTOR}")
  set(${out} ${limit} PARENT_SCOPE)
endfunction()

# korrin_test(NAME SOURCES ... [DEPS ...] [QT] [TIMEOUT SECONDS])
# A GoogleTest program registered with CTest. Tests run with the offscreen Qt
# platform, their own home and config folders, and know where the shared test
# corpus is (KORRIN_TESTDATA; tests skip when it is absent).
# TIMEOUT is the program's time limit (default 60 s): about ten times its
# usual time and at least a minute. A program still running shortly before
# its limit names the test it is in and ends (tests/support/test_watchdog.cpp).
# The headers nearly every source of a widget target or a test reads, compiled
# once per target instead of once per source: about half the time of a
# widget source goes into the Qt Widgets headers alone. Only for targets that
# include them anyway, so that no layer sees a header it may not include.
option(KORRIN_PRECOMPILED_HEADERS "Precompile the common headers of widget and test targets" ON)
set(KORRIN_WIDGET_HEADERS <QApplication> <QCoreApplication> <QDialog> <QFileInfo> <QLabel>
    <QPainter> <QPushButton> <QString> <QStringList> <QVBoxLayout> <QWidget> <QImage> <QTimer>
    <memory> <string> <vector>)
set(KORRIN_TEST_HEADERS <gtest/gtest.h> <filesystem> <memory> <string> <vector>)
function(korrin_precompile target)
  if(KORRIN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(korrin_test name)
  cmake_parse_arguments(arg "QT" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  korrin_test_time_limit(limit ${arg_TIMEOUT})
  # The watchdog speaks a tenth of the limit (at least 5 s) before CTest would
  # stop the program without a word.
  math(EXPR margin "${limit} / 10")
  if(margin LESS 5)
    set(margin 5)
  endif()
  math(EXPR watchdog "${limit} - ${margin}")
  add_executable(${name} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_watchdog.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Test code gains nothing from full optimisation and full debug information,
  # and they double its compile time; line tables keep failures traceable.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1> -g1)
  # A test may leave the result of a call it sets up with unread (a link it
  # then checks for); the checked functions of the hardened build would make
  # that an error.
  target_compile_options(${name} PRIVATE -Wno-unused-result)
  if(arg_QT)
    target_link_libraries(${name} PRIVATE ${arg_DEPS} korrin_build_flags)
  else()
    target_link_libraries(${name} PRIVATE ${arg_DEPS} korrin_build_flags GTest::gtest GTest::gmock
                                          GTest::gtest_main)
  endif()
  korrin_precompile(${name} ${KORRIN_TEST_HEADERS})
  add_test(NAME ${name} COMMAND ${name})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANGUAGE=en;${KORRIN_SANITIZER_ENVIRONMENT};KORRIN_TESTDATA=${KORRIN_TESTDATA_DIR};KORRIN_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;HOME=${scratch};XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;XDG_DATA_DIRS=${scratch}/system-data;KORRIN_HOME=${scratch}/korrin;KORRIN_TEST_WATCHDOG_SECONDS=${watchdog}"
      TIMEOUT ${limit})
  file(MAKE_DIRECTORY ${scratch})
endfunction()
