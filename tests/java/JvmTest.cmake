# The real-JVM test: a small Java program loads a native library built from the engine and checks that
# JNI_OnLoad, the class loader cache, the static-call helpers and thread attach/detach work against a
# real JVM. Included by the root CMakeLists.txt inside the tests section.
#
# Not registered under QX_SANITIZE: a JVM loading an AddressSanitizer library needs libasan preloaded
# (LD_PRELOAD) and reports the JVM's own allocations; the plain build runs this test instead.
if(QX_SANITIZE)
  return()
endif()

find_program(QX_JAVAC javac HINTS /usr/lib/jvm/java-17-openjdk-amd64/bin $ENV{JAVA_HOME}/bin NO_CACHE)
find_program(QX_JAVA java HINTS /usr/lib/jvm/java-17-openjdk-amd64/bin $ENV{JAVA_HOME}/bin NO_CACHE)
if(NOT QX_JAVAC OR NOT QX_JAVA)
  message(STATUS "javac/java not found: the jvm_probe test is not built")
  return()
endif()

# The probe's own exports, with the whole engine archive so that JNI_OnLoad (which nothing references)
# is in the library.
add_library(quorvex_jvmprobe SHARED ${CMAKE_CURRENT_LIST_DIR}/jvm_probe_native.cpp)
target_link_libraries(quorvex_jvmprobe PRIVATE
  -Wl,--whole-archive $<TARGET_FILE:quorvex_engine> -Wl,--no-whole-archive quorvex_engine)
add_dependencies(quorvex_jvmprobe quorvex_engine)

set(QX_JVM_CLASSES ${CMAKE_BINARY_DIR}/jvm_probe_classes)
file(GLOB_RECURSE QX_JVM_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/com/*.java)
add_custom_command(
  OUTPUT ${QX_JVM_CLASSES}/.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_JVM_CLASSES}
  COMMAND ${QX_JAVAC} -Xlint:all -Werror --release 17 -d ${QX_JVM_CLASSES} ${QX_JVM_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${QX_JVM_CLASSES}/.stamp
  DEPENDS ${QX_JVM_SOURCES}
  COMMENT "javac: the JVM probe"
  VERBATIM)
add_custom_target(quorvex_jvmprobe_classes ALL DEPENDS ${QX_JVM_CLASSES}/.stamp)
add_dependencies(quorvex_tests quorvex_jvmprobe quorvex_jvmprobe_classes quorvex)
add_dependencies(quorvex_jvmprobe quorvex_jvmprobe_classes)

# -Xcheck:jni makes the JVM verify every JNI call of the library; its warnings fail the probe.
add_test(NAME jvm_probe
  COMMAND ${QX_JAVA} -Xcheck:jni
    -Dqx.probe.library=$<TARGET_FILE:quorvex_jvmprobe>
    -Djava.library.path=$<TARGET_FILE_DIR:quorvex_jvmprobe>
    -cp ${QX_JVM_CLASSES} com.kestrova.quorvex.JvmProbe)
set_tests_properties(jvm_probe PROPERTIES LABELS plain TIMEOUT 120
  FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method")

# The game's own library in a real JVM: the folders, the package zip and a CA bundle handed over, renderer
# start, frames, a rotation, input, and a call back into Java. The bundle is one authority made at configure
# time.
set(QX_JVM_CA_BUNDLE ${CMAKE_BINARY_DIR}/jvm-test-authority.pem)
if(NOT EXISTS ${QX_JVM_CA_BUNDLE})
  find_program(QX_OPENSSL openssl REQUIRED)
  execute_process(COMMAND ${QX_OPENSSL} req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650
      -subj "/CN=Quorvex JVM Test Authority" -keyout ${CMAKE_BINARY_DIR}/jvm-test-authority.key
      -out ${QX_JVM_CA_BUNDLE}
    RESULT_VARIABLE QX_OPENSSL_RESULT OUTPUT_QUIET ERROR_QUIET)
  if(NOT QX_OPENSSL_RESULT EQUAL 0)
    message(FATAL_ERROR "openssl could not make the JVM test's certificate authority")
  endif()
endif()
add_dependencies(quorvex quorvex_jvmprobe_classes)
add_test(NAME jvm_game_library
  COMMAND ${QX_JAVA} -Xcheck:jni
    -Dqx.game.library=$<TARGET_FILE:quorvex> -Dqx.package.archive=${QX_PACKAGE_ZIP} -Dqx.ca.bundle=${QX_JVM_CA_BUNDLE}
    -cp ${QX_JVM_CLASSES} com.kestrova.quorvex.GameLibraryProbe)
set_tests_properties(jvm_game_library PROPERTIES LABELS plain TIMEOUT 120
  PASS_REGULAR_EXPRESSION "game library probe: ok"
  FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|FAILED")

# The Java half's callbacks in a real JVM: the game's exported callbacks, called from Java threads, hand
# their work to the probe's rendering thread. The probe's natives come with the whole game archive.
add_library(quorvex_callbackprobe SHARED ${CMAKE_CURRENT_LIST_DIR}/callback_probe_native.cpp)
target_link_libraries(quorvex_callbackprobe PRIVATE
  -Wl,--whole-archive $<TARGET_FILE:quorvex_game> $<TARGET_FILE:quorvex_engine> -Wl,--no-whole-archive
  quorvex_game)
add_dependencies(quorvex_callbackprobe quorvex_game quorvex_engine quorvex_jvmprobe_classes)
add_dependencies(quorvex_tests quorvex_callbackprobe)
add_test(NAME jvm_callbacks
  COMMAND ${QX_JAVA} -Xcheck:jni
    -Dqx.callback.library=$<TARGET_FILE:quorvex_callbackprobe>
    -cp ${QX_JVM_CLASSES} com.kestrova.quorvex.CallbackProbe)
set_tests_properties(jvm_callbacks PROPERTIES LABELS plain TIMEOUT 120
  FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|FAIL ")
