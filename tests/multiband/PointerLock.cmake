# Read by CTest once the tests of this folder are known (see CMakeLists.txt here). The tests that
# put windows on the shared test display and hand them mouse input hold the resource lock
# `xpointer`, which the tests that move the real X pointer hold too, so that no stray pointer event
# reaches their windows. A target that is not built has no tests here.
if(multiband_widget_tests_TESTS)
    set_tests_properties(
        SmallKnob.ValueBubbleShowsWhileDraggingExceptOnCrossoverKnobs
        SmallButton.EveryClickOnTheBoxFlipsTheSwitchAndItsParameter
        PROPERTIES RESOURCE_LOCK xpointer)
endif()

foreach(test IN LISTS multiband_editor_host_tests_TESTS)
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
endforeach()

# The host tests that restore state with the window open.
foreach(test IN LISTS multiband_host_tests_TESTS)
    if(test MATCHES "EditorOpen")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
    endif()
endforeach()
