# The browser build: the same program modules and kernel as the native build,
# over the web backend in src/platform/web, linked into netzlabor.js +
# netzlabor.wasm. Included from the top level only under Emscripten (emcmake).
#
# The program's loops block, so ASYNCIFY turns every wait of the backend into
# a yield to the page. The program ends through an exception and the font
# parser catches one, so exception catching stays on.

set(NL_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

add_compile_options(-fexceptions)

include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)

add_executable(netzlabor ${CMAKE_SOURCE_DIR}/src/app/main_web.cpp)
target_link_libraries(netzlabor PRIVATE nl_shell nl_web)
set(NL_WEB_LINK
  -fexceptions
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=['FS']
  "SHELL:--pre-js ${NL_WEB_DIR}/glue.js"
  "SHELL:--pre-js ${NL_WEB_DIR}/gif_encoder.js"
  "SHELL:--pre-js ${NL_WEB_DIR}/diagramm.js")
target_link_options(netzlabor PRIVATE ${NL_WEB_LINK})
set_property(TARGET netzlabor APPEND PROPERTY LINK_DEPENDS ${NL_WEB_DIR}/glue.js)
set_property(TARGET netzlabor APPEND PROPERTY LINK_DEPENDS ${NL_WEB_DIR}/gif_encoder.js)
set_property(TARGET netzlabor APPEND PROPERTY LINK_DEPENDS ${NL_WEB_DIR}/diagramm.js)
set_target_properties(netzlabor PROPERTIES SUFFIX ".js")

# The site: the page next to the .js and the .wasm, nothing else.
add_custom_command(TARGET netzlabor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NL_WEB_DIR}/index.html
          $<TARGET_FILE_DIR:netzlabor>/index.html)

# The measured series for the page's Web Worker (web/messreihe_worker.js): a
# WebAssembly of its own without the page's backend, which the worker
# instantiates afresh for every run of a series.
add_executable(netzlabor_messreihe ${CMAKE_SOURCE_DIR}/src/app/messreihe_web.cpp)
target_link_libraries(netzlabor_messreihe PRIVATE nl_messreihe)
target_link_options(netzlabor_messreihe PRIVATE
  -fexceptions
  --no-entry
  -sMODULARIZE=1
  -sEXPORT_NAME=NetzlaborMessreihe
  -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=['ccall'])
set_target_properties(netzlabor_messreihe PROPERTIES SUFFIX ".js")
