# Helpers shared by every deliverable's CMakeLists.

set(ZV_TEST_ENV
  "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "ZV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# A shared library of the modeller. It may leave the symbols of the other
# modeller libraries and of zvcam undefined: they resolve in the program.
function(zv_modeller_library name)
  add_library(${name} SHARED ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/inc ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PUBLIC -funsigned-char)
  set_property(GLOBAL APPEND PROPERTY ZV_MODELLER_LIBS ${name})
endfunction()

# A shared library of the modeller built from an object library `<name>_objs`, so that a test
# that calls the library's hidden helpers can link its objects in place of the library
# (zv_modeller_test ... INTERNALS <name>). Compile options go on `<name>_objs`.
function(zv_modeller_library_from_objects name)
  add_library(${name}_objs OBJECT ${ARGN})
  target_include_directories(${name}_objs PUBLIC ${PROJECT_SOURCE_DIR}/inc ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name}_objs PUBLIC -funsigned-char)
  zv_modeller_library(${name} $<TARGET_OBJECTS:${name}_objs>)
endfunction()

# Sources of the subsystems that live in zvcam itself, shared by zvcam and the tests.
function(zv_modeller_objects name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/inc ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PUBLIC -funsigned-char)
  set_property(GLOBAL APPEND PROPERTY ZV_MODELLER_OBJECTS ${name})
endfunction()

# A test program registered with CTest; extra arguments after LINKS are linked.
function(zv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE zvtest GTest::gtest GTest::gtest_main GTest::gmock ${T_LINKS})
  # A test that waits for ever is stopped after ten minutes, not the CI run's hour and a half.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${ZV_TEST_ENV}" TIMEOUT 600)
endfunction()

# A test program of the modeller: it links the same set as zvcam (all of it, even the
# libraries it names nothing of directly, since the others call them), so that
# every name any library calls resolves.
# INTERNALS names libraries whose objects the test links in place of the shared library.
function(zv_modeller_test name)
  cmake_parse_arguments(M "" "" "INTERNALS" ${ARGN})
  zv_test(${name} ${M_UNPARSED_ARGUMENTS})
  set_property(TARGET ${name} PROPERTY ZV_INTERNALS ${M_INTERNALS})
  target_compile_options(${name} PRIVATE -funsigned-char)
  target_link_options(${name} PRIVATE -rdynamic -Wl,--no-as-needed)
  set_property(GLOBAL APPEND PROPERTY ZV_MODELLER_TESTS ${name})
endfunction()

# A benchmark, built with the normal tree and run by `make bench`.
function(zv_bench name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${B_LINKS})
  set_property(GLOBAL APPEND PROPERTY ZV_BENCHES ${name})
endfunction()

# A benchmark of the modeller: like its tests, it links the whole set of libraries
# (INTERNALS as for a test).
function(zv_modeller_bench name)
  cmake_parse_arguments(M "" "" "INTERNALS" ${ARGN})
  zv_bench(${name} ${M_UNPARSED_ARGUMENTS})
  if(TARGET ${name})
    set_property(TARGET ${name} PROPERTY ZV_INTERNALS ${M_INTERNALS})
    target_compile_options(${name} PRIVATE -funsigned-char)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/inc)
    target_link_options(${name} PRIVATE -rdynamic -Wl,--no-as-needed)
    set_property(GLOBAL APPEND PROPERTY ZV_MODELLER_BENCHES ${name})
  endif()
endfunction()

# Called once at the end: links the modeller's tests and zvcam with every
# library, and checks that no name is defined in two of them.
function(zv_finish_modeller)
  get_property(libs GLOBAL PROPERTY ZV_MODELLER_LIBS)
  get_property(objs GLOBAL PROPERTY ZV_MODELLER_OBJECTS)
  get_property(tests GLOBAL PROPERTY ZV_MODELLER_TESTS)
  get_property(mbenches GLOBAL PROPERTY ZV_MODELLER_BENCHES)
  # The tests run with the solid modeller started, as the program does.
  foreach(t IN LISTS tests)
    target_sources(${t} PRIVATE ${PROJECT_SOURCE_DIR}/3d/acis/tests/ai_modeleur.cpp)
  endforeach()
  list(APPEND tests ${mbenches})
  set(objfiles)
  foreach(o IN LISTS objs)
    list(APPEND objfiles $<TARGET_OBJECTS:${o}>)
  endforeach()
  foreach(t IN LISTS tests)
    get_property(internals TARGET ${t} PROPERTY ZV_INTERNALS)
    set(tlibs ${libs})
    foreach(i IN LISTS internals)
      list(REMOVE_ITEM tlibs ${i})
      target_link_libraries(${t} PRIVATE ${i}_objs)
    endforeach()
    target_link_libraries(${t} PRIVATE ${tlibs})
    target_sources(${t} PRIVATE ${objfiles})
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR}/inc)
  endforeach()
  if(TARGET zvcam)
    target_link_libraries(zvcam PRIVATE ${libs})
    target_sources(zvcam PRIVATE ${objfiles})
  endif()
  if(libs)
    set(files)
    foreach(l IN LISTS libs)
      list(APPEND files $<TARGET_FILE:${l}>)
    endforeach()
    add_test(NAME symbols.defined_once
      COMMAND ${PROJECT_SOURCE_DIR}/tools/check-symbols ${files})
  endif()
  # The benchmark programs, one a line in benchmarks.txt for `make bench`, all run by one
  # run-bench so that the names of the failed benchmarks come last.
  get_property(benches GLOBAL PROPERTY ZV_BENCHES)
  set(files)
  foreach(b IN LISTS benches)
    list(APPEND files $<TARGET_FILE:${b}>)
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/benchmarks.txt
    CONTENT "$<JOIN:${files},\n>")
  add_custom_target(bench COMMAND ${PROJECT_SOURCE_DIR}/tools/run-bench ${files}
    DEPENDS ${benches} USES_TERMINAL)
endfunction()
