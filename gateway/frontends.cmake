# The supervisor, the timer, the CGI front end, the server plug-in and its host, their tests,
# the MDK_HOME layout and the end-to-end tests through lighttpd and through the plug-in host.

add_executable(mdktimer admin/timer.cpp)
target_link_libraries(mdktimer PRIVATE mdkcommon)

add_executable(mdkcgi22 frontends/cgimain.cpp frontends/cgiproc.cpp)
target_link_libraries(mdkcgi22 PRIVATE mdkcommon)
# The web server starts it for every request: loading and relocating shared libraries would
# cost more than the request itself.
if(NOT ZV_SANITIZE)
  target_link_options(mdkcgi22 PRIVATE -static)
endif()

# The server plug-in interface of our own, and the small server that hosts the plug-in.
add_library(mdknsapi SHARED nsapi/nsapi.cpp)
target_include_directories(mdknsapi PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/nsapi)
add_executable(mdknshost nsapi/mdknshost.cpp)
target_link_libraries(mdknshost PRIVATE mdknsapi ${CMAKE_DL_LIBS})

# The plug-in exports mdk_thr alone: its copy of the family's code stays its own, whatever the
# server that loads it defines.
add_library(mdkns22 MODULE frontends/nsapi_plugin.cpp frontends/cgiproc.cpp)
target_link_libraries(mdkns22 PRIVATE mdkcommon mdknsapi)
set_target_properties(mdkns22 PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(mdkns22 PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)

# The supervisor serves templates through the request processing of the gateway family.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/gateway.cpp)
  add_executable(mdkadmin admin/gateway_sup.cpp)
  target_link_libraries(mdkadmin PRIVATE mdkcommon)
endif()

set(FE_PROGRAMS mdktimer mdkcgi22 mdknshost mdkns22)
if(TARGET mdkadmin)
  list(APPEND FE_PROGRAMS mdkadmin)
endif()

# The tests run the programs from the directory they are built in.
target_sources(gateway_tests PRIVATE tests/fe_home.cpp)
target_compile_definitions(gateway_tests PRIVATE FE_BIN_DIR="${CMAKE_CURRENT_BINARY_DIR}"
                                                 FE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                                 NS_PLUGIN="$<TARGET_FILE:mdkns22>"
                                                 NS_HOST="$<TARGET_FILE:mdknshost>")
target_sources(gateway_tests PRIVATE tests/ns_client.cpp)
target_link_libraries(gateway_tests PRIVATE mdknsapi ${CMAKE_DL_LIBS})
add_dependencies(gateway_tests ${FE_PROGRAMS})

# An installed MDK_HOME in the build tree (cmake --build build --target mdk_home), laid out by
# the install step: the shipped files, the programs in bin/, the administrator's password from
# MDK_ADMIN_PASSWORD or a random one shown once, password files readable by their owner only.
set(FE_HOME ${CMAKE_BINARY_DIR}/mdk_home)
set(FE_HOME_PROGRAMS "")
foreach(p IN LISTS FE_PROGRAMS ITEMS mdkgate)
  if(TARGET ${p})
    list(APPEND FE_HOME_PROGRAMS $<TARGET_FILE:${p}>)
  endif()
endforeach()
add_custom_target(mdk_home
  COMMAND ${CMAKE_COMMAND} -DDATA=${CMAKE_CURRENT_SOURCE_DIR}/data -DHOME=${FE_HOME}
          "-DPROGRAMS=${FE_HOME_PROGRAMS}" -P ${CMAKE_CURRENT_SOURCE_DIR}/mdk_home.cmake
  COMMENT "Laying out MDK_HOME in ${FE_HOME}" VERBATIM)
add_dependencies(mdk_home ${FE_PROGRAMS})

# End to end: lighttpd, mdkcgi22, mdkadmin, mdktimer and mdkgate in one IPC namespace.
find_program(FE_LIGHTTPD lighttpd PATHS /usr/sbin /usr/local/sbin)
add_test(NAME FeEndToEnd
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/e2e.sh ${CMAKE_CURRENT_BINARY_DIR}
                 ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e)
set_tests_properties(FeEndToEnd PROPERTIES TIMEOUT 240
  ENVIRONMENT "${ZV_TEST_ENV};LIGHTTPD=${FE_LIGHTTPD}")

# Under trouble: a directory as template, full context tables, a gateway killed under load and
# a load at concurrency 64.
add_test(NAME FeRobustness
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/robust.sh ${CMAKE_CURRENT_BINARY_DIR}
                 ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e)
set_tests_properties(FeRobustness PROPERTIES TIMEOUT 300
  ENVIRONMENT "${ZV_TEST_ENV};LIGHTTPD=${FE_LIGHTTPD}")

# The same requests through the plug-in host in place of lighttpd and mdkcgi22.
add_test(NAME NsEndToEnd
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/ns_e2e.sh ${CMAKE_CURRENT_BINARY_DIR}
                 ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e)
set_tests_properties(NsEndToEnd PROPERTIES TIMEOUT 240 ENVIRONMENT "${ZV_TEST_ENV}")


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
