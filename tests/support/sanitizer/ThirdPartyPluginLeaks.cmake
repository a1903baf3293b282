# Read by CTest in tests/vst2 (see CMakeLists.txt there). The editor of Debian's third-party plug-in
# (dragonfly-reverb-vst, with the GL driver it loads) leaves about 5 KB of strings behind when it is
# unloaded. The libraries are gone before LeakSanitizer looks, so no suppression can name them:
# the test that opens that editor runs without leak detection. It finds nothing in plain builds.
foreach(test IN LISTS vst2_interface_tests_TESTS)
    if(test MATCHES "^DragonflyRoom\\.Editor")
        set_tests_properties("${test}" PROPERTIES ENVIRONMENT "LSAN_OPTIONS=detect_leaks=0")
    endif()
endforeach()
