#!/usr/bin/env bash
# Installs the Debian packages the build needs, but only those that are missing.
set -euo pipefail

missing=()
need_command() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_package() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed" || missing+=("$1"); }

need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_package libgtest-dev
need_package libbenchmark-dev
# OpenCASCADE, the solid kernel under platform/kernel. The visualization package is needed too:
# the modeling headers include NCollection_AliasedArray.hxx, which only it ships.
for occt in libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
    libocct-visualization-dev; do
    need_package "$occt"
done
need_package libdxflib-dev
need_package python3-ezdxf
# CLI11, the command-line parser of occlus and facetron.
need_package libcli11-dev
# The facetron program: its model files and its tests.
need_package nlohmann-json3-dev
need_command python3 python3
for extra in "$@"; do need_package "$extra"; done

if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
