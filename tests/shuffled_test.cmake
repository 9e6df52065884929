# stopwatch_add_shuffled_test(<target> [EXTRA_ARGS <args>...] [PROPERTIES <name> <value>...])
#
# One more ctest entry for a GoogleTest binary, <target>.shuffled (label "shuffled"): all its cases in one
# process, in a random order, beside the entries that give each case a process of its own. A case that
# passes only alone, or only after another, fails here; GoogleTest prints the seed, and
# `--gtest_shuffle --gtest_random_seed=<seed>` repeats that order. EXTRA_ARGS and PROPERTIES are those the
# binary's per-case entries take (a TIMEOUT for the whole run, not for one case).
function(stopwatch_add_shuffled_test target)
  cmake_parse_arguments(PARSE_ARGV 1 shuffled "" "" "EXTRA_ARGS;PROPERTIES")
  set(name ${target}.shuffled)
  add_test(NAME ${name} COMMAND ${target} --gtest_shuffle ${shuffled_EXTRA_ARGS})
  # Passed only if every case ran to the end: a binary that ended early with status 0 would pass otherwise.
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]" ${shuffled_PROPERTIES})
  get_test_property(${name} LABELS labels)
  if(NOT labels)
    set(labels)
  endif()
  list(APPEND labels shuffled)
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
endfunction()
