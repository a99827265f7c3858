vantage_bench(bench_hunt SOURCES ${CMAKE_CURRENT_LIST_DIR}/hunt_bench.cpp LIBS vantage_app)
