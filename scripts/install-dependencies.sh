#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, when something is missing; packages
# given as arguments (tools that only some commands need) are installed too.
set -euo pipefail
packages=(g++ cmake make pkg-config libbullet-dev libbullet-extras-dev libboost-dev
          libgtest-dev libgmock-dev libbenchmark-dev "$@")
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
fi
