#!/usr/bin/env bash
# Builds the Windows tsfind.exe (32-bit) with the MinGW-w64 cross compiler. Then, under Wine and
# with x86-64 builds of the same sources, drives the chooser window from a second thread, and runs
# tsfind on the path that needs no dialog: one installation registered, its folder holding
# tesk.exe, the configuration file written at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/tsfind-windows"

missing=()
for package in g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    install_missing() {
        DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq \
            -o DPkg::Lock::Timeout=120 "${missing[@]}" >/dev/null
    }
    install_missing || { $sudo_cmd apt-get update -qq && install_missing; }
fi

bash "$root/locator/windows/build.sh" "$build/tsfind.exe" i686-w64-mingw32
i686-w64-mingw32-objdump -f "$build/tsfind.exe" | grep -q "file format pei-i386"
echo "tsfind.exe (32-bit): built"

bash "$root/locator/windows/build.sh" "$build/tsfind-x86-64.exe" x86_64-w64-mingw32
x86_64-w64-mingw32-g++ -std=c++17 -O1 -Wall -Wextra -static -I"$root" \
    "$root/tests/locator/windows/ChooserWindowCheck.cpp" "$root/locator/windows/WindowsPlatform.cpp" \
    "$root/locator/Settings.cpp" "$root/locator/CommandLine.cpp" \
    -luser32 -lgdi32 -ladvapi32 -o "$build/chooser-check.exe"

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

timeout 120 wine wineboot -i >/dev/null 2>&1
# No display here: Wine's null graphics driver lets windows exist unseen. It takes effect when
# Wine starts afresh.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null
wineserver -k
timeout 60 wine "$build/chooser-check.exe"

wine reg add 'HKLM\Software\Korvane\Tessarc\R15.0\Tessarc 2000' /v TeskLocation /t REG_SZ \
    /d 'C:\Tessarc 2000' /f >/dev/null
drive_c="$WINEPREFIX/drive_c"
mkdir -p "$drive_c/Tessarc 2000" "$drive_c/Mvx"
: >"$drive_c/Tessarc 2000/tesk.exe"
cp "$build/tsfind-x86-64.exe" "$drive_c/tsfind.exe"
# Wine would escape the quotes of arguments given to it; a batch file hands the command line
# over as the installer writes it.
printf '@C:\\tsfind.exe LANG="EN" MAINDIR="C:\\Mvx" NAME="A" COMPANY="B"\r\n' >"$drive_c/run.bat"
timeout 60 wine cmd /c 'C:\run.bat'

expected="$work/expected.cfg"
printf 'mvxdir=C:/Mvx/\r\nteskdir=C:\\Tessarc 2000\\\r\nmvxlib=C:\\Mvx\\Mvx_Lib\\\r\nname=A, B\r\nlanguage=EN\r\n' \
    >"$expected"
if cmp "$expected" "$drive_c/Mvx/mvxv6.cfg"; then
    echo "tsfind under Wine: configuration file as expected"
else
    echo "tsfind under Wine: configuration file differs"
    cat -A "$drive_c/Mvx/mvxv6.cfg" 2>/dev/null || true
    exit 1
fi
