# The layers of the program, each its own static library nl_<name>, from the
# bottom up. This is the one place that names what each layer builds from and
# what it may use; the native build and the browser build both read it.
#
# nl_layer(NAME FOLDER [DEPS layer...] [LIBS target...] [EXCLUDE regex])
#   builds src/FOLDER/*.cpp. The layer's headers are reachable only as
#   "FOLDER/x.h" through a folder of links in the build tree, and a layer
#   sees only its own headers and those of the layers it names (and theirs),
#   so an include of a layer above or beside it does not compile. An include
#   relative to the including file that reaches another folder
#   ("../visual/x.h") would get past that; cmake/check_includes.cmake refuses
#   it before anything is compiled.
file(GLOB_RECURSE _nl_all_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
     ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h
     ${CMAKE_SOURCE_DIR}/bench/*.cpp ${CMAKE_SOURCE_DIR}/bench/*.h
     ${CMAKE_SOURCE_DIR}/fuzz/*.cpp ${CMAKE_SOURCE_DIR}/fuzz/*.h)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/includes.stamp
  COMMAND ${CMAKE_COMMAND} -DNL_ROOT=${CMAKE_SOURCE_DIR}
          -DNL_STAMP=${CMAKE_BINARY_DIR}/includes.stamp
          -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
  DEPENDS ${_nl_all_sources} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
  COMMENT "Checking that no include reaches past the layers")
add_custom_target(nl_includes DEPENDS ${CMAKE_BINARY_DIR}/includes.stamp)

function(nl_layer name folder)
  cmake_parse_arguments(L "" "EXCLUDE" "DEPS;LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  set(inc ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${inc})
  file(MAKE_DIRECTORY ${inc}/${folder})
  foreach(h ${hdrs})
    get_filename_component(n ${h} NAME)
    file(CREATE_LINK ${h} ${inc}/${folder}/${n} SYMBOLIC)
  endforeach()
  # A layer of headers alone is an interface library.
  set(scope PUBLIC)
  if(srcs OR L_SOURCES)
    add_library(nl_${name} STATIC ${srcs} ${L_SOURCES})
  else()
    add_library(nl_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(nl_${name} ${scope} ${inc})
  foreach(d ${L_DEPS})
    target_link_libraries(nl_${name} ${scope} nl_${d})
  endforeach()
  if(L_LIBS)
    target_link_libraries(nl_${name} ${scope} ${L_LIBS})
  endif()
  add_dependencies(nl_${name} nl_includes)
  # For the tests, which link only the layers they name (nl_layer_closure).
  set_property(GLOBAL PROPERTY NL_LAYER_DEPS_${name} "${L_DEPS}")
endfunction()

# The layers named and every layer they build on, into out.
function(nl_layer_closure out)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo l)
    if(l IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${l})
    get_property(deps GLOBAL PROPERTY NL_LAYER_DEPS_${l})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The machine underneath.
nl_layer(fonts platform/fonts SOURCES ${NL_FONT_SOURCES})
target_include_directories(nl_fonts PRIVATE ${NL_FONT_INCLUDE_DIR})
nl_layer(kernel platform/bgi DEPS fonts)
nl_layer(text platform/text DEPS fonts)
nl_layer(events platform/events DEPS fonts kernel text)
nl_layer(files platform/files)
nl_layer(bild platform/bild DEPS kernel events)
if(NOT EMSCRIPTEN)
  nl_layer(png platform/png DEPS kernel files LIBS PNG::PNG)
  nl_layer(gif platform/gif DEPS kernel text files bild LIBS GIF::GIF)
  nl_layer(headless platform/headless DEPS events kernel png gif text bild)
  if(NETZLABOR_SDL)
    nl_layer(sdl platform/sdl DEPS events kernel fonts png gif text bild LIBS SDL2::SDL2 SOURCES ${NL_ICON_SOURCES})
  endif()
else()
  nl_layer(web platform/web DEPS events kernel files bild)
endif()

# The program's modules.
set(_nl_katalog ${NL_SPRACHE_SOURCES})  # the generated table; the module's own files come by folder
list(FILTER _nl_katalog EXCLUDE REGEX "/src/sprache/")
nl_layer(sprache sprache DEPS text SOURCES ${_nl_katalog})
nl_layer(graphics graphics DEPS kernel fonts sprache)
nl_layer(pacing pacing DEPS kernel events sprache)
nl_layer(erklaerung erklaerung DEPS pacing text)
if(EMSCRIPTEN)
  # The event file's JSON library (header-only, Debian's nlohmann-json3-dev),
  # seen through a folder of its own so that no other host header is found.
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install the Debian package nlohmann-json3-dev.")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/nl_json)
  file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/nl_json/nlohmann SYMBOLIC)
  target_include_directories(nl_erklaerung SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/nl_json)
endif()
# The figures of the runs, built from the events beside the explanations.
nl_layer(diagramme diagramme DEPS erklaerung)
# The prediction mode: it pauses a run and reads ahead.
nl_layer(vorhersage vorhersage DEPS erklaerung)
nl_layer(menus menus DEPS graphics pacing)
nl_layer(tables tables DEPS graphics fonts)
nl_layer(visual visual)
nl_layer(visual_sync visual/sync DEPS menus erklaerung visual)
nl_layer(visual_switching visual/switching DEPS menus erklaerung visual)
nl_layer(visual_netarch visual/netarch DEPS menus erklaerung visual)
nl_layer(visual_conversion visual/conversion DEPS menus tables files erklaerung)
nl_layer(shell shell DEPS visual_sync visual_switching visual_netarch visual_conversion diagramme vorhersage)
# The measured series, beside the shell: it runs items headless (natively one
# child process per run; the page runs them in a worker).
if(NOT EMSCRIPTEN)
  nl_layer(messreihe messreihe DEPS shell diagramme)
else()
  nl_layer(messreihe messreihe DEPS shell diagramme EXCLUDE "/(reihe|befehl|fenster)\\.cpp$")
endif()

# The entry files choose the backend and hand it to the shell; the headless
# selection is a library of its own so that tests run scripts through it.
if(NOT EMSCRIPTEN)
  nl_layer(app app DEPS shell headless messreihe EXCLUDE "/(main(_web)?|messreihe_web)\\.cpp$")
endif()
