# The supervisor, the timer and the CGI front end, their tests, the MDK_HOME layout and the
# end-to-end test through lighttpd.

add_executable(mdktimer admin/timer.cpp)
target_link_libraries(mdktimer PRIVATE mdkcommon)

add_executable(mdkcgi22 frontends/cgiproc.cpp)
target_link_libraries(mdkcgi22 PRIVATE mdkcommon)

# The supervisor serves templates through the request processing of the gateway family.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/gateway.cpp)
  add_executable(mdkadmin admin/gateway_sup.cpp)
  target_link_libraries(mdkadmin PRIVATE mdkcommon)
endif()

set(FE_PROGRAMS mdktimer mdkcgi22)
if(TARGET mdkadmin)
  list(APPEND FE_PROGRAMS mdkadmin)
endif()

# The tests run the programs from the directory they are built in.
target_sources(gateway_tests PRIVATE tests/fe_home.cpp)
target_compile_definitions(gateway_tests PRIVATE FE_BIN_DIR="${CMAKE_CURRENT_BINARY_DIR}"
                                                 FE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(gateway_tests ${FE_PROGRAMS})

# An installed MDK_HOME in the build tree: conf/ and tmpl/ from gateway/data, the programs in bin/.
set(FE_HOME ${CMAKE_BINARY_DIR}/mdk_home)
set(FE_HOME_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FE_HOME}/bin ${FE_HOME}/tmp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/data ${FE_HOME})
foreach(p IN LISTS FE_PROGRAMS ITEMS mdkgate)
  if(TARGET ${p})
    list(APPEND FE_HOME_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${p}> ${FE_HOME}/bin/)
  endif()
endforeach()
add_custom_target(mdk_home ${FE_HOME_COMMANDS} COMMENT "Laying out MDK_HOME in ${FE_HOME}")
add_dependencies(mdk_home ${FE_PROGRAMS})

# End to end: lighttpd, mdkcgi22, mdkadmin, mdktimer and mdkgate in one IPC namespace.
find_program(FE_LIGHTTPD lighttpd PATHS /usr/sbin /usr/local/sbin)
add_test(NAME FeEndToEnd
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/e2e.sh ${CMAKE_CURRENT_BINARY_DIR}
                 ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e)
set_tests_properties(FeEndToEnd PROPERTIES TIMEOUT 240
  ENVIRONMENT "${ZV_TEST_ENV};LIGHTTPD=${FE_LIGHTTPD}")


# A stand-in gateway that the tests start through the supervisor.
add_executable(fe_standin tests/fe_standin.cpp)
target_link_libraries(fe_standin PRIVATE mdkcommon)
add_dependencies(gateway_tests fe_standin)

# Benchmark through lighttpd against a static file, a minimal CGI program and the gateway.
add_executable(fe_hello_cgi bench/fe_hello_cgi.cpp)
zv_bench(fe_bench SOURCES bench/fe_bench.cpp)
if(TARGET fe_bench)
  target_compile_definitions(fe_bench PRIVATE FE_BIN_DIR="${CMAKE_CURRENT_BINARY_DIR}"
                                              FE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                              FE_E2E_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e")
  add_dependencies(fe_bench fe_hello_cgi mdkgate ${FE_PROGRAMS})
endif()
