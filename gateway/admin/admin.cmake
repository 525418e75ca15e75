# The supervisor's executor and administration procedures, their tests, and the end-to-end test
# of the administration templates through lighttpd.

set(ADM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/admin/gatetplsup.cpp ${CMAKE_CURRENT_SOURCE_DIR}/admin/gateapisup.cpp)
if(TARGET mdkadmin)
  target_sources(mdkadmin PRIVATE ${ADM_SOURCES})
  target_include_directories(mdkadmin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/admin)
endif()

# The tests in tests/adm_*_test.cpp are picked up by gateway_tests; they need the procedures.
target_sources(gateway_tests PRIVATE ${ADM_SOURCES})
target_include_directories(gateway_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/admin)

if(TARGET mdkadmin)
  add_test(NAME AdmEndToEnd
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/admin.sh ${CMAKE_CURRENT_BINARY_DIR}
                   ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e)
  set_tests_properties(AdmEndToEnd PROPERTIES TIMEOUT 240
    ENVIRONMENT "${ZV_TEST_ENV};LIGHTTPD=${FE_LIGHTTPD}")
endif()
