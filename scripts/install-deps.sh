#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages of one set that are missing.
#   install-deps.sh build     building kelmj and running it on the kit's own
#                             server (what scripts/kelmj-local.sh needs)
#   install-deps.sh package   the whole kit without its tests: build, brannock,
#                             and what "cpack -G DEB" uses
#   install-deps.sh test      everything the tests add as well (the default;
#                             scripts/test.sh and CI)
# Nothing missing: nothing is run, sudo neither. Something missing: as root
# apt-get runs directly, otherwise through sudo; without sudo the packages are
# named with the command that installs them, and the exit code is 1.
#   KELM_APT_WAIT   seconds to wait for another apt or dpkg to finish (default 300)
set -euo pipefail
me=install-deps.sh
set_name=${1:-test}

# kelmj and its local server: compilers, CMake, the literal converter (python3),
# libpq, line editing, and the server's programs (initdb, pg_ctl).
build_packages=(
  build-essential cmake pkg-config python3
  libpq-dev libreadline-dev
  postgresql
)
# brannock: its toolkit, and the fonts its dialog shows at run time, with
# Japanese glyphs for its texts and message boxes.
manager_packages=(
  libwxgtk3.2-dev
  fonts-dejavu-core fonts-ipafont-gothic
)
# The Debian packages: cpack's file and dpkg-shlibdeps.
package_packages=(
  file dpkg-dev
)
# What only the tests use: GoogleTest, Japanese sample text (skkdic), a virtual
# display for the dialog, the package and install checks, and the sanitizer and
# fuzz build (clang, its sanitizer and libFuzzer runtimes, llvm-symbolizer).
test_packages=(
  git
  googletest libgtest-dev
  skkdic
  # localedef and the ja_JP locale source: the tests make Shift_JIS and EUC-JP locales.
  locales
  # The TLS tests make a self-signed certificate for their own server.
  openssl
  # ss: brannock's server is shown to listen on loopback only.
  iproute2
  xvfb xauth xdotool
  lintian man-db bash-completion desktop-file-utils
  clang libclang-rt-14-dev llvm
  # The layout check (scripts/check-format.sh).
  clang-format
)

case $set_name in
  build) packages=("${build_packages[@]}") ;;
  package) packages=("${build_packages[@]}" "${manager_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${manager_packages[@]}" "${package_packages[@]}"
                  "${test_packages[@]}") ;;
  -h | --help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "$me: unknown set '$set_name' (build, package or test)" >&2; exit 2 ;;
esac

# Packages not fully installed, and among them those another run left unfinished.
missing=()
unfinished=0
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case $status in
    *" installed") ;;
    *half-configured* | *unpacked* | *half-installed* | *triggers-*) missing+=("$p"); unfinished=1 ;;
    *) missing+=("$p") ;;
  esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "$me: these packages are missing: ${missing[*]}"
      echo "$me: sudo is not installed; as root, run:"
      [ "$unfinished" = 0 ] || echo "    dpkg --configure -a"
      echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      echo "$me: then run this command again."
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi

# Runs a command as root, waiting (bounded) while another apt or dpkg holds its lock.
wait_seconds=${KELM_APT_WAIT:-300}
as_root_waiting() {
  local deadline=$((SECONDS + wait_seconds)) log
  log=$(mktemp)
  while true; do
    local status=0
    # sudo clears the environment; env puts the setting back behind it.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" = 0 ]; then
      rm -f "$log"
      return 0
    fi
    if ! grep -q 'Could not get lock\|Unable to acquire the dpkg frontend lock\|is locked by another' "$log" ||
       [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$log"
      return 1
    fi
    echo "$me: another apt or dpkg is running; waiting for it (at most ${wait_seconds}s)" >&2
    sleep 5
  done
}

echo "$me: installing: ${missing[*]}" >&2
if [ "$unfinished" = 1 ]; then
  echo "$me: finishing what an earlier package run left unconfigured" >&2
  as_root_waiting dpkg --configure -a
fi
apt_options=(-o DPkg::Lock::Timeout=10 -qq)
as_root_waiting apt-get "${apt_options[@]}" update
as_root_waiting apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"
