# Order sealing and form post objects, the envelope layer under them, and their tests.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SEAL_CRYPTO REQUIRED IMPORTED_TARGET hogweed nettle)
find_library(SEAL_GMP_LIBRARY gmp REQUIRED)

add_library(rsaref STATIC ${CMAKE_CURRENT_SOURCE_DIR}/rsaref/rsaref.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/rsaref/digest.cpp)
target_include_directories(rsaref PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/rsaref)
target_link_libraries(rsaref PUBLIC PkgConfig::SEAL_CRYPTO ${SEAL_GMP_LIBRARY})
set_target_properties(rsaref PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(sealclient OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/sealclient.cpp)
target_include_directories(sealclient PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sealclient PUBLIC rsaref)

add_library(formsocket OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/formsocket.cpp)
target_include_directories(formsocket PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(formsocket PUBLIC sealclient)

zv_test(seal_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/seal_rsaref_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/seal_sealclient_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/seal_formsocket_test.cpp
  LINKS formsocket sealclient rsaref)
target_include_directories(seal_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
