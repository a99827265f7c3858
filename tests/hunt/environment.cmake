# The environment component (Game_Controller).
vantage_test(hunt_environment_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Game_ControllerTest.cpp
  LIBS vantage_hunt)
