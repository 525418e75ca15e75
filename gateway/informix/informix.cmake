# The second database binding over the embedded-SQL client layer of esql/, and mdkgate_i.
find_package(PostgreSQL REQUIRED)

set(IFX_DIR ${CMAKE_CURRENT_SOURCE_DIR}/informix)

add_library(ifxesql STATIC ${IFX_DIR}/esql/esql.cpp)
target_include_directories(ifxesql PUBLIC ${IFX_DIR} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ifxesql PUBLIC PostgreSQL::PostgreSQL)

add_library(mdkdbcainfx STATIC ${IFX_DIR}/dbcainfx.cpp ${IFX_DIR}/dbcacursinfx.cpp)
target_include_directories(mdkdbcainfx PUBLIC ${IFX_DIR})
target_link_libraries(mdkdbcainfx PUBLIC ifxesql mdkcommon)

add_executable(mdkgate_i ${IFX_DIR}/mdkgate_i_main.cpp)
target_link_libraries(mdkgate_i PRIVATE mdkdbcainfx mdkgateproc mdkcommon)

file(GLOB IFX_TEST_SOURCES CONFIGURE_DEPENDS ${IFX_DIR}/tests/*_test.cpp)
zv_test(gateway_ifx_tests SOURCES ${IFX_DIR}/tests/ifxdb.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/reset_parts.cpp
        ${IFX_TEST_SOURCES} LINKS mdkdbcainfx mdkcommon)
target_include_directories(gateway_ifx_tests PRIVATE ${IFX_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/tests)
add_dependencies(gateway_ifx_tests mdkgate_i)
target_compile_definitions(gateway_ifx_tests PRIVATE MDKGATE_I_PROGRAM="$<TARGET_FILE:mdkgate_i>"
  PG_CLUSTER_TOOL="${PROJECT_SOURCE_DIR}/tools/pg-cluster")

# mdkgate_i as the family's gateway behind lighttpd and mdkcgi22, on a private cluster.
add_test(NAME IfxEndToEnd
         COMMAND sh ${IFX_DIR}/tests/e2e_i.sh ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/data
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e ${IFX_DIR}/tests/tmpl ${PROJECT_SOURCE_DIR}/tools/pg-cluster)
set_tests_properties(IfxEndToEnd PROPERTIES TIMEOUT 240
  ENVIRONMENT "${ZV_TEST_ENV};LIGHTTPD=${FE_LIGHTTPD}")
