/*
 * Keeps one process-wide list of embedded BMP resources. Registering appends each entry whose
 * number is not listed yet, and lookup scans in order for the first match.
 */
#include <win32/EmbeddedResources.h>

#include <vector>

namespace win32
{

namespace
{
std::vector<EmbeddedResource>& table()
{
    // A function-local static is built on first use, so it exists for registrations that run while
    // the library loads.
    static std::vector<EmbeddedResource> resources;
    return resources;
}
} // namespace

void registerBitmapResources(const EmbeddedResource* resources, std::size_t count)
{
    // Entries earlier in the same call are already in the table, so duplicates within one array
    // also keep their first file.
    for (std::size_t i = 0; i < count; ++i)
        if (findBitmapResource(resources[i].id) == nullptr)
            table().push_back(resources[i]);
}

const EmbeddedResource* findBitmapResource(WORD id)
{
    for (const EmbeddedResource& resource : table())
        if (resource.id == id)
            return &resource;
    return nullptr;
}

} // namespace win32
