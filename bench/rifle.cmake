vantage_bench(bench_rifle SOURCES ${CMAKE_CURRENT_LIST_DIR}/rifle_bench.cpp LIBS vantage_rifle PkgConfig::BULLET)
