# Helpers that keep every module's CMakeLists.txt short and alike.

# lingchuan_add_tests(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [ENV <VAR=value...>])
# One GoogleTest program per module; every test in it becomes a ctest test.
# A program named in LINGCHUAN_TSAN_TESTS gets the label tsan.
function(lingchuan_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(name IN_LIST LINGCHUAN_TSAN_TESTS)
    list(APPEND ARG_LABELS tsan)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  # No test may ever power the machine off, whatever it calls.
  set(props ENVIRONMENT_MODIFICATION "LINGCHUAN_NO_SHUTDOWN=set:1")
  if(ARG_ENV)
    list(APPEND props ENVIRONMENT "${ARG_ENV}")
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 ${props})
endfunction()

# lingchuan_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> [CORPUS <dir>] [DICT <file>] [RUNS <n>])
# Built only with LINGCHUAN_FUZZ; each target also runs as a bounded ctest test:
# first over the committed seed corpus (CORPUS: inputs of the shapes that once
# went wrong, so a run finds them again at once), then RUNS further inputs
# (default LINGCHUAN_FUZZ_RUNS), mutated with the tokens of DICT when given.
function(lingchuan_add_fuzzer name)
  if(NOT LINGCHUAN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;DICT;RUNS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus")
  set(seeds "")
  if(ARG_CORPUS)
    set(seeds "${ARG_CORPUS}")
  endif()
  set(dict "")
  if(ARG_DICT)
    set(dict "-dict=${ARG_DICT}")
  endif()
  set(runs ${LINGCHUAN_FUZZ_RUNS})
  if(ARG_RUNS)
    set(runs ${ARG_RUNS})
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${CMAKE_COMMAND} -E env
                   sh -c "mkdir -p '${work}' && exec \"$0\" -runs=${runs} -seed=1 -max_len=4096 -timeout=20 ${dict} '${work}' ${seeds}"
                   $<TARGET_FILE:${name}>)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# lingchuan_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Google Benchmark programs: built, never run by ctest.
function(lingchuan_add_benchmark name)
  if(NOT LINGCHUAN_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
