#!/usr/bin/env bash
# Builds the three plug-ins in Release and installs them into ~/.vst, where hosts look, and the
# i386 build of Lumaverd into ~/.vst32, apart from the 64-bit libraries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target Vantorq_VST Ombrisk_VST Lumaverd
"$root/scripts/build-i386.sh" --target Lumaverd
mkdir -p "$HOME/.vst"
for lib in Vantorq3.so Ombrisk.so Lumaverd.so; do
    install -m 0755 "$root/build/vst/$lib" "$HOME/.vst/$lib"
    echo "Installed $HOME/.vst/$lib"
done
install -D -m 0755 "$root/build/i386/vst/Lumaverd.so" "$HOME/.vst32/Lumaverd.so"
echo "Installed $HOME/.vst32/Lumaverd.so (i386)"
