# druvan_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2] [TIMEOUT s])
# Builds one GoogleTest executable and registers it with CTest as one test.
function(druvan_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    DRUVAN_DATA_ROOT="${DRUVAN_DATA_ROOT}"
    DRUVAN_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# druvan_add_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target, only with DRUVAN_FUZZ.
function(druvan_add_fuzzer name)
  if(NOT DRUVAN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# druvan_tsan_environment(): under ThreadSanitizer, ctest runs every test with the
# suppressions of third-party libraries' own races (tests/tsan.supp) added to
# TSAN_OPTIONS, and windows drawn by SDL's software renderer: Mesa's drivers, which a
# GL renderer loads, race among their own threads, and their stripped code can be
# neither named in a suppression nor ignored as a caller (the sanitizer stops the
# program when such a library is unloaded at the end). Called from the top-level
# CMakeLists.txt: the script runs when ctest reads the test list, so the setting
# reaches every test of every folder.
function(druvan_tsan_environment)
  if(NOT DRUVAN_TSAN OR NOT DRUVAN_BUILD_TESTS)
    return()
  endif()
  set(script ${CMAKE_BINARY_DIR}/tsan-environment.cmake)
  file(WRITE ${script}
    "set(ENV{TSAN_OPTIONS} \"suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp \$ENV{TSAN_OPTIONS}\")\n"
    "set(ENV{SDL_RENDER_DRIVER} software)\n")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
