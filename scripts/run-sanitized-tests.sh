#!/usr/bin/env bash
# Builds everything with sanitizers in a folder of its own and runs the whole test suite under a
# private Xvfb display. Every sanitizer report fails the test it comes from.
#
#   scripts/run-sanitized-tests.sh                 AddressSanitizer, LeakSanitizer and UBSan, in build-sanitize/
#   scripts/run-sanitized-tests.sh thread          ThreadSanitizer, in build-tsan/
#   scripts/run-sanitized-tests.sh --without-juce  the first, without Vantorq and Ombrisk (what CI runs),
#                                                  in build-sanitize-nojuce/
#
# Further arguments go to ctest, for example -R HostBoundaryFuzz.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# ccache sees paths inside the repository as relative ones, so clones in other folders share its cache.
export CCACHE_BASEDIR="$root"

sanitizers=address,undefined
folder=build-sanitize
juce=ON
case "${1:-}" in
    thread) sanitizers=thread; folder=build-tsan; shift ;;
    --without-juce) folder=build-sanitize-nojuce; juce=OFF; shift ;;
esac

"$root/scripts/install-deps.sh" --tests
cmake -S "$root" -B "$root/$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_SANITIZE="$sanitizers" \
    -DKESTRUNE_JUCE_PLUGINS="$juce"
cmake --build "$root/$folder"

suppressions="$root/tests/support/sanitizer"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"

source "$root/scripts/start-xvfb.sh"

cd "$root/$folder"
ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
