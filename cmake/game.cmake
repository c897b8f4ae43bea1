# The game: every game folder shares one library (the subsystems call each other
# both ways and keep their seams as headers).
set(BREVIK_GAME_DIRS foundation data player battle battle_view app net dialogs shop pvp)
set(game_sources)
foreach(dir ${BREVIK_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${BREVIK_ROOT}/${dir}/*.cpp)
  list(APPEND game_sources ${dir_sources})
endforeach()
list(FILTER game_sources EXCLUDE REGEX "/app/main\\.cpp$")

# The record types of the master data and the texts, generated from content/schema.json
# (the schema brevik-mdb checks the content against) by brevik-recgen.
set(BREVIK_GENERATED_ROOT ${CMAKE_BINARY_DIR}/generated)
set(brevik_record_sources
  ${BREVIK_GENERATED_ROOT}/data/generated/record_support.cpp
  ${BREVIK_GENERATED_ROOT}/data/generated/db_records.cpp
  ${BREVIK_GENERATED_ROOT}/data/generated/localize_records.cpp)
set(brevik_record_headers
  ${BREVIK_GENERATED_ROOT}/data/generated/record_support.h
  ${BREVIK_GENERATED_ROOT}/data/generated/db_records.h
  ${BREVIK_GENERATED_ROOT}/data/generated/localize_records.h)
set(recgen_run $<TARGET_FILE:brevik-recgen>)
if(BREVIK_SANITIZE)
  # A build step must not fail on the leak checker's view of a short-lived tool.
  set(recgen_run ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:brevik-recgen>)
endif()
add_custom_command(
  OUTPUT ${brevik_record_sources} ${brevik_record_headers}
  COMMAND ${recgen_run} --schema ${BREVIK_ROOT}/content/schema.json --out ${BREVIK_GENERATED_ROOT}
  DEPENDS brevik-recgen ${BREVIK_ROOT}/content/schema.json
  COMMENT "Generating the record types from content/schema.json"
  VERBATIM)

add_library(brevik_game STATIC ${game_sources} ${brevik_record_sources} ${brevik_record_headers})
target_include_directories(brevik_game PUBLIC ${BREVIK_ROOT} ${BREVIK_GENERATED_ROOT})
target_link_libraries(brevik_game PUBLIC brevik_platform)
brevik_warnings(brevik_game)
brevik_pch(brevik_game common)
# The game reads the built data files (tests too): build them before it.
add_dependencies(brevik_game brevik_data)
# Battles must give the same state hash on every machine of a kind: no fused multiply-add.
target_compile_options(brevik_game PRIVATE -ffp-contract=off)
