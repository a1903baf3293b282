#!/bin/sh
# Builds and runs the Vantorq benchmark against ZaMultiCompX2 from Debian's zam-plugins, which
# this script installs first when it is missing. Not part of CI.
#
#     tests/multiband/bench/run_benchmark.sh [build directory] [seconds per run] [runs]
set -eu

source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
build_dir=${1:-"$source_dir/build"}
seconds=${2:-10}
runs=${3:-5}
peer=/usr/lib/vst/ZaMultiCompX2-vst.so

if [ ! -e "$peer" ]; then
    sudo_if_needed=""
    [ "$(id -u)" -eq 0 ] || sudo_if_needed=sudo
    $sudo_if_needed apt-get update
    $sudo_if_needed apt-get install -y zam-plugins
fi

[ -e "$build_dir/CMakeCache.txt" ] || cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --target vantorq_benchmark
"$build_dir/tests/multiband/bench/vantorq_benchmark" "$seconds" "$runs"
