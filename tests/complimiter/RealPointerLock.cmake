# Read by CTest after the tests of this folder are known (see CMakeLists.txt here): every test that
# moves the X server's one pointer holds the resource lock `xpointer`.
foreach(test IN LISTS complimiter_editor_tests_TESTS complimiter_editor_host_tests_TESTS)
    if(test MATCHES "RealPointer")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
    endif()
endforeach()
