# The application's named resources: the theme colour, the picker's thumbnails and the home
# screen's fifteen sample pictures, compiled into a target as Qt resources. Thumbnails and sample
# pictures are made at build time by drawlume-cli, a look applied to a sample photo, so they always
# show what the installed looks really do.

set(DRAWLUME_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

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
  # The picker's thumbnails: one run of drawlume-cli over every look it lists, and the resource file
  # naming them, compiled into the programs that link <target>.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/thumbnails/looks)
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/thumbnails/looks.qrc)
  set(qrc_source ${CMAKE_CURRENT_BINARY_DIR}/thumbnails/qrc_looks.cpp)
  set(photo ${DRAWLUME_RESOURCES_DIR}/samples/portrait.png)
  drawlume_build_tool(cli drawlume-cli)
  set(cli_file ${cli})
  if(NOT DRAWLUME_BUILD_TOOLS_DIR)
    set(cli_file $<TARGET_FILE:drawlume-cli>)
  endif()
  add_custom_command(
    OUTPUT ${qrc}
    COMMAND ${CMAKE_COMMAND} -DCLI=${cli_file} -DPHOTO=${photo} -DFOLDER=${folder} -DQRC=${qrc}
            -P ${DRAWLUME_RESOURCES_DIR}/make_thumbnails.cmake
    DEPENDS ${cli} drawlume_standard_models ${photo} ${DRAWLUME_RESOURCES_DIR}/make_thumbnails.cmake
    COMMENT "Thumbnails of every look"
    VERBATIM)
  add_custom_command(
    OUTPUT ${qrc_source}
    COMMAND Qt6::rcc --name drawlume_looks --output ${qrc_source} ${qrc}
    DEPENDS ${qrc} Qt6::rcc
    VERBATIM)
  add_library(${target}_looks OBJECT ${qrc_source})
  target_link_libraries(${target}_looks PRIVATE Qt6::Core)
  # Linked as objects into every program, so that the static initialiser that registers the
  # pictures is not dropped as unreferenced.
  target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_looks>)
  add_dependencies(${target} ${target}_looks)

  set(thumbnails)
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
