# The environment component (Game_Controller). Guarded: both the hunt's test
# list and the hunt scene's may take this file in.
if(NOT TARGET hunt_environment_tests)
  vantage_test(hunt_environment_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Game_ControllerTest.cpp
    LIBS vantage_hunt)
endif()
