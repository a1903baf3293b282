# Read by CTest after the tests of this folder are known (see CMakeLists.txt here): every test that
# moves the X server's one pointer holds the resource lock `xpointer`.
foreach(test IN LISTS complimiter_editor_tests_TESTS complimiter_editor_host_tests_TESTS)
    if(test MATCHES "RealPointer")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
    endif()
endforeach()

# The tests of editors opened twice put editor windows on the shared display and compare their
# pictures: they hold the lock too, so that their windows never lie under a pointer that moves.
foreach(test IN LISTS editor_reopen_host_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
endforeach()
