# Read by CTest once the tests of this folder are known (see CMakeLists.txt here): the tests that
# open editors on the shared test display hold the resource lock `xpointer` meanwhile, so that their
# windows never lie under the pointer of a test that moves it, and the tests that compare editor
# pictures see no stray pointer event.
foreach(test IN LISTS editor_reopen_host_tests_TESTS host_boundary_fuzz_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
endforeach()
