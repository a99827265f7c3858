vantage_bench(bench_replay SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp LIBS vantage_app)
target_include_directories(bench_replay PRIVATE ${CMAKE_CURRENT_LIST_DIR})
