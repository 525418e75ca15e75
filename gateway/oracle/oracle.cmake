# The first database binding: its client layer over libpq, the binding, the gateway program
# mdkgate_o, its tests against a private PostgreSQL cluster and its benchmark.
find_package(PkgConfig QUIET)
find_path(ORA_PQ_INCLUDE libpq-fe.h PATHS /usr/include/postgresql)
find_library(ORA_PQ_LIBRARY pq)

if(ORA_PQ_INCLUDE AND ORA_PQ_LIBRARY)
  set(ORA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/oracle)

  add_library(mdkoci STATIC ${ORA_DIR}/oci/oci.cpp)
  target_include_directories(mdkoci PUBLIC ${ORA_DIR}/oci PRIVATE ${ORA_PQ_INCLUDE} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(mdkoci PRIVATE ${ORA_PQ_LIBRARY})

  add_library(mdkdbcaora STATIC ${ORA_DIR}/dbcaoracle.cpp)
  target_include_directories(mdkdbcaora PUBLIC ${ORA_DIR})
  target_link_libraries(mdkdbcaora PUBLIC mdkoci mdkcommon)

  add_executable(mdkgate_o ${ORA_DIR}/mdkgate_o_main.cpp)
  target_link_libraries(mdkgate_o PRIVATE mdkgateproc mdkdbcaora mdkcommon ${ORA_PQ_LIBRARY})

  file(GLOB ORA_TEST_SOURCES CONFIGURE_DEPENDS ${ORA_DIR}/tests/*_test.cpp)
  zv_test(gateway_ora_tests SOURCES ${ORA_DIR}/tests/orafixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/gwtest.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/reset_parts.cpp ${ORA_TEST_SOURCES}
          LINKS mdkdbcaora mdkgateproc mdkcommon ${ORA_PQ_LIBRARY})
  target_include_directories(gateway_ora_tests PRIVATE ${ORA_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                       ${ORA_PQ_INCLUDE})
  target_compile_definitions(gateway_ora_tests PRIVATE
    ORA_PG_CLUSTER="${PROJECT_SOURCE_DIR}/tools/pg-cluster"
    ORA_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ORA_BIN_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_dependencies(gateway_ora_tests mdkgate_o)

  # End to end: lighttpd, mdkcgi22, mdkadmin, mdktimer and mdkgate_o over a private cluster.
  if(TARGET mdkadmin)
    add_test(NAME OraEndToEnd
             COMMAND sh ${ORA_DIR}/tests/e2e_o.sh ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/data
                     ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e ${PROJECT_SOURCE_DIR}/tools/pg-cluster)
    set_tests_properties(OraEndToEnd PROPERTIES TIMEOUT 240
      ENVIRONMENT "${ZV_TEST_ENV};LIGHTTPD=${FE_LIGHTTPD}")
  endif()

  if(EXISTS ${ORA_DIR}/bench/ora_bench.cpp)
  zv_bench(gateway_ora_bench SOURCES ${ORA_DIR}/bench/ora_bench.cpp ${ORA_DIR}/tests/orafixture.cpp
           LINKS mdkdbcaora mdkgateproc mdkcommon zvtest ${ORA_PQ_LIBRARY})
  if(TARGET gateway_ora_bench)
    target_include_directories(gateway_ora_bench PRIVATE ${ORA_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                         ${ORA_PQ_INCLUDE})
    target_compile_definitions(gateway_ora_bench PRIVATE
      ORA_PG_CLUSTER="${PROJECT_SOURCE_DIR}/tools/pg-cluster"
      ORA_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  endif()
  endif()
endif()
