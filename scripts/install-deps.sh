#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# only those that are missing. Usage: install-deps.sh run|demo|unit|test|pictures
#   run       the Linux program
#   demo      the Linux program at work in a virtual machine
#   unit      the native unit tests' build
#   test      every tree and every test, the Windows programs under Wine too
#   pictures  what test needs, and what takes pictures of the windows
set -euo pipefail

# GTK 3's headers: the program builds its window against them and finds the
# library when it starts.
run_packages=(cmake make g++ pkg-config libevdev-dev libgtk-3-dev)
vm_packages=(qemu-system-x86 busybox-static cpio)
# Packages come without what they merely recommend (a desktop's worth for
# Wine and qemu). What Wine's X11 driver and its pads use, its fonts, and the
# fonts Xvfb cannot start without are named here instead.
windows_packages=(g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 xvfb
                  xfonts-base fonts-wine libsdl2-2.0-0:i386 libxcomposite1:i386 libxcursor1:i386
                  libxfixes3:i386 libxi6:i386 libxinerama1:i386 libxrandr2:i386 libxrender1:i386
                  libxxf86vm1:i386)
unit_packages=(googletest libgtest-dev desktop-file-utils python3)
# The native unit tests make the Debian package too, hold it to lintian and
# render its manual pages with man (and groff, which man runs). The window's
# suite reads the window as a screen reader does, through the accessibility
# bus of a session bus that it starts; Arial's widths come from Liberation
# Sans.
test_packages=(lintian man-db groff-base dpkg-dev libbenchmark-dev clang libclang-rt-14-dev libsdl2-dev
               libatspi2.0-dev at-spi2-core dbus-daemon fonts-liberation)
# openbox draws the title bar around the Linux window's picture.
picture_packages=(xdotool x11-apps x11-utils imagemagick openbox)

wanted=("${run_packages[@]}")
case "${1:-test}" in
  run) ;;
  demo) wanted+=("${vm_packages[@]}") ;;
  unit) wanted+=("${unit_packages[@]}") ;;
  test) wanted+=("${vm_packages[@]}" "${windows_packages[@]}" "${unit_packages[@]}" "${test_packages[@]}") ;;
  pictures) wanted+=("${vm_packages[@]}" "${windows_packages[@]}" "${unit_packages[@]}" "${test_packages[@]}"
                     "${picture_packages[@]}") ;;
  *) echo "usage: $0 run|demo|unit|test|pictures" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
# wine32 is a 32-bit package; 32-bit Windows programs need it.
if [[ " ${missing[*]} " == *" wine32:i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
