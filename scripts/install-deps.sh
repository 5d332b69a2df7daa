#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages of one set that are missing.
#   install-deps.sh build     building kelmj and running it on the kit's own
#                             server (what scripts/kelmj-local.sh needs)
#   install-deps.sh package   the whole kit without its tests: build, brannock,
#                             and what "cpack -G DEB" uses
#   install-deps.sh test      everything the tests add as well (the default;
#                             scripts/test.sh and CI)
# Nothing missing: nothing is run, sudo neither. Something missing: as root
# apt-get runs directly, otherwise through sudo; without sudo, or when sudo
# refuses the account, the packages are named with the command that installs
# them, and the exit code is 1.
#   KELM_APT_WAIT   seconds to wait for another apt or dpkg to finish (default 300)
# Its messages are Japanese when the locale's language is (LC_ALL, LC_MESSAGES
# or LANG beginning with "ja"), English otherwise.
set -euo pipefail
me=install-deps.sh
message_prefix=$me
set_name=${1:-test}
. "$(dirname "$0")/messages.sh"

# The messages, each in English and Japanese; printf formats.
message_text() {
  case $1 in
    usage) en='%s installs the missing Debian packages of one set with apt-get.

  %s build     what building kelmj and its local server need
  %s package   the whole kit without its tests (brannock, the Debian packages)
  %s test      everything the tests add as well (the default)

Nothing missing: nothing is run. As root apt-get runs directly, otherwise
through sudo; without a usable sudo the packages and the apt-get line for the
administrator are printed and the exit code is 1.
  KELM_APT_WAIT   seconds to wait for another apt or dpkg (default 300)'
           ja='%s は、指定の組に足りない Debian パッケージを apt-get で入れます。

  %s build     kelmj と手元のサーバの構築に要るもの
  %s package   テストを除くキット全体 (brannock、Debian パッケージ)
  %s test      テストに要るものまですべて (既定)

足りないものがなければ何も実行しません。root なら apt-get を直接、それ以外は
sudo 経由で実行します。使える sudo がなければ、パッケージと管理者に渡す
apt-get の行を表示して終了コード 1 で終わります。
  KELM_APT_WAIT   ほかの apt や dpkg の終了を待つ秒数 (既定 300)' ;;
    unknown_set) en="unknown set '%s' (build, package or test)"
                 ja="'%s' という組はありません (build、package、test のいずれか)" ;;
    missing) en='these packages are missing: %s'
             ja='次のパッケージがありません: %s' ;;
    no_sudo) en='sudo is not installed; as root, run:'
             ja='sudo がありません。root で次を実行してください:' ;;
    sudo_refused) en='sudo refuses this account; as root (or ask an administrator), run:'
                  ja='sudo がこのアカウントを受け付けません。root で (または管理者に頼んで) 次を実行してください:' ;;
    run_again) en='then run this command again.'
               ja='そのあと、このコマンドをもう一度実行してください。' ;;
    waiting) en='another apt or dpkg is running; waiting for it (at most %ss)'
             ja='ほかの apt か dpkg が実行中です。終わるのを待ちます (最長 %s 秒)' ;;
    installing) en='installing: %s'
                ja='インストールします: %s' ;;
    finishing) en='finishing what an earlier package run left unconfigured'
               ja='以前のパッケージ操作で設定が終わっていないものを仕上げます' ;;
  esac
}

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
  -h | --help) show usage "$me" "$me" "$me" "$me"; exit 0 ;;
  *) say unknown_set "$set_name"; exit 2 ;;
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

# The packages and the one line that installs them, for whoever may run it as
# root; the run ends with 1. $1: why this account cannot.
hand_over() {
  {
    say missing "${missing[*]}"
    say "$1"
    [ "$unfinished" = 0 ] || echo "    dpkg --configure -a"
    echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    say run_again
  } >&2
  exit 1
}

as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || hand_over no_sudo
  # sudo that asks no password, or one whose question the account can answer;
  # an account sudo refuses gets the line for the administrator.
  if ! sudo -n true 2>/dev/null && ! sudo -v; then
    hand_over sudo_refused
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
    say waiting "$wait_seconds"
    sleep 5
  done
}

say installing "${missing[*]}"
if [ "$unfinished" = 1 ]; then
  say finishing
  as_root_waiting dpkg --configure -a
fi
apt_options=(-o DPkg::Lock::Timeout=10 -qq)
as_root_waiting apt-get "${apt_options[@]}" update
as_root_waiting apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"
