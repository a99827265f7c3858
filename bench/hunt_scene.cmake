vantage_bench(bench_hunt_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hunt_scene_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp
  LIBS vantage_app)
target_include_directories(bench_hunt_scene PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_LIST_DIR})
# Not a benchmark (no bench_ prefix, so make bench skips it): the hunt's fixed
# views as PNGs, for comparing the pictures of two builds.
add_executable(hunt_views ${CMAKE_CURRENT_LIST_DIR}/hunt_views.cpp ${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp)
target_link_libraries(hunt_views PRIVATE vantage_app)
target_include_directories(hunt_views PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_include_directories(hunt_views SYSTEM PRIVATE ${STB_INCLUDE_DIR})
