#!/bin/sh
# Builds and runs the Lumaverd benchmark against ZamCompX2 (Debian's zam-plugins, installed here
# when missing). Usage: run-benchmark.sh <build dir> [seconds per run] [runs]
set -eu
build="${1:?give the build directory}"
shift
peer=/usr/lib/vst/ZamCompX2-vst.so
if [ ! -f "$peer" ]; then
    apt-get update
    apt-get install -y zam-plugins
fi
cmake --build "$build" --target lumaverd_benchmark
"$build/tests/complimiter/lumaverd_benchmark" "$peer" "$@"
