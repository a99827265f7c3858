vantage_bench(bench_nav SOURCES ${CMAKE_CURRENT_LIST_DIR}/nav_bench.cpp LIBS vantage_nav)
target_include_directories(bench_nav SYSTEM PRIVATE ${STB_INCLUDE_DIR})
