# The app package as an APK holds it: data/ under assets/, stored uncompressed (scripts/make_package_zip.py),
# built once into the build tree (a rebuild only when a file of data/ changes), and the default session played
# from it against the same session from the folder (ZipPackageRun.cmake). Included by the root CMakeLists.txt
# inside the tests section.
set(QX_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/package/quorvex-package.zip)
file(GLOB_RECURSE QX_PACKAGE_FILES ${CMAKE_SOURCE_DIR}/data/*)
list(FILTER QX_PACKAGE_FILES EXCLUDE REGEX "/data/sessions/")
add_custom_command(
  OUTPUT ${QX_PACKAGE_ZIP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_package_zip.py ${CMAKE_SOURCE_DIR}/data
    ${QX_PACKAGE_ZIP}
  DEPENDS ${QX_PACKAGE_FILES} ${CMAKE_SOURCE_DIR}/scripts/make_package_zip.py
  COMMENT "zip: the app package as an APK holds it"
  VERBATIM)
add_custom_target(quorvex_package_zip ALL DEPENDS ${QX_PACKAGE_ZIP})
add_dependencies(quorvex_tests quorvex_package_zip)

add_test(NAME session_default_from_zip
  COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DPACKAGE=${CMAKE_SOURCE_DIR}/data
    -DARCHIVE=${QX_PACKAGE_ZIP} -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session -DMAX_FRAMES=40000
    -DWORK=${CMAKE_BINARY_DIR}/sessions/default_from_zip -P ${CMAKE_CURRENT_LIST_DIR}/ZipPackageRun.cmake)
set_tests_properties(session_default_from_zip PROPERTIES LABELS "plain;session" TIMEOUT 300
  FAIL_REGULAR_EXPRESSION "FAILED:")
