# Build options shared by every target.
option(DRUVAN_BUILD_TESTS "Build the unit tests" ON)
option(DRUVAN_WERROR "Treat warnings as errors" OFF)
option(DRUVAN_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(DRUVAN_TSAN "Build with ThreadSanitizer" OFF)
option(DRUVAN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(DRUVAN_ASAN AND DRUVAN_TSAN)
  message(FATAL_ERROR "DRUVAN_ASAN and DRUVAN_TSAN cannot be combined")
endif()
if(DRUVAN_FUZZ AND DRUVAN_TSAN)
  message(FATAL_ERROR "DRUVAN_FUZZ builds with AddressSanitizer and cannot be combined with DRUVAN_TSAN")
endif()

add_compile_options(-Wall -Wextra)
# A format string that is not a literal and has no arguments is an error in every build:
# texts from players, the network and the string table are arguments, never formats.
add_compile_options(-Wformat -Wformat-security -Werror=format-security)
if(DRUVAN_WERROR)
  add_compile_options(-Werror)
endif()

# The fuzz build carries both as well: a fuzzer without them notices only the memory
# errors that happen to crash, and none of the undefined behaviour.
if(DRUVAN_ASAN OR DRUVAN_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(DRUVAN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(DRUVAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DRUVAN_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Every object is instrumented for coverage, so every executable links the coverage
  # runtime (fuzzer-no-link: no libFuzzer main); the fuzz targets add -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
