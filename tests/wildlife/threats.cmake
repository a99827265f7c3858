vantage_test(wildlife_threat_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../hunt/HuntScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AggressiveAnimalTest.cpp
  LIBS vantage_wildlife)
