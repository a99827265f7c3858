vantage_bench(bench_anim SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp LIBS vantage_anim vantage_tween)
