#!/usr/bin/env bash
# Builds everything and runs the whole test suite under a private Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests
"$root/scripts/build.sh"
"$root/scripts/build-i386.sh"

source "$root/scripts/start-xvfb.sh"

cd "$root/build"
ctest --output-on-failure --no-tests=error -j "$(nproc)" || failed=1
# Lumaverd's i386 build, its test programs under qemu-i386.
ctest --test-dir "$root/build/i386" --output-on-failure --no-tests=error -j "$(nproc)" || failed=1
exit "${failed:-0}"
