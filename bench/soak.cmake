vantage_bench(bench_soak
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/soak_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp
  LIBS vantage_app)
target_include_directories(bench_soak PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_LIST_DIR})
