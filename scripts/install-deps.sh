#!/usr/bin/env bash
# Installs, with apt-get, whatever the kit needs to build and test and is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libpq-dev postgresql
  libreadline-dev
  googletest libgtest-dev
  python3
  skkdic
  # localedef and the ja_JP locale source: the tests make Shift_JIS and EUC-JP locales.
  locales
  libwxgtk3.2-dev xvfb xauth xdotool fonts-dejavu-core
  # Japanese glyphs for brannock's dialog and message boxes.
  fonts-ipafont-gothic
  file dpkg-dev lintian man-db bash-completion desktop-file-utils
  # The TLS tests make a self-signed certificate for their own server.
  openssl
  # The sanitizer and fuzz build: clang, its sanitizer and libFuzzer runtimes,
  # and llvm-symbolizer for readable reports.
  clang libclang-rt-14-dev llvm
  # The layout check (scripts/check-format.sh).
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
