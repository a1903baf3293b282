#!/usr/bin/env bash
# Builds everything and runs the whole test suite under a private Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests
"$root/scripts/build.sh"
"$root/scripts/build-i386.sh"

display=:$((90 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
done
export DISPLAY=$display

cd "$root/build"
ctest --output-on-failure --no-tests=error -j "$(nproc)" || failed=1
# Lumaverd's i386 build, its test programs under qemu-i386.
ctest --test-dir "$root/build/i386" --output-on-failure --no-tests=error -j "$(nproc)" || failed=1
exit "${failed:-0}"
