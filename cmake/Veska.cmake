# Helpers shared by the folders of the project.

# veska_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [POSTGRES])
# Builds a GoogleTest executable and registers every test in it with CTest.
# A test executable is named after its folder under tests/ and, where the
# folder has several, its topic: test_sql, test_forms_keyboard.
# Tests run headless and in pt_BR unless a test says otherwise. POSTGRES: the
# executable has engine-parameterised cases, so its tests need the throwaway
# PostgreSQL cluster of the run (the CTest fixture veska_pg, tests/CMakeLists.txt).
include(GoogleTest)
function(veska_add_test)
  cmake_parse_arguments(T "POSTGRES" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # Most test files declare no QObject class; moc runs only where one does
  # (an empty moc unit per test still costs a compile).
  set(needs_moc OFF)
  foreach(source ${T_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    if(EXISTS ${path})
      file(STRINGS ${path} qobject_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(qobject_lines)
        set(needs_moc ON)
      endif()
    endif()
  endforeach()
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ${needs_moc} AUTOUIC OFF)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock veska_testsupport)
  # Tables of cases name only the fields that matter; the rest keep their defaults.
  target_compile_options(${T_NAME} PRIVATE -Wno-missing-field-initializers)
  target_precompile_headers(${T_NAME} REUSE_FROM veska_testsupport)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # The test main sets the offscreen platform and the pt_BR locale itself
  # (a list in PROPERTIES ENVIRONMENT does not survive test discovery).
  target_compile_definitions(${T_NAME} PRIVATE
    VESKA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VESKA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Every suite carries the label "suite": the sanitizer stage runs them all
  # by it (ctest -L suite), with no list to keep.
  set(fixture)
  if(T_POSTGRES)
    set(fixture FIXTURES_REQUIRED veska_pg)
  endif()
  if(VESKA_SANITIZE)
    # Under the sanitizers a process takes a good part of a second to start:
    # each suite runs whole, as one process, instead of one per case (and
    # nothing has to run the instrumented binaries at build time to list them).
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 1200
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS suite ${fixture})
  else()
    gtest_discover_tests(${T_NAME}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS suite
        ${fixture})
  endif()
endfunction()
