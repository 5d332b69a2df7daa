# Shared build settings: libpq, warnings and the Shift_JIS literals.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

option(KELM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KELM_FUZZ "Build the fuzz targets for libFuzzer (needs clang and KELM_SANITIZE)" OFF)
if(KELM_SANITIZE)
  # Every report ends the program, so that a test cannot pass over one.
  set(KELM_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${KELM_SANITIZER_FLAGS})
  add_link_options(${KELM_SANITIZER_FLAGS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The runtime as a shared library, as gcc links it: libmerrow is linked
    # with --no-undefined and finds the sanitizer's entries there.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(asan_runtime_dir ${asan_runtime} DIRECTORY)
    # Not for the fuzz targets: with libFuzzer, clang would load libstdc++
    # before the shared runtime, which the runtime refuses; they link no
    # shared library of ours and take the static one.
    set(shared_runtime "$<NOT:$<BOOL:$<TARGET_PROPERTY:KELM_FUZZ_TARGET>>>")
    add_link_options("$<${shared_runtime}:-shared-libasan;-Wl,-rpath,${asan_runtime_dir}>")
  endif()
endif()
if(KELM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT KELM_SANITIZE)
    message(FATAL_ERROR "KELM_FUZZ needs clang (CC=clang CXX=clang++) and KELM_SANITIZE=ON")
  endif()
  # Coverage for libFuzzer in all code; the sanitizer runtime serves its hooks
  # in the programs that do not link libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(KELM_CP932_TOOL ${CMAKE_CURRENT_LIST_DIR}/cp932_literals.py)

# The headers of the kit, converted alike into a mirror of the source tree that
# comes first on the include path of every target that calls kelm_cp932.
set(KELM_CP932_INCLUDE_DIR ${CMAKE_BINARY_DIR}/cp932/include)
# Except the terminal's: each of its floors has a mirror root of its own
# (floors/core/terminal/core/...), which only the floor's library and what
# links it have on the include path (terminal/CMakeLists.txt).
set(KELM_CP932_FLOOR_DIR ${CMAKE_BINARY_DIR}/cp932/floors)
# Copies of the terminal's headers left in the common mirror by an older build
# would come first on every include path.
file(REMOVE_RECURSE ${KELM_CP932_INCLUDE_DIR}/terminal)

# The converted copy of a file of the tree, given by its path from the top.
function(kelm_cp932_copy_of relative out_var)
  if(relative MATCHES "^terminal/([^/]+)/")
    set(${out_var} ${KELM_CP932_FLOOR_DIR}/${CMAKE_MATCH_1}/${relative} PARENT_SCOPE)
  else()
    set(${out_var} ${KELM_CP932_INCLUDE_DIR}/${relative} PARENT_SCOPE)
  endif()
endfunction()
function(kelm_cp932_headers)
  if(TARGET kelm_cp932_headers)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/terminal/*.h ${CMAKE_SOURCE_DIR}/platform/*.h
       ${CMAKE_SOURCE_DIR}/manager/*.h ${CMAKE_SOURCE_DIR}/easy/*.h
       ${CMAKE_SOURCE_DIR}/tests/*.h)
  set(copies)
  foreach(header IN LISTS headers)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    kelm_cp932_copy_of(${relative} copy)
    add_custom_command(OUTPUT ${copy}
                       COMMAND ${Python3_EXECUTABLE} ${KELM_CP932_TOOL} convert ${header} ${copy}
                       DEPENDS ${header} ${KELM_CP932_TOOL}
                       COMMENT "Storing the literals of ${relative} as Shift_JIS"
                       VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(kelm_cp932_headers DEPENDS ${copies})
endfunction()

# Every literal of the programs and their tests is stored as Shift_JIS bytes:
# each C or C++ source of the target is compiled from a copy in the build tree
# whose non-ASCII literals are spelled as CP932 escapes, and the kit's headers
# are read from such copies too (included by their path from the top folder,
# or beside the including file), so no compiler option is needed and gcc and
# clang produce the same bytes. Call it in the folder that defines the target,
# after its sources are listed.
function(kelm_cp932 target)
  kelm_cp932_headers()
  add_dependencies(${target} kelm_cp932_headers)
  target_include_directories(${target} BEFORE PRIVATE ${KELM_CP932_INCLUDE_DIR})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(converted_sources)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(c|cc|cpp|cxx)$" OR source MATCHES "^\\$<")
      list(APPEND converted_sources ${source})
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE original)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${original} NORMALIZE in_source_tree)
    if(in_source_tree)
      cmake_path(RELATIVE_PATH original BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    else()
      cmake_path(RELATIVE_PATH original BASE_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE relative)
      set(relative "generated/${relative}")
    endif()
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/cp932/${target}/${relative})
    add_custom_command(OUTPUT ${copy}
                       COMMAND ${Python3_EXECUTABLE} ${KELM_CP932_TOOL} convert ${original} ${copy}
                       DEPENDS ${original} ${KELM_CP932_TOOL}
                       COMMENT "Storing the literals of ${relative} as Shift_JIS"
                       VERBATIM)
    # A quoted include names a file beside the original source: its converted
    # copy when it is a header of the kit, otherwise the file itself.
    cmake_path(GET original PARENT_PATH original_dir)
    kelm_cp932_copy_of(${relative} header_copy)
    cmake_path(GET header_copy PARENT_PATH header_copy_dir)
    set_source_files_properties(${copy} PROPERTIES COMPILE_OPTIONS
                                "-iquote${header_copy_dir};-iquote${original_dir}")
    list(APPEND converted_sources ${copy})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${converted_sources})
endfunction()

# A switch over an enumeration names every enumerator, default or not, so that
# an enumerator no switch handles stops the build (-Wswitch-enum also where a
# default would otherwise hide it).
function(kelm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=switch -Werror=switch-enum)
  # GCC 12 at -O2 and above sees an overlap in std::string's own copies that
  # cannot happen (GCC bug 105329, in libstdc++'s char_traits); the warning
  # says nothing about our code there, so that compiler leaves it out.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
