# Installs the build into a throw-away prefix and checks that every file a desktop needs is there.
# Usage: cmake -DBUILD=<build folder> -DAPP_ID=<application id> -P check_install.cmake
# A build that made only its test programs and what they run (the sanitizer jobs') has nothing to
# install: the icon is made only by a whole build.
foreach(made bin/drawlume bin/drawlume-cli resources/icons/256x256/${APP_ID}.png)
  if(NOT EXISTS ${BUILD}/${made})
    message("The programs are not built: nothing to install (no ${made})")
    return()
  endif()
endforeach()
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file
    bin/drawlume
    bin/drawlume-cli
    share/drawlume/models/enhance.mlmodelc/model.onnx
    share/drawlume/models/enhance.mlmodelc/metadata.json
    share/applications/${APP_ID}.desktop
    share/dbus-1/services/${APP_ID}.service
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/icons/hicolor/256x256/apps/${APP_ID}.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "cmake --install left out ${file}")
  endif()
endforeach()
# Every bundle the build wrote: the 25 of the looks at their standard size and those for the finer
# detail levels.
file(GLOB built LIST_DIRECTORIES true ${BUILD}/resources/models/*.mlmodelc)
file(GLOB bundles LIST_DIRECTORIES true ${prefix}/share/drawlume/models/*.mlmodelc)
list(LENGTH built expected)
list(LENGTH bundles count)
if(expected LESS 25 OR NOT count EQUAL expected)
  message(FATAL_ERROR "cmake --install put ${count} of the ${expected} model bundles in place")
endif()
# The installed programs find the installed bundles, although this prefix is not the configured
# one; an empty home keeps the user's own styles folder out of it.
set(home ${BUILD}/install-check-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data
                        ${prefix}/bin/drawlume-cli check-models
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed drawlume-cli does not find the installed bundles: ${errors}")
endif()
file(REMOVE_RECURSE ${prefix} ${home})
