# The browser build: the same program modules and kernel as the native build,
# over the web backend in src/platform/web, linked into netzlabor.js +
# netzlabor.wasm. Included from the top level only under Emscripten (emcmake).
#
# The program's loops block, so ASYNCIFY turns every wait of the backend into
# a yield to the page. The program ends through an exception and the font
# parser catches one, so exception catching stays on.

set(NL_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

add_compile_options(-fexceptions)

# The headless backend is linked (the shell names it) but never runs in the
# page; it needs libpng's header only, the two functions it calls are
# answered by the web backend with "not available".
find_path(NL_PNG_INCLUDE png.h PATHS /usr/include/libpng16 /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT NL_PNG_INCLUDE)
  message(FATAL_ERROR "png.h not found: install the Debian package libpng-dev.")
endif()

file(GLOB NL_PLATFORM_SOURCES CONFIGURE_DEPENDS
  src/platform/bgi/*.cpp src/platform/fonts/*.cpp src/platform/events/*.cpp
  src/platform/headless/*.cpp src/platform/files/*.cpp)
add_library(nl_platform STATIC ${NL_PLATFORM_SOURCES} ${NL_FONT_SOURCES})
target_include_directories(nl_platform PUBLIC ${NL_FONT_INCLUDE_DIR})
# -idirafter: only png.h and its two companions are looked up there, never
# the host's C library.
target_compile_options(nl_platform PRIVATE "SHELL:-idirafter ${NL_PNG_INCLUDE}")

file(GLOB_RECURSE NL_PROGRAM_SOURCES CONFIGURE_DEPENDS
  src/graphics/*.cpp src/pacing/*.cpp src/menus/*.cpp src/tables/*.cpp
  src/visual/*.cpp src/shell/*.cpp)
list(FILTER NL_PROGRAM_SOURCES EXCLUDE REGEX ".*/shell/main(_[a-z]+)?\\.cpp$")
add_library(nl_program STATIC ${NL_PROGRAM_SOURCES})
target_link_libraries(nl_program PUBLIC nl_platform)

file(GLOB NL_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(netzlabor ${NL_WEB_SOURCES})
target_compile_options(netzlabor PRIVATE "SHELL:-idirafter ${NL_PNG_INCLUDE}")
target_link_libraries(netzlabor PRIVATE nl_program)
set(NL_WEB_LINK
  -fexceptions
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=['FS']
  "SHELL:--pre-js ${NL_WEB_DIR}/glue.js")
target_link_options(netzlabor PRIVATE ${NL_WEB_LINK})
set_property(TARGET netzlabor APPEND PROPERTY LINK_DEPENDS ${NL_WEB_DIR}/glue.js)
set_target_properties(netzlabor PROPERTIES SUFFIX ".js")

# The site: the page next to the .js and the .wasm, nothing else.
add_custom_command(TARGET netzlabor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NL_WEB_DIR}/index.html
          $<TARGET_FILE_DIR:netzlabor>/index.html)
