# Statement executors and the database access common layer (no binding: the program without a
# database links it as it is; a binding installs itself with dbcaBindingSet).
target_sources(mdkcommon PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/gatesupp.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gatetpldb.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gatetpl.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gateapi.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gatecall.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dbca/dbcacommon.cpp)
target_sources(gateway_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/stmt_fakedb.cpp)
