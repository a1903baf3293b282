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
)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(xvfb xauth dragonfly-reverb-vst)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
