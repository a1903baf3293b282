#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --tests, what the tests need too),
# only when one of them is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config
    juce-modules-source
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxtst-dev libxcomposite-dev libstb-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libpng-dev libjpeg-dev zlib1g-dev libasound2-dev
    libgtest-dev
    # Lumaverd's i386 build: the multilib compiler and the i386 libraries it and the test host link.
    g++-multilib libx11-dev:i386 libxext-dev:i386 libxcomposite-dev:i386 libxtst-dev:i386 libstb-dev:i386
    libfreetype-dev:i386 libfontconfig-dev:i386 libpng-dev:i386 libgtest-dev:i386
)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(xvfb xauth dragonfly-reverb-vst qemu-user)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
