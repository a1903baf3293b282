// lumaverd_render <Lumaverd.so> <output file>: renders the comparison input through the library and
// writes the output samples as raw native floats (see ComparisonRun.h).

#include "ComparisonRun.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <Lumaverd.so> <output file>\n", argv[0]);
        return 2;
    }

    ComparisonRun run;
    if (!run.render(argv[1]))
    {
        std::fprintf(stderr, "%s\n", run.error().c_str());
        return 1;
    }

    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr)
    {
        std::perror(argv[2]);
        return 1;
    }
    const std::size_t written = std::fwrite(run.samples().data(), sizeof(float), run.samples().size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != run.samples().size() || !closed)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
