#!/usr/bin/env bash
# Configures and builds the project in build/ (Release). Extra arguments go to the build step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# ccache sees paths inside the repository as relative ones, so clones in other folders share its cache.
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" "$@"
