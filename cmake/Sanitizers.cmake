# KESTRUNE_SANITIZE: a -fsanitize= list ("address,undefined", "thread", ...) that instruments
# everything this project compiles and links: the plug-ins, JUCE's modules compiled into them, the
# test host, the fixtures and the tests. Link options reach executables, shared and module libraries
# (JUCE's VST 2 targets are MODULE libraries). Every report ends the program: UBSan does not carry on
# after its first finding. scripts/run-sanitized-tests.sh builds and runs this configuration.
set(KESTRUNE_SANITIZE "" CACHE STRING "Sanitizers to build with (a -fsanitize= list); empty for none")

if(KESTRUNE_SANITIZE)
    add_compile_options(-fsanitize=${KESTRUNE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${KESTRUNE_SANITIZE})
endif()
