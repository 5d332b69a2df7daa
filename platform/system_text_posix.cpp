// The system's charset on POSIX: the codeset of the locale the environment asks
// for (LC_ALL, LC_CTYPE, LANG), read once; iconv does the converting.

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "platform/runtime.h"
#include "platform/system_text.h"

namespace {

// The core's charset as iconv names it: Shift_JIS with the Windows extensions.
constexpr const char* kCoreCharset = "CP932";

// The charset of the names and command lines the doors carry: the client
// encoding in force, Shift_JIS unless another was chosen.
std::string content_charset = kCoreCharset;

// Unconverted: Shift_JIS itself, or a charset Shift_JIS cannot go to.
enum class CharsetKind { Unconverted, Ascii, Other };

struct Charset {
  std::string name;
  CharsetKind kind = CharsetKind::Other;
};

// "UTF-8", "utf8" and "UTF_8" are one name to iconv and to us.
std::string folded_name(const std::string& name) {
  std::string folded;
  for (char c : name)
    if (c != '-' && c != '_')
      folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

CharsetKind kind_of(const std::string& name) {
  const std::string folded = folded_name(name);
  for (const char* sjis : {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI", "IBM943"})
    if (folded == sjis) return CharsetKind::Unconverted;
  for (const char* ascii : {"ANSIX3.41968", "ASCII", "USASCII", "646"})
    if (folded == ascii) return CharsetKind::Ascii;
  return CharsetKind::Other;
}

bool has_japanese(const std::string& name) {
  const std::string folded = folded_name(name);
  for (const char* japanese : {"UTF8", "EUCJP", "EUCJPMS", "EUCJISX0213", "GB18030"})
    if (folded == japanese) return true;
  return false;
}

// The locale's codeset, leaving the program's own locale as it was: the
// console sets LC_CTYPE itself where it converts.
std::string locale_codeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset = "ANSI_X3.4-1968";
  if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

Charset detect_charset(const char* chosen) {
  Charset charset;
  charset.name = chosen != nullptr ? chosen : locale_codeset();
  charset.kind = kind_of(charset.name);
  // Of the locales' charsets only those with Japanese convert; any other would
  // turn the text into marks, so Shift_JIS passes as it always did. A charset
  // named on purpose is taken at its word.
  if (chosen == nullptr && charset.kind == CharsetKind::Other && !has_japanese(charset.name))
    charset.kind = CharsetKind::Unconverted;
  // A charset iconv does not know cannot be converted to: Shift_JIS passes as it is.
  if (charset.kind == CharsetKind::Other) {
    iconv_t probe = iconv_open(charset.name.c_str(), kCoreCharset);
    if (probe == reinterpret_cast<iconv_t>(-1)) {
      charset.kind = CharsetKind::Unconverted;
    } else {
      iconv_close(probe);
    }
  }
  return charset;
}

// The locale is read once; the variable is read each time, so that a program
// (a test) that sets it later is heard.
const Charset& the_charset() {
  const char* chosen = std::getenv("KELM_SYSTEM_CHARSET");
  if (chosen != nullptr && *chosen != '\0') {
    static Charset overridden;
    if (overridden.name != chosen) overridden = detect_charset(chosen);
    return overridden;
  }
  static const Charset from_locale = detect_charset(nullptr);
  return from_locale;
}

// Bytes of the character at the start of text in the charset (UTF-8, or
// EUC-JP and the like), at least 1.
std::size_t character_bytes(std::string_view text, const char* charset) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (folded_name(charset) == "UTF8") {
    if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  } else if (lead == 0x8F) {
    length = 3;
  } else if (lead >= 0x80) {
    length = 2;
  }
  return std::min(length, text.size());
}

struct Conversion {
  std::string text;
  bool complete = true;
  std::size_t failed_at = 0;  // where the input stopped converting
};

// Converts text; stops at a byte sequence the source cannot read or the target
// cannot write, or, when lenient, passes such a byte on as `mark` (or itself
// when mark is 0) and goes on.
std::optional<Conversion> convert(std::string_view text, const char* to, const char* from,
                                  bool lenient, char mark = 0) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  Conversion result;
  std::string input(text);
  char* in = input.data();
  std::size_t in_left = input.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    result.text.append(buffer, static_cast<std::size_t>(out - buffer));
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (!lenient) {
      result.complete = false;
      break;
    }
    // A mark stands for the whole character, raw bytes pass one by one.
    const std::size_t skipped =
        mark != 0 ? character_bytes(std::string_view(in, in_left), from) : 1;
    result.text.push_back(mark != 0 ? mark : *in);
    in += skipped;
    in_left -= skipped;
  }
  // Output a stateful target still holds (none of ours has any, but iconv may).
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(converter, nullptr, nullptr, &out, &out_left);
  result.text.append(buffer, static_cast<std::size_t>(out - buffer));
  iconv_close(converter);
  result.failed_at = input.size() - in_left;
  return result;
}

std::optional<std::string> strictly(std::string_view text, const char* to, const char* from) {
  std::optional<Conversion> converted = convert(text, to, from, false);
  if (!converted || !converted->complete) return std::nullopt;
  return converted->text;
}

}  // namespace

void system_text_set_content_charset(const char* charset) {
  content_charset = charset != nullptr && *charset != '\0' ? charset : kCoreCharset;
}

std::string sjis_from_content(std::string_view content) {
  if (content_charset == kCoreCharset) return std::string(content);
  std::optional<Conversion> converted =
      convert(content, kCoreCharset, content_charset.c_str(), true, '?');
  return converted ? converted->text : std::string(content);
}

std::string content_from_sjis(std::string_view sjis) {
  if (content_charset == kCoreCharset) return std::string(sjis);
  std::optional<Conversion> converted =
      convert(sjis, content_charset.c_str(), kCoreCharset, true, '?');
  return converted ? converted->text : std::string(sjis);
}

bool system_text_converts() {
  return the_charset().kind != CharsetKind::Unconverted && !system_charset_is_ascii();
}

const std::string& system_charset() {
  static const std::string core = kCoreCharset;
  return system_text_converts() ? the_charset().name : core;
}

bool system_charset_is_ascii() { return the_charset().kind == CharsetKind::Ascii; }

std::optional<std::string> system_text_from_sjis(std::string_view text) {
  if (!system_text_converts()) return std::string(text);
  return strictly(text, system_charset().c_str(), content_charset.c_str());
}

std::optional<std::string> sjis_from_system_text(std::string_view text) {
  if (!system_text_converts()) return std::string(text);
  return strictly(text, content_charset.c_str(), system_charset().c_str());
}

std::string system_text_or_bytes(std::string_view sjis) {
  if (!system_text_converts()) return std::string(sjis);
  std::optional<Conversion> converted =
      convert(sjis, system_charset().c_str(), content_charset.c_str(), true);
  return converted ? converted->text : std::string(sjis);
}

std::string sjis_or_marks(std::string_view system_text) {
  if (!system_text_converts()) return std::string(system_text);
  std::optional<Conversion> converted =
      convert(system_text, content_charset.c_str(), system_charset().c_str(), true, '?');
  return converted ? converted->text : std::string(system_text);
}

std::optional<std::string> sjis_in_charset(std::string_view sjis, const char* charset) {
  return strictly(sjis, charset, kCoreCharset);
}

std::optional<std::string> sjis_from_charset(std::string_view text, const char* charset) {
  return strictly(text, kCoreCharset, charset);
}

std::optional<std::string> text_in_charset(std::string_view text, const char* to,
                                           const char* from) {
  return strictly(text, to, from);
}

std::string sjis_from_charset_or_marks(std::string_view text, const char* charset) {
  std::optional<Conversion> converted = convert(text, kCoreCharset, charset, true, '?');
  if (converted) return converted->text;
  // A charset iconv does not know: only its ASCII is sure.
  std::string ascii(text);
  for (char& byte : ascii)
    if (static_cast<unsigned char>(byte) >= 0x80) byte = '?';
  return ascii;
}

std::string first_character_without_sjis(std::string_view system_text) {
  if (!system_text_converts()) return "";
  std::optional<Conversion> converted =
      convert(system_text, content_charset.c_str(), system_charset().c_str(), false);
  if (!converted || converted->complete) return "";
  const std::string_view rest = system_text.substr(converted->failed_at);
  return std::string(rest.substr(0, character_bytes(rest, system_charset().c_str())));
}

FILE* file_open(std::string_view sjis_name, const char* mode) {
  return std::fopen(system_text_or_bytes(sjis_name).c_str(), mode);
}

FILE* file_open_to_read(std::string_view sjis_name) {
  FILE* stream = file_open(sjis_name, "r");
  if (stream != nullptr && stream_is_directory(stream)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}
