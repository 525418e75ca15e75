# The shop CGI program vlornmgr, its library and its tests.
set(VLORN_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(vlorn STATIC
  ${VLORN_DIR}/vlornutil.cpp
  ${VLORN_DIR}/vlornconf.cpp
  ${VLORN_DIR}/vlorncart.cpp
  ${VLORN_DIR}/vlornitem.cpp
  ${VLORN_DIR}/vlornform.cpp
  ${VLORN_DIR}/vlornhtml.cpp
  ${VLORN_DIR}/vlornpage.cpp)
target_include_directories(vlorn PUBLIC ${VLORN_DIR})
target_link_libraries(vlorn PUBLIC rsaref)

add_executable(vlornmgr ${VLORN_DIR}/vlornmgr.cpp)
target_link_libraries(vlornmgr PRIVATE vlorn)


  zv_test(shop_tests
    SOURCES
      ${VLORN_DIR}/tests/vlorn_util_test.cpp
      ${VLORN_DIR}/tests/vlorn_conf_test.cpp
      ${VLORN_DIR}/tests/vlorn_cart_test.cpp
      ${VLORN_DIR}/tests/vlorn_form_test.cpp
      ${VLORN_DIR}/tests/vlorn_cgi_test.cpp
    LINKS vlorn)
  target_compile_definitions(shop_tests PRIVATE
    VLORNMGR_PATH="$<TARGET_FILE:vlornmgr>"
    VLORN_DATA_DIR="${VLORN_DIR}/data")
  add_dependencies(shop_tests vlornmgr)

  find_program(VLORN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_test(NAME shop.browser
    COMMAND ${VLORN_PYTHON} ${VLORN_DIR}/tests/vlorn_browser.py $<TARGET_FILE:vlornmgr> ${VLORN_DIR}/data)
  add_test(NAME shop.load
    COMMAND ${VLORN_PYTHON} ${VLORN_DIR}/tests/vlorn_load.py $<TARGET_FILE:vlornmgr> ${VLORN_DIR}/data)
  add_test(NAME shop.checkout
    COMMAND ${VLORN_PYTHON} ${VLORN_DIR}/tests/vlorn_checkout.py $<TARGET_FILE:vlornmgr> ${VLORN_DIR}/data)
  set_tests_properties(shop.browser shop.load shop.checkout PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1" TIMEOUT 240)


# Cart and order pages per second with and without a merchant secret, under `make bench`.
add_custom_target(shop_bench
  COMMAND ${VLORN_PYTHON} ${VLORN_DIR}/tests/vlorn_bench.py $<TARGET_FILE:vlornmgr> ${VLORN_DIR}/data
  DEPENDS vlornmgr USES_TERMINAL)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL add_dependencies bench shop_bench)
