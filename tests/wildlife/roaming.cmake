vantage_test(wildlife_roaming_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RoamingEnemyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoamingDeathTest.cpp
  LIBS vantage_wildlife)
