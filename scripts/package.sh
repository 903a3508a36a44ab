#!/usr/bin/env bash
# Builds the Debian package of the tool into build/: the installed tree (program folder in /usr/lib/labelutility,
# launchers in /usr/bin, menu entry and icons in /usr/share), with dependencies found by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
cpack -G DEB
for deb in labelutility_*.deb; do
  echo "Built build/$deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends
done
