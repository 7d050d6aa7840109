# Reads every #include of engine/, game/ and app/ under ROOT and fails, naming each offending
# include, when one breaks the layering:
#   - an engine file includes game/ or app/, or the game includes app/;
#   - an engine module includes a module that is not below it (the table below);
#   - a game header, or an engine header that is not *_impl.h, includes anything but the C++
#     standard library and our own headers (a third-party library's types must not reach it);
#   - a header that is not *_impl.h includes one that is, or the game includes an engine *_impl.h
#     (those hold the third-party side of an engine module);
#   - an include climbs out of its folder with "..".
#   cmake -DROOT=<source tree> -P CheckLayering.cmake

# What each engine module may include besides itself: the modules below it, as its CMake library
# links them. Keep it in step with the target_link_libraries of engine/*/CMakeLists.txt.
set(_below_math "")
set(_below_core "math")
set(_below_tween "core;math")
set(_below_store "core;math")
set(_below_input "core;math")
set(_below_audio "core;math")
set(_below_physics "core;math")
set(_below_nav "physics;core;math")
set(_below_platform "input;core;math")
set(_below_render "platform;input;core;math")
set(_below_ui "render;platform;input;core;math")

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayering.cmake")
endif()

set(_problems "")
macro(_fail what)
  list(APPEND _problems "${_rel}: #include ${_spec}: ${what}")
endmacro()

file(GLOB_RECURSE _files RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.hpp ${ROOT}/engine/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.hpp ${ROOT}/game/*.cpp
  ${ROOT}/app/*.h ${ROOT}/app/*.hpp ${ROOT}/app/*.cpp)
list(SORT _files)
set(_count 0)
foreach(_rel ${_files})
  string(REGEX MATCH "^[a-z]+" _layer "${_rel}")
  set(_module "")
  if(_layer STREQUAL "engine")
    string(REGEX REPLACE "^engine/([^/]+)/.*" "\\1" _module "${_rel}")
  endif()
  set(_header FALSE)
  if(_rel MATCHES "\\.(h|hpp)$")
    set(_header TRUE)
  endif()
  set(_impl FALSE)
  if(_rel MATCHES "_impl\\.(h|hpp)$")
    set(_impl TRUE)
  endif()

  file(STRINGS ${ROOT}/${_rel} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line ${_lines})
    math(EXPR _count "${_count} + 1")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" _spec "${_line}")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" _path "${_spec}")
    if(_path MATCHES "(^|/)\\.\\./")
      _fail("climbs out of its folder (include by the path from the source root)")
      continue()
    endif()

    if(_spec MATCHES "^<")
      # <vector>, <cstdint>: the standard library. Anything with a dot or a slash comes from a
      # library or the system.
      if(_path MATCHES "[./]" AND NOT _impl AND _header AND (_layer STREQUAL "game" OR _layer STREQUAL "engine"))
        _fail("a third-party or system header in a public header (move it behind a *_impl.h or into the .cpp)")
      endif()
      continue()
    endif()

    string(REGEX MATCH "^[a-z]+" _target_layer "${_path}")
    if(_path MATCHES "_impl\\.(h|hpp)$")
      if(_header AND NOT _impl)
        _fail("a *_impl.h in a public header: only .cpp files and other *_impl.h include it")
      endif()
      if(_layer STREQUAL "game" AND _target_layer STREQUAL "engine")
        _fail("the game includes an engine module's library side")
      endif()
    endif()

    if(_layer STREQUAL "engine")
      if(_target_layer STREQUAL "game" OR _target_layer STREQUAL "app")
        _fail("the engine never includes ${_target_layer}/")
      elseif(_target_layer STREQUAL "engine")
        string(REGEX REPLACE "^engine/([^/]+)/.*" "\\1" _used "${_path}")
        if(NOT _used STREQUAL _module)
          if(NOT DEFINED _below_${_module})
            _fail("engine/${_module} is not in the layering table of CheckLayering.cmake")
          else()
            list(FIND _below_${_module} ${_used} _at)
            if(_at EQUAL -1)
              _fail("engine/${_module} may not include engine/${_used} (not below it)")
            endif()
          endif()
        endif()
      endif()
    elseif(_layer STREQUAL "game" AND _target_layer STREQUAL "app")
      _fail("the game never includes app/")
    endif()
  endforeach()
endforeach()

list(LENGTH _files _nfiles)
if(_problems)
  list(LENGTH _problems _n)
  string(REPLACE ";" "\n  " _text "${_problems}")
  message(FATAL_ERROR "layering: ${_n} wrong include(s):\n  ${_text}")
endif()
message(STATUS "layering: ${_count} includes in ${_nfiles} files keep to the layers")
