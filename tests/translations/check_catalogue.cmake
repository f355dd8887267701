# Every marked text of a catalogue has its translation: lupdate is run over
# a copy of each of the catalogue's .ts files, as `korrin_lupdate` would run
# it, and the copy may hold no unfinished text. A text marked in the sources
# but not yet in the catalogue fails here as surely as one left untranslated.
#   cmake -DLUPDATE=... -DOPTIONS=a,b -DSOURCES=x,y -DCATALOGUE=korrin
#         -DFOLDER=translations -DWORK=dir -P check_catalogue.cmake
string(REPLACE "," ";" OPTIONS "${OPTIONS}")
string(REPLACE "," ";" SOURCES "${SOURCES}")
file(GLOB ts_files ${FOLDER}/${CATALOGUE}_*.ts)
if(NOT ts_files)
  message(FATAL_ERROR "no ${CATALOGUE}_*.ts in ${FOLDER}")
endif()
file(MAKE_DIRECTORY ${WORK})
foreach(ts IN LISTS ts_files)
  get_filename_component(name ${ts} NAME)
  configure_file(${ts} ${WORK}/${name} COPYONLY)
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${SOURCES} -ts ${WORK}/${name}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${errors}")
  endif()
  file(STRINGS ${WORK}/${name} lines)
  set(missing)
  set(previous "")
  foreach(line IN LISTS lines)
    if(line MATCHES "type=\"unfinished\"")
      string(STRIP "${previous}" source)
      list(APPEND missing "${source}")
    endif()
    set(previous "${line}")
  endforeach()
  if(missing)
    list(JOIN missing "\n  " shown)
    message(FATAL_ERROR "${name}: texts without a translation (run "
                        "`cmake --build build --target korrin_lupdate`, then the catalogue's "
                        "fill script):\n  ${shown}")
  endif()
endforeach()
