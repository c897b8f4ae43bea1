# Runs brevik-battle on one scenario. BAD: the tool must refuse it (exit not 0, an ERROR
# line naming the file, and the expected-hash file it was asked to write not created).
# Otherwise the line must start with the scenario's mode; until the battle driver is
# connected a valid scenario reports "battle driver not available".
get_filename_component(name ${SCENARIO} NAME_WE)
set(out_file ${CMAKE_CURRENT_BINARY_DIR}/battle_expected_${name}.json)
file(REMOVE ${out_file})
execute_process(COMMAND ${TOOL} --write-expected ${out_file} ${SCENARIO}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(BAD)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a bad scenario was accepted")
  endif()
  if(NOT out MATCHES "ERROR .*${name}")
    message(FATAL_ERROR "no ERROR line naming the scenario")
  endif()
  if(EXISTS ${out_file})
    message(FATAL_ERROR "a refused run wrote ${out_file}")
  endif()
else()
  if(NOT out MATCHES "^(NORMAL|PVP|BOSS|DEFENCE|DUNGEON) ")
    message(FATAL_ERROR "no result line")
  endif()
  if(out MATCHES "ERROR" AND NOT out MATCHES "battle driver not available")
    message(FATAL_ERROR "a valid scenario failed")
  endif()
endif()
