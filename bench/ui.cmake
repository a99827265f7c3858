vantage_bench(bench_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp LIBS vantage_ui vantage_audio)
target_include_directories(bench_ui SYSTEM PRIVATE ${STB_INCLUDE_DIR})
