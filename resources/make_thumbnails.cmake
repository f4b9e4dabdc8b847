# cmake -DCLI=<drawlume-cli> -DPHOTO=<sample photo> -DFOLDER=<folder> -DQRC=<file> -P this
# The picker's thumbnails: every look `drawlume-cli list` names, applied to the sample photo by one
# `drawlume-cli apply --all` run, and the resource file that gives each the name the picker asks
# for ("Sketch-<name>", "Color-<name>", "Filters-<row>").

foreach(variable CLI PHOTO FOLDER QRC)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_thumbnails.cmake needs -D${variable}=")
  endif()
endforeach()

execute_process(COMMAND ${CLI} list --json OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "drawlume-cli list --json failed (${status})")
endif()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${CLI} apply --all ${PHOTO} -o ${FOLDER} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "drawlume-cli apply --all ${PHOTO} failed (${status})")
endif()

cmake_path(GET PHOTO STEM stem)
set(entries)
string(JSON count LENGTH "${listing}" looks)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON kind GET "${listing}" looks ${i} kind)
  string(JSON name GET "${listing}" looks ${i} name)
  string(JSON row GET "${listing}" looks ${i} index)
  string(JSON file GET "${listing}" looks ${i} file)
  if(kind STREQUAL "sketch")
    set(alias Sketch-${name})
  elseif(kind STREQUAL "color")
    set(alias Color-${name})
  elseif(kind STREQUAL "filter")
    set(alias Filters-${row})
  else()
    continue()
  endif()
  set(picture ${FOLDER}/${stem}-${file}.jpg)
  string(APPEND entries "    <file alias=\"images/${alias}.jpg\">${picture}</file>\n")
endforeach()

file(WRITE ${QRC} "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
