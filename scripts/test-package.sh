#!/usr/bin/env bash
# Builds the Debian package and proves it on a machine that has never seen the source tree: a
# minimal Debian root made with debootstrap, where the package is installed with apt (which pulls
# in its dependencies) and the installed game renders a headless frame. Needs root, debootstrap
# and network access to a Debian mirror.
#   scripts/test-package.sh [ROOT_DIR]    (default: /tmp/toyfront-package-root, kept for reuse)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-/tmp/toyfront-package-root}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

cmake -S "$here" -B "$here/build-pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOYFRONT_TESTS=OFF -DTOYFRONT_BENCH=OFF
cmake --build "$here/build-pkg"
(cd "$here/build-pkg" && cpack -G DEB)
deb=$(ls -t "$here"/build-pkg/toyfront_*.deb | head -1)

[ -x "$root/bin/bash" ] || debootstrap --variant=minbase "$suite" "$root" http://deb.debian.org/debian
cp /etc/resolv.conf "$root/etc/resolv.conf"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
cp "$deb" "$root/tmp/toyfront.deb"
chroot "$root" /bin/bash -euc '
  export DEBIAN_FRONTEND=noninteractive HOME=/root
  apt-get purge -y -q toyfront >/dev/null 2>&1 || true
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends /tmp/toyfront.deb >/dev/null
  rm -rf /root/.local/share/toyfront /tmp/frame.png
  cd / && toyfront --headless --frames 60 --screenshot /tmp/frame.png
  test -s /tmp/frame.png
  echo "installed toyfront rendered /tmp/frame.png"'
cp "$root/tmp/frame.png" "$here/build-pkg/installed-frame.png"
echo "package test passed: $deb; frame in build-pkg/installed-frame.png"
