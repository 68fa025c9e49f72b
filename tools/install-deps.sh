#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root with apt-get; otherwise names them and stops.
set -e
need=""
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
for p in g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev nlohmann-json3-dev tmux strace dpkg-dev python3-dbfread; do
  have "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing:$need"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq $need
else
  echo "These Debian packages are missing:$need" >&2
  echo "Install them with: sudo apt-get install$need" >&2
  exit 1
fi
