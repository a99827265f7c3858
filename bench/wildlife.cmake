vantage_bench(bench_wildlife SOURCES ${CMAKE_CURRENT_LIST_DIR}/wildlife_bench.cpp LIBS vantage_scenes)
