vantage_bench(bench_hunt_animals SOURCES ${CMAKE_CURRENT_LIST_DIR}/hunt_animals_bench.cpp LIBS vantage_app)
target_include_directories(bench_hunt_animals PRIVATE ${CMAKE_CURRENT_LIST_DIR})
