# The phone bridge in a real JVM. A small Java class with the host's package, class name and
# static methods records the game's calls and calls the native callbacks back; the test program
# starts the JVM, loads that class (which loads libzerb_jni) and checks both directions.
#
# The test links only libzerb_jni, never the game's static libraries, so the game state it checks
# is the very one the library's callbacks change.
include(UseJava)

add_jar(zerb_jni_test_java
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/java/com/vaskirel/plomdar/ZerbGame.java
  OUTPUT_NAME zerb-jni-test)
get_target_property(ZERB_JNI_TEST_JAR zerb_jni_test_java JAR_FILE)

add_executable(zerb_jni_tests ${CMAKE_CURRENT_LIST_DIR}/JniBridgeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/JniTestSuite.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
add_dependencies(zerb_jni_tests zerb_jni_test_java)
target_include_directories(zerb_jni_tests PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_link_libraries(zerb_jni_tests PRIVATE zerb_jni ${JAVA_JVM_LIBRARY}
                      GTest::gtest Threads::Threads)
target_compile_definitions(zerb_jni_tests PRIVATE
  ZERB_JNI_TEST_JAR="${ZERB_JNI_TEST_JAR}"
  ZERB_JNI_LIBRARY="$<TARGET_FILE:zerb_jni>"
  ZERB_RESOURCE_ROOT="${PROJECT_SOURCE_DIR}/Resources")
add_test(NAME zerb_jni_tests COMMAND zerb_jni_tests)
# The JVM uses SIGSEGV for its own null checks and keeps memory until the process ends, which
# the address sanitizer must leave alone.
set_tests_properties(zerb_jni_tests PROPERTIES ENVIRONMENT
  "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
