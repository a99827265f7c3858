vantage_test(wildlife_health_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../hunt/HuntScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerHealthTest.cpp
  LIBS vantage_wildlife)
