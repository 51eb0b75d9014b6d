# Refuses an include that reaches another folder relative to the including
# file ("../visual/x.h", or "sync/x.h" from src/visual/): such an include
# would bypass the layers, which let a file see only the headers of its own
# folder and of the layers it names, as "FOLDER/x.h". A file of the folder
# itself is included by its bare name ("werkzeug.h").
#
#   cmake -DNL_ROOT=<checkout> -DNL_STAMP=<file> -P cmake/check_includes.cmake
#
# Writes NL_STAMP when every include holds; otherwise names each one and fails.
cmake_minimum_required(VERSION 3.20)
set(refused "")
file(GLOB_RECURSE files ${NL_ROOT}/src/*.cpp ${NL_ROOT}/src/*.h ${NL_ROOT}/tests/*.cpp
     ${NL_ROOT}/tests/*.h ${NL_ROOT}/bench/*.cpp ${NL_ROOT}/bench/*.h ${NL_ROOT}/fuzz/*.cpp
     ${NL_ROOT}/fuzz/*.h)
foreach(f ${files})
  get_filename_component(dir ${f} DIRECTORY)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
    set(bad FALSE)
    if(name MATCHES "(^|/)\\.\\.(/|$)" OR name MATCHES "^/")
      set(bad TRUE)
    elseif(name MATCHES "/" AND EXISTS ${dir}/${name})
      set(bad TRUE)
    endif()
    if(bad)
      file(RELATIVE_PATH rel ${NL_ROOT} ${f})
      string(APPEND refused "  ${rel}: #include \"${name}\"\n")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "An include reaches another folder past the layers; include a layer's "
                      "header as \"FOLDER/x.h\" from a layer that names it:\n${refused}")
endif()
file(WRITE ${NL_STAMP} "")
