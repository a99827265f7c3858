vantage_bench(bench_hunt_world SOURCES ${CMAKE_CURRENT_LIST_DIR}/hunt_world.cpp LIBS vantage_scenes)
target_include_directories(bench_hunt_world SYSTEM PRIVATE ${STB_INCLUDE_DIR})
