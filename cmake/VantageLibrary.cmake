# vantage_library(NAME SOURCES file... [DEPS lib...] [BACKEND lib...])
# One static library per source folder, built from the sources it lists.
# DEPS are the project's libraries (and GLM, always) whose headers this one's
# headers use: linked PUBLIC. BACKEND are the outside libraries (Bullet, SDL,
# GL, OpenAL, Detour, SQLite) that only the folder's own sources see: linked
# PRIVATE, so their include folders never reach a game folder's compile.
function(vantage_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;BACKEND" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(${name} SYSTEM PUBLIC ${GLM_INCLUDE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_BACKEND})
endfunction()

# vantage_test(NAME SOURCES... LIBS ...): a GoogleTest executable registered with CTest.
function(vantage_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantage_testsupport GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
