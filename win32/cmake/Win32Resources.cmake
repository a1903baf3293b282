# win32_add_bitmap_resources(<target> <number> <bmp file> [<number> <bmp file> ...])
#
# Builds the BMP files into <target> and registers them under their numbers when the binary is
# loaded, so LoadBitmapA finds them. Give it a target whose object files are linked as they are
# (a shared library, a module, an executable or an OBJECT library): a static library would let the
# linker drop the registration.
function(win32_add_bitmap_resources target)
    set(arguments ${ARGN})
    list(LENGTH arguments count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "win32_add_bitmap_resources: give pairs of a number and a BMP file")
    endif()

    set(blobs "")
    set(entries "")
    set(files "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET arguments ${i} id)
        list(GET arguments ${j} file)
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND files "${file}")
        set(symbol "win32Bitmap${id}_${target}")
        string(MAKE_C_IDENTIFIER "${symbol}" symbol)
        string(APPEND blobs
            "__asm__(\".pushsection .rodata\\n\"\n"
            "        \".balign 16\\n\"\n"
            "        \"${symbol}:\\n\"\n"
            "        \".incbin \\\"${file}\\\"\\n\"\n"
            "        \"${symbol}_end:\\n\"\n"
            "        \".popsection\\n\");\n"
            "extern \"C\" const unsigned char ${symbol}[];\n"
            "extern \"C\" const unsigned char ${symbol}_end[];\n")
        string(APPEND entries
            "    { ${id}, ${symbol}, static_cast<std::size_t>(${symbol}_end - ${symbol}) },\n")
    endforeach()

    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_bitmap_resources.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT
"// Made by the build from the BMP files listed for ${target}.
#include <win32/EmbeddedResources.h>

${blobs}
namespace
{
const win32::EmbeddedResource resources[] = {
${entries}};

[[maybe_unused]] const bool registered = (win32::registerBitmapResources(resources, sizeof resources / sizeof resources[0]), true);
} // namespace
" @ONLY)

    target_sources(${target} PRIVATE "${source}")
    set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${files}")
    target_link_libraries(${target} PUBLIC win32_x11)
endfunction()
