# brivane_library(NAME DIR <folder> [DIRS <folders>...] [PUBLIC targets...] [PRIVATE targets...])
# One static library from every .cpp and .h directly inside the folder(s); nothing when they hold
# no source yet. Each folder is its own library so the linker, not a reviewer, rejects a use that
# points the wrong way (app -> lib -> platform). A dependency is PUBLIC only when the folder's
# headers include the other library's headers; everything else is PRIVATE. DEPS means PRIVATE.
# A brivane_ library that is not built (its folder holds no source yet) is passed over.
function(brivane_library name)
  cmake_parse_arguments(A "" "DIR" "DIRS;PUBLIC;PRIVATE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS A_DIR A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(scope PUBLIC PRIVATE DEPS)
    foreach(dep IN LISTS A_${scope})
      if(dep MATCHES "^brivane_" AND NOT TARGET ${dep})
        continue()
      endif()
      if(scope STREQUAL "PUBLIC")
        target_link_libraries(${name} PUBLIC ${dep})
      else()
        target_link_libraries(${name} PRIVATE ${dep})
      endif()
    endforeach()
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# brivane_test(NAME DIR <folder under tests/> LABELS labels... DEPS targets... [OWN_MAIN]
#              [SAMPLES] [RUN_SERIAL] [OFFICES] [TIMEOUT s])
# One GoogleTest executable from every .cpp in tests/<folder>; each test case is a CTest test.
# OWN_MAIN: the folder brings its own main() (widget tests create a QApplication first).
# SAMPLES: the folder reads the sample documents (BRIVANE_SAMPLES_DIR); its tests get the label
# samples, which scripts/run-tests leaves out when the folder is missing.
# RUN_SERIAL: each test runs with no other test beside it.
# OFFICES: the tests start real offices, several at once: they run one at a time among
# themselves, so that each has the machine's cores for its offices, while light tests run beside.
function(brivane_test name)
  cmake_parse_arguments(A "OWN_MAIN;RUN_SERIAL;OFFICES;SAMPLES" "DIR;TIMEOUT" "LABELS;DEPS" ${ARGN})
  if(A_SAMPLES)
    list(APPEND A_LABELS samples)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.cpp)
  add_executable(${name} ${sources})
  # Line tables are enough to follow a failing test; full debug info for the test programs made
  # up most of the build's time. The application and its libraries keep theirs. Likewise the test
  # programs' own sources are optimised lightly (-O1, after the build type's level): optimising
  # their many assertions at -O3 cost a fifth of a release build, while the code they test is
  # built as users get it.
  target_compile_options(${name} PRIVATE -g1 $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  if(NOT A_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    BRIVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BRIVANE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    BRIVANE_SAMPLES_DIR="${BRIVANE_SAMPLES}"
    BRIVANE_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${A_TIMEOUT})
  if(A_RUN_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(A_OFFICES)
    list(APPEND props RESOURCE_LOCK offices)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
  # Discovery passes its properties on as a flat list, which keeps only the first label; the
  # labels are set once the tests are known instead.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_file}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${A_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()
