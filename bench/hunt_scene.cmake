vantage_bench(bench_hunt_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hunt_scene_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp
  LIBS vantage_app)
target_include_directories(bench_hunt_scene PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_LIST_DIR})
