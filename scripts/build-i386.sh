#!/usr/bin/env bash
# Configures and builds Lumaverd and its tests for i386 in build/i386 (Release, no JUCE), with the
# x86_64 build in build/ to compare against. Extra arguments go to the build step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# ccache sees paths inside the repository as relative ones, so clones in other folders share its cache.
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$root/build/i386" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386.cmake" -DKESTRUNE_JUCE_PLUGINS=OFF \
    -DKESTRUNE_X86_64_BUILD="$root/build"
cmake --build "$root/build/i386" "$@"
