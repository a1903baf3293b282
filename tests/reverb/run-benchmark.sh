#!/usr/bin/env bash
# Runs the reverb benchmark: installs the peer plug-in when it is missing, builds the benchmark and
# Ombrisk in Release, then runs them. Usage: run-benchmark.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}

if ! dpkg-query -W -f='${Status}' dragonfly-reverb-vst 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends dragonfly-reverb-vst
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target reverb_benchmark
"$build/tests/reverb/reverb_benchmark"
