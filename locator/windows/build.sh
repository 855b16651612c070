#!/usr/bin/env bash
# Cross-compiles tsfind.exe with MinGW-w64.
# Usage: build.sh <output.exe> [target triplet, default i686-w64-mingw32]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
output=$1
triplet=${2:-i686-w64-mingw32}
mkdir -p "$(dirname "$output")"
"$triplet-g++" -std=c++17 -O2 -Wall -Wextra -mwindows -static -I"$root" \
    "$root"/locator/CommandLine.cpp "$root"/locator/ConfigurationFile.cpp \
    "$root"/locator/Installations.cpp "$root"/locator/Locator.cpp "$root"/locator/Settings.cpp \
    "$root"/locator/windows/WindowsPlatform.cpp "$root"/locator/windows/main.cpp \
    -ladvapi32 -luser32 -lgdi32 -o "$output"
