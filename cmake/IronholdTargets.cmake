# Shared helpers so every target gets the same flags and every test folder is wired the same way.

function(ironhold_add_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

function(ironhold_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
  if(IRONHOLD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports overlaps, overflows and dangling pointers inside libstdc++'s own string, vector and
  # map code that are not there; keep the warnings everywhere else.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-dangling-pointer -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# A battle makes and drops thousands of sprites, actions and call-backs a second; in the simulator mimalloc
# does that in a sixth fewer of the battle's instructions than glibc's allocator. Release builds of the
# simulator link it; the sanitizer builds keep theirs, the browser build its own.
function(ironhold_fast_allocator target)
  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT EMSCRIPTEN)
    find_package(mimalloc REQUIRED CONFIG)
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
endfunction()

# The kind of library the engine's modules and the game are built as (IRONHOLD_SHARED_LIBS).
function(ironhold_library_kind out)
  if(IRONHOLD_SHARED_LIBS)
    set(${out} SHARED PARENT_SCOPE)
  else()
    set(${out} STATIC PARENT_SCOPE)
  endif()
endfunction()

# ironhold_library(NAME DIR <dir> [DEPS ...]): a library of every .cpp under DIR.
function(ironhold_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  ironhold_library_kind(kind)
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name} PUBLIC ${ARG_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  ironhold_warnings(${name})
endfunction()

# ironhold_test_dir(NAME DIR <dir> LABEL <label> [DEPS ...]): one GoogleTest program per folder.
function(ironhold_test_dir name)
  cmake_parse_arguments(ARG "" "DIR;LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT EXISTS ${ARG_DIR}/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    IRONHOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    IRONHOLD_TEST_DIR="${ARG_DIR}"
    IRONHOLD_BINARY_DIR="${PROJECT_BINARY_DIR}"
    IRONHOLD_PACKAGE_DIR="${PROJECT_BINARY_DIR}/package")
  ironhold_warnings(${name})
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
