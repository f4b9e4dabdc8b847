# Installs the build into a throw-away prefix and checks that every file a desktop needs is there.
# Usage: cmake -DBUILD=<build folder> -DAPP_ID=<application id> -P check_install.cmake
# A build that made only its test programs and what they run (the sanitizer jobs') has nothing to
# install: the icon is made only by a whole build.
foreach(made bin/drawlume bin/drawlume-cli resources/icons/512x512/${APP_ID}.png)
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
    share/icons/hicolor/16x16/apps/${APP_ID}.png
    share/icons/hicolor/24x24/apps/${APP_ID}.png
    share/icons/hicolor/32x32/apps/${APP_ID}.png
    share/icons/hicolor/48x48/apps/${APP_ID}.png
    share/icons/hicolor/64x64/apps/${APP_ID}.png
    share/icons/hicolor/128x128/apps/${APP_ID}.png
    share/icons/hicolor/256x256/apps/${APP_ID}.png
    share/icons/hicolor/512x512/apps/${APP_ID}.png
    share/licenses/drawlume/LICENSE
    # Into a live prefix: the desktop database and the icon cache were brought up to date.
    share/applications/mimeinfo.cache
    share/icons/hicolor/icon-theme.cache)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "cmake --install left out ${file}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/mimeinfo.cache handlers)
if(NOT handlers MATCHES "image/jpeg=[^\n]*${APP_ID}.desktop")
  message(FATAL_ERROR "the desktop database does not offer Drawlume for JPEG photos")
endif()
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

# Staged with DESTDIR, as a package build does: the files only, the caches are the package's.
set(stage ${BUILD}/install-check-stage)
file(REMOVE_RECURSE ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install with DESTDIR failed: ${status}")
endif()
if(NOT EXISTS ${stage}/usr/share/applications/${APP_ID}.desktop)
  message(FATAL_ERROR "cmake --install with DESTDIR left out the desktop entry")
endif()
foreach(cache share/applications/mimeinfo.cache share/icons/hicolor/icon-theme.cache)
  if(EXISTS ${stage}/usr/${cache})
    message(FATAL_ERROR "cmake --install with DESTDIR wrote ${cache}, which is the package's")
  endif()
endforeach()
file(REMOVE_RECURSE ${stage})
