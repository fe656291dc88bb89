# Warnings, sanitizers and the layering rule shared by every target of ours.

set(PV_WARNINGS -Wall -Wextra)

# GCC's "undefined" leaves the float-to-integer check out.
set(PV_SANITIZERS address,undefined,float-cast-overflow)
# The leak check's options for every sanitized run of ours: the tests, and the game they start,
# which inherits their environment. System libraries' leaks are suppressed. __tls_get_addr is not
# intercepted: GCC's runtime up to 13 takes a dynamic TLS block that starts 16 bytes past a 4 KiB
# boundary for one with a pre-2.25 glibc header and reads a range from the two words before it,
# which crashed the tracer at exit now and then; the blocks are still reached through the threads'
# TLS. A common option, so LSAN_OPTIONS sets it in an ASan build too: the one variable CTest's
# per-case entries can carry.
set(PV_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan-system.supp:intercept_tls_get_addr=0")

if(PV_SANITIZE)
  add_compile_options(-fsanitize=${PV_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=${PV_SANITIZERS})
endif()

# ThreadSanitizer can't be combined with AddressSanitizer.
if(PV_TSAN)
  if(PV_SANITIZE OR PV_FUZZ)
    message(FATAL_ERROR "PV_TSAN can't be combined with PV_SANITIZE or PV_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
endif()

if(PV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PV_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,${PV_SANITIZERS} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${PV_SANITIZERS})
endif()

set(PV_ENGINE_LIBS "" CACHE INTERNAL "")
set(PV_GAME_LIBS "" CACHE INTERNAL "")

# pv_add_library(name LAYER engine|game SOURCES ... DEPS ...)
# Engine libraries see only engine/ on their include path; game libraries see both.
function(pv_add_library name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PV_WARNINGS})
  # The engine's files compile in batches of eight, each batch parsing the common headers once.
  # GCC takes every file of a batch for a header and would warn of types from a file's anonymous
  # namespace inside the file's own classes.
  if(ARG_LAYER STREQUAL "engine")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine)
  if(ARG_LAYER STREQUAL "game")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/game)
    set(PV_GAME_LIBS "${PV_GAME_LIBS};${name}" CACHE INTERNAL "")
  elseif(ARG_LAYER STREQUAL "engine")
    set(PV_ENGINE_LIBS "${PV_ENGINE_LIBS};${name}" CACHE INTERNAL "")
  else()
    message(FATAL_ERROR "pv_add_library(${name}): LAYER must be engine or game")
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
endfunction()

# The engine never includes or links the game; a game folder includes only the folders before it
# in PV_GAME_ORDER.
function(pv_check_layering)
  foreach(lib IN LISTS PV_ENGINE_LIBS)
    if(NOT lib)
      continue()
    endif()
    get_target_property(deps ${lib} LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(dep IN_LIST PV_GAME_LIBS)
        message(FATAL_ERROR "Engine library ${lib} links game library ${dep}")
      endif()
    endforeach()
    get_target_property(srcs ${lib} SOURCES)
    get_target_property(srcdir ${lib} SOURCE_DIR)
    file(GLOB_RECURSE headers "${srcdir}/*.h" "${srcdir}/*.cpp")
    foreach(f IN LISTS headers)
      file(STRINGS "${f}" bad REGEX "#[ \t]*include[ \t]*[\"<](\\.\\./)*game/")
      if(bad)
        message(FATAL_ERROR "Engine file ${f} includes a game header: ${bad}")
      endif()
    endforeach()
  endforeach()
  pv_check_folder_order(${PROJECT_SOURCE_DIR}/game "(game/)?" "${PV_GAME_ORDER}")
endfunction()

# pv_check_folder_order(dir prefix "a;b;c"): the folders of dir stand in that order; a file of one
# includes no folder after its own (an include path of prefix, a regular expression, and the
# folder). Used for the game's folders and for the folders inside one.
function(pv_check_folder_order dir prefix order)
  set(below "")
  foreach(folder IN LISTS order)
    file(GLOB_RECURSE files "${dir}/${folder}/*.h" "${dir}/${folder}/*.cpp")
    set(above ${order})
    list(REMOVE_ITEM above ${below} ${folder})
    foreach(f IN LISTS files)
      foreach(up IN LISTS above)
        file(STRINGS "${f}" bad REGEX "#[ \t]*include[ \t]*[\"<]${prefix}${up}/")
        if(bad)
          message(FATAL_ERROR "File ${f} includes ${up}/, which stands above ${folder}/: ${bad}")
        endif()
      endforeach()
    endforeach()
    list(APPEND below ${folder})
  endforeach()
endfunction()
