# Runs CheckLayering.cmake over planted/, a small tree with one wrong include of each kind beside
# includes that are fine, and fails unless exactly the wrong ones are reported.
#   cmake -DCHECK=<CheckLayering.cmake> -DROOT=<planted tree> -P ExpectWrongIncludes.cmake
set(_expected
  # the engine reaching up into the game
  "engine/core/Planted.cpp: #include \"game/profile/PlayerData.h\": the engine never includes game/"
  # a module including one above it
  "engine/math/Planted.h: #include \"engine/core/GameObject.h\": engine/math may not include engine/core"
  # a relative path that would get past the per-module include paths
  "engine/audio/Planted.cpp: #include \"../../game/battle/Bot.h\": climbs out of its folder"
  # a third-party header in a game header
  "game/profile/Planted.h: #include <SDL.h>: a third-party or system header in a public header"
  # a game header reaching the library side through an _impl.h
  "game/hostshell/Planted.h: #include \"game/hostshell/Json_impl.h\": a *_impl.h in a public header"
  # the game using an engine module's library side
  "game/battle/Planted.cpp: #include \"engine/physics/PhysicsWorld_impl.h\": the game includes an engine module's library side"
  # the game reaching the executables
  "game/scenes/Planted.cpp: #include \"app/Options.h\": the game never includes app/")
# Fine: a .cpp may use a library, an _impl.h may include one, a module may use the ones below it
# and their library side.
set(_fine "engine/ui/Fine.cpp" "engine/nav/Fine.cpp" "game/hostshell/Json_impl.h")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_all "${_out}${_err}")
set(_failed FALSE)
if(_rc EQUAL 0)
  message(SEND_ERROR "the check passed a tree with wrong includes")
  set(_failed TRUE)
endif()
foreach(_line IN LISTS _expected)
  string(FIND "${_all}" "${_line}" _at)
  if(_at EQUAL -1)
    message(SEND_ERROR "not reported: ${_line}")
    set(_failed TRUE)
  endif()
endforeach()
foreach(_file IN LISTS _fine)
  string(FIND "${_all}" "${_file}:" _at)
  if(NOT _at EQUAL -1)
    message(SEND_ERROR "reported although fine: ${_file}")
    set(_failed TRUE)
  endif()
endforeach()
list(LENGTH _expected _n)
string(FIND "${_all}" "layering: ${_n} wrong include(s)" _at)
if(_at EQUAL -1)
  message(SEND_ERROR "expected exactly ${_n} wrong includes to be reported")
  set(_failed TRUE)
endif()
if(_failed)
  message(FATAL_ERROR "the check's output was:\n${_all}")
endif()
