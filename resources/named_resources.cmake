# The application's named resources: the theme colour, the picker's thumbnails and the home
# screen's fifteen sample pictures, compiled into a target as Qt resources. Thumbnails and sample
# pictures are made at build time by drawlume-cli, a look applied to a sample photo, so they always
# show what the installed looks really do.

set(DRAWLUME_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

# Case names of a look list in engine/catalogue.h, in order: the X(Name…) rows of its macro.
function(drawlume_catalogue_names list_macro out)
  file(READ ${PROJECT_SOURCE_DIR}/engine/catalogue.h text)
  # Join the macro's continued lines, then take its X(Name…) rows.
  string(REPLACE "\\\n" " " text "${text}")
  string(REGEX MATCH "#define ${list_macro}\\(X\\)[^\n]*" block "${text}")
  string(REGEX MATCHALL "X\\([A-Za-z0-9_]+" rows "${block}")
  set(names)
  foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 2 -1 name)
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The home screen's sample pictures, Preview-0 to Preview-14 in this order: a photo of
# resources/samples (sources and licences in its LICENSES.md) and the look that turns it into art.
set(DRAWLUME_PREVIEWS
  portrait.png sketch/3
  cameraman.jpg sketch/0
  cat.png color/13
  dogs.jpg sketch/1
  nuthatch.jpg color/4
  dragonfly.jpg sketch/1
  mountain-meadow.jpg color/1
  mountain-path.jpg sketch/7
  forest-stream.jpg color/8
  sunset.jpg color/2
  coffee.jpg color/3
  rocket.jpg color/12
  fig.jpg color/9
  brushes.jpg sketch/1
  dandelion.jpg sketch/4)

# drawlume_thumbnail(<kind>/<row> <resource name> [<sample photo>]): adds the rule for one picture
# (of the sample portrait unless a photo is named) and appends it to `thumbnails` in the caller.
function(drawlume_thumbnail look name)
  set(source ${DRAWLUME_RESOURCES_DIR}/samples/portrait.png)
  if(ARGC GREATER 2)
    set(source ${DRAWLUME_RESOURCES_DIR}/samples/${ARGV2})
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/thumbnails/${name}.jpg)
  drawlume_build_tool(cli drawlume-cli)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/thumbnails
    COMMAND ${cli} apply --force ${look} ${source} -o ${output}
    DEPENDS ${cli} drawlume_standard_models ${source}
    COMMENT "Thumbnail ${name}"
    VERBATIM)
  set_source_files_properties(${output} PROPERTIES QT_RESOURCE_ALIAS images/${name}.jpg)
  set(thumbnails ${thumbnails} ${output} PARENT_SCOPE)
endfunction()

# drawlume_add_named_resources(<target>): compiles the colour, the thumbnails and the sample
# pictures into <target>.
function(drawlume_add_named_resources target)
  drawlume_catalogue_names(DRAWLUME_SKETCH_STYLES sketch_names)
  drawlume_catalogue_names(DRAWLUME_COLOR_STYLES color_names)
  drawlume_catalogue_names(DRAWLUME_FILTER_TYPES filter_names)
  list(LENGTH sketch_names sketch_count)
  list(LENGTH color_names color_count)
  list(LENGTH filter_names filter_count)
  if(NOT sketch_count EQUAL 12 OR NOT color_count EQUAL 16 OR NOT filter_count EQUAL 17)
    message(FATAL_ERROR "Reading the look lists of engine/catalogue.h found ${sketch_count} "
                        "sketch, ${color_count} colour and ${filter_count} filter entries")
  endif()

  set(thumbnails)
  foreach(kind IN ITEMS sketch color filter)
    set(row 0)
    foreach(name IN LISTS ${kind}_names)
      if(kind STREQUAL "sketch")
        drawlume_thumbnail(sketch/${row} Sketch-${name})
      elseif(kind STREQUAL "color")
        drawlume_thumbnail(color/${row} Color-${name})
      else()
        drawlume_thumbnail(filter/${row} Filters-${row})
      endif()
      math(EXPR row "${row} + 1")
    endforeach()
  endforeach()

  set(previews ${DRAWLUME_PREVIEWS})
  set(index 0)
  while(previews)
    list(POP_FRONT previews photo look)
    drawlume_thumbnail(${look} Preview-${index} ${photo})
    math(EXPR index "${index} + 1")
  endwhile()
  if(NOT index EQUAL 15)
    message(FATAL_ERROR "The home screen needs 15 sample pictures, DRAWLUME_PREVIEWS has ${index}")
  endif()

  set_source_files_properties(${DRAWLUME_RESOURCES_DIR}/colors/AppTheme
    PROPERTIES QT_RESOURCE_ALIAS colors/AppTheme)
  # The picture the thumbnails of the user's own looks are made from, as the shipped ones are.
  set_source_files_properties(${DRAWLUME_RESOURCES_DIR}/samples/portrait.png
    PROPERTIES QT_RESOURCE_ALIAS images/SamplePortrait.png)
  qt_add_resources(${target} drawlume_named_resources
    PREFIX /
    FILES ${DRAWLUME_RESOURCES_DIR}/colors/AppTheme ${DRAWLUME_RESOURCES_DIR}/samples/portrait.png
          ${thumbnails})
endfunction()
