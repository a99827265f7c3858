vantage_bench(bench_prefs SOURCES ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp LIBS vantage_prefs PkgConfig::SQLITE3)
