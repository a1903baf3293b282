# Where the three plug-in libraries land in the build tree; the install script copies them to ~/.vst.
set(KESTRUNE_VST_DIR "${CMAKE_BINARY_DIR}/vst" CACHE INTERNAL "Built VST 2 plug-ins")

# The web page the plug-ins' maker links to.
set(KESTRUNE_WEB_ADDRESS "https://kestrune.example/" CACHE STRING "The maker's web page")

# Code both JUCE plug-ins share (state chunk and number reading, parameter classes, filter limits,
# X errors of JUCE's display).
set(KESTRUNE_JUCE_COMMON_DIR "${PROJECT_SOURCE_DIR}/jucecommon")

# The linker version script of the JUCE plug-ins: VSTPluginMain and main are their only exports.
set(KESTRUNE_JUCE_PLUGIN_EXPORTS "${KESTRUNE_JUCE_COMMON_DIR}/vstplugin.map")

# Settings every JUCE plug-in of ours shares: its sources are every .cpp below the calling folder
# and the shared folder, it uses the same JUCE modules, Debian's JUCE links the system's image and
# font libraries, and the audio codecs, web browser and curl stay out.
function(kestrune_configure_juce_plugin target)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${KESTRUNE_JUCE_COMMON_DIR}/*.cpp")
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${KESTRUNE_JUCE_COMMON_DIR}")
    target_compile_definitions(${target}
        PUBLIC
            JUCE_USE_FLAC=0
            JUCE_USE_OGGVORBIS=0
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_processors
            juce::juce_audio_basics
            juce::juce_dsp
            juce::juce_gui_basics
            juce::juce_graphics
            xrequesterrors
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)
    # The library exports the wrapper's two entry points and nothing else, so that none of its
    # names binds to a same-named one of the host or of another plug-in.
    target_link_options(${target}_VST PRIVATE "-Wl,--version-script=${KESTRUNE_JUCE_PLUGIN_EXPORTS}")
    set_target_properties(${target}_VST PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY "${KESTRUNE_VST_DIR}"
        LINK_DEPENDS "${KESTRUNE_JUCE_PLUGIN_EXPORTS}")
endfunction()

# A GoogleTest executable registered with CTest; every test runs under the Xvfb display the test
# script starts.
function(kestrune_add_test target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# The tests of the given test programs hold the resource lock `xpointer`: all of them, or those whose
# names match the regular expression after MATCHING. The shared test display has one X pointer: the
# tests that move it take turns, and the tests whose windows must see no stray pointer event wait
# for them. CTest learns a program's tests only when it runs the program (gtest_discover_tests), so
# the rule goes into a file that CTest reads after them: call this after adding the programs.
function(kestrune_hold_pointer_lock)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "MATCHING" "")
    set(matching "^")
    if(DEFINED arg_MATCHING)
        set(matching "${arg_MATCHING}")
    endif()
    list(TRANSFORM arg_UNPARSED_ARGUMENTS APPEND _TESTS OUTPUT_VARIABLE testLists)
    list(GET arg_UNPARSED_ARGUMENTS 0 firstProgram)
    set(rule "${CMAKE_CURRENT_BINARY_DIR}/${firstProgram}_pointer_lock.cmake")
    file(CONFIGURE OUTPUT "${rule}" @ONLY CONTENT [=[
foreach(test IN LISTS @testLists@)
    if(test MATCHES [==[@matching@]==])
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK xpointer)
    endif()
endforeach()
]=])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${rule}")
endfunction()

# A unit test that links a JUCE plug-in's shared code (the static library juce_add_plugin makes)
# and sees the same headers and settings, without compiling JUCE's modules a second time.
function(kestrune_add_juce_unit_test target plugin)
    kestrune_add_test(${target} ${ARGN})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${plugin},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${plugin},COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:${plugin},COMPILE_OPTIONS>)
    target_link_libraries(${target} PRIVATE ${plugin})
endfunction()
