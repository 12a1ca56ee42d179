# Tests of the Windows build run under Wine (scripts/wine/run.sh), which makes
# the build's prefix on its first run and keeps a wineserver and a private X
# server for it; the test wine_shutdown stops both once every test that
# requires the fixture "wine" has run.
#
#   quillrest_wine_tests(TARGET <target> [<gtest_discover_tests arguments>...])
#     discovers the GoogleTest cases of <target>; on Windows they require the
#     fixture, and discovery may take as long as the prefix's creation.
#   quillrest_wine_tests(TESTS <test>...)
#     lets tests added by add_test require the fixture on Windows.
#
# On other systems the first form is gtest_discover_tests alone and the second
# does nothing, so one call serves both.

# The first run of a prefix takes 17-30 s before any test program starts.
set(QUILLREST_WINE_FIRST_RUN_SECONDS 120)

function(quillrest_wine_tests kind)
  if(kind STREQUAL "TARGET")
    set(arguments ${ARGN})
    if(WIN32)
      set(wine_properties FIXTURES_REQUIRED wine)
      list(FIND arguments PROPERTIES at)
      if(at EQUAL -1)
        list(APPEND arguments PROPERTIES ${wine_properties})
      else()
        math(EXPR at "${at} + 1")
        list(INSERT arguments ${at} ${wine_properties})
      endif()
      if(NOT "DISCOVERY_TIMEOUT" IN_LIST arguments)
        list(APPEND arguments DISCOVERY_TIMEOUT ${QUILLREST_WINE_FIRST_RUN_SECONDS})
      endif()
    endif()
    gtest_discover_tests(${arguments})
  elseif(kind STREQUAL "TESTS")
    if(WIN32)
      set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
  else()
    message(FATAL_ERROR "quillrest_wine_tests: TARGET or TESTS, not ${kind}")
  endif()
endfunction()
