# Read by CTest once the tests of this folder are known (see CMakeLists.txt here): the fuzz tests
# open editors on the shared test display and hold the resource lock `xpointer` meanwhile, so that
# their windows never lie under the pointer of a test that moves it.
foreach(test IN LISTS host_boundary_fuzz_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
endforeach()
