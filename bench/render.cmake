vantage_bench(bench_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp
  LIBS vantage_window vantage_render)
target_include_directories(bench_render PRIVATE ${PROJECT_SOURCE_DIR}/tests)
