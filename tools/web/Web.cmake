# The web build (emcmake): the libraries from tools/web/setup's prefix instead of pkg-config, and the
# page's link options for the app. Included by the top CMakeLists.txt when EMSCRIPTEN is set.
set(MAQ_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web/prefix" CACHE PATH "The libraries built by tools/web/setup")
set(MAQ_WEB_FONTS "/usr/share/fonts/truetype" CACHE PATH "Debian's font folder (fonts-roboto-unhinted, fonts-comfortaa)")

foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
  if(NOT EXISTS "${MAQ_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in ${MAQ_WEB_PREFIX}/lib: run tools/web/setup first")
  endif()
endforeach()

# The same target name the native build gets from pkg-config.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${MAQ_WEB_PREFIX}/include/SDL2" "${MAQ_WEB_PREFIX}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${MAQ_WEB_PREFIX}/lib/libSDL2_ttf.a" "${MAQ_WEB_PREFIX}/lib/libfreetype.a" "${MAQ_WEB_PREFIX}/lib/libSDL2_image.a"
  "${MAQ_WEB_PREFIX}/lib/libSDL2_mixer.a" "${MAQ_WEB_PREFIX}/lib/libSDL2.a")
list(APPEND CMAKE_PREFIX_PATH "${MAQ_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${MAQ_WEB_PREFIX}")

# The damaged-file path throws and catches: exceptions on, WebAssembly's own (emscripten's JavaScript
# ones send every call that may throw through a JavaScript trampoline: a third of a frame's time). A
# JavaScript exception passing through the app's frames runs their destructors, so nothing unwinds main
# (the page's main loop returns, SdlHost::Run). EM_ASM's JavaScript uses $0, $1...
add_compile_options(-fwasm-exceptions -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# A unit test program run by node: the real file system (fixtures, layouts, fonts) and the
# environment of the test (SDL's dummy drivers) as the native tests have them. Compiled at the tree's
# level but linked at -O1: emscripten's post-link optimisation (-O2 and up) costs a program 17-28 s, far
# more than it saves in its run.
function(maq_node_test target)
  target_link_options(${target} PRIVATE -O1 -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/web/node-environment.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/node-environment.js")
endfunction()

# The app as a page: layouts and the four fonts preloaded under /layouts, IndexedDB for /data, the
# functions the page's script calls.
function(maq_web_app target)
  set(fonts
    "${MAQ_WEB_FONTS}/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf@/layouts/fonts/Roboto-Regular.ttf"
    "${MAQ_WEB_FONTS}/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf@/layouts/fonts/Roboto-Bold.ttf"
    "${MAQ_WEB_FONTS}/comfortaa/Comfortaa-Regular.ttf@/layouts/fonts/Comfortaa-Regular.ttf"
    "${MAQ_WEB_FONTS}/comfortaa/Comfortaa-Bold.ttf@/layouts/fonts/Comfortaa-Bold.ttf")
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/layouts@/layouts")
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}")
  endforeach()
  # Lists with '$' names go through a file: the build tool would read '$' itself.
  set(functions "${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.json")
  file(WRITE "${functions}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE ${preload} -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${functions}"
    "-sEXPORTED_FUNCTIONS=_main,_maq_text_field_at,_maq_type,_maq_key,_maq_probe,_maq_resize"
    "-sEXPORTED_RUNTIME_METHODS=FS,ccall,addRunDependency,removeRunDependency")
  file(GLOB_RECURSE layout_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/layouts/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${layout_files})
endfunction()
