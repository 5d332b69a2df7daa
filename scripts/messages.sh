# The language of the kit's scripts, sourced by each of them. A script defines
# message_text KEY, which sets en and ja to the message's printf format in
# English and Japanese, and $message_prefix, the name its lines begin with; say and show
# pick the language once, here, for every script.
#
# Japanese when the locale's language for messages is (the first of LC_ALL,
# LC_MESSAGES and LANG that is set begins with "ja"), English otherwise. The
# texts are UTF-8; a locale of another charset (ja_JP.eucJP, ja_JP.SJIS) gets
# them converted to it.

kelm_messages_locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
case $kelm_messages_locale in
  ja*) kelm_messages_language=ja ;;
  *) kelm_messages_language=en ;;
esac
# The charset the locale's name gives (ja_JP.eucJP), else the one locale(1)
# reports; the name decides, as a locale the machine lacks reports ASCII.
kelm_messages_charset=${kelm_messages_locale#*.}
kelm_messages_charset=${kelm_messages_charset%%@*}
if [ "$kelm_messages_charset" = "$kelm_messages_locale" ] || [ -z "$kelm_messages_charset" ]; then
  kelm_messages_charset=$(locale charmap 2>/dev/null || echo UTF-8)
fi
case $kelm_messages_charset in
  [uU][tT][fF]-8 | [uU][tT][fF]8) kelm_messages_charset=UTF-8 ;;
esac

# The text of message $1 in the chosen language, formatted with the rest.
message() {
  local en='' ja='' key=$1
  shift
  message_text "$key"
  local format=$en
  [ "$kelm_messages_language" = ja ] && [ -n "$ja" ] && format=$ja
  # shellcheck disable=SC2059 # the format is the message table's own
  printf -- "$format" "$@"
}

# Text in the locale's charset: UTF-8 as it is, another charset through iconv.
in_locale_charset() {
  if [ "$kelm_messages_language" = ja ] && [ "$kelm_messages_charset" != UTF-8 ] &&
     command -v iconv >/dev/null 2>&1; then
    iconv -f UTF-8 -t "$kelm_messages_charset" 2>/dev/null || true
  else
    cat
  fi
}

# One line on standard error: "$me: " and message $1 formatted with the rest.
say() { { printf '%s: ' "$message_prefix"; message "$@"; echo; } | in_locale_charset >&2; }

# Message $1 formatted with the rest on standard output, as it is (help texts).
show() { { message "$@"; echo; } | in_locale_charset; }
