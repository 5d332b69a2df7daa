// The conversion of names between Shift_JIS and the server's encoding, with iconv.

#include "platform/wire_text.h"

#include <iconv.h>

#include <cstring>

namespace {

// The server's names of the encodings iconv spells otherwise; null for SQL_ASCII,
// whose bytes are taken as they are.
const char* iconv_name(const char* server_encoding) {
  struct Spelling {
    const char* server;
    const char* iconv;
  };
  static constexpr Spelling kSpellings[] = {
      {"UTF8", "UTF-8"},          {"EUC_JP", "EUC-JP"},     {"EUC_JIS_2004", "EUC-JISX0213"},
      {"EUC_CN", "EUC-CN"},       {"EUC_KR", "EUC-KR"},     {"EUC_TW", "EUC-TW"},
      {"LATIN1", "ISO-8859-1"},   {"LATIN2", "ISO-8859-2"}, {"LATIN9", "ISO-8859-15"},
      {"WIN1252", "CP1252"},      {"KOI8R", "KOI8-R"},      {"ISO_8859_5", "ISO-8859-5"},
      {"SQL_ASCII", nullptr},
  };
  if (server_encoding == nullptr) return "UTF-8";
  for (const Spelling& spelling : kSpellings)
    if (std::strcmp(spelling.server, server_encoding) == 0) return spelling.iconv;
  return server_encoding;
}

std::string converted(std::string_view text, const char* to, const char* from) {
  if (to == nullptr || from == nullptr || text.empty()) return std::string(text);
  iconv_t conversion = iconv_open(to, from);
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string result(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out = result.data();
  std::size_t out_left = result.size();
  const std::size_t done = iconv(conversion, &in, &in_left, &out, &out_left);
  iconv_close(conversion);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::string(text);
  result.resize(result.size() - out_left);
  return result;
}

}  // namespace

std::string wire_text_from_sjis(std::string_view text, const char* server_encoding) {
  return converted(text, iconv_name(server_encoding), "CP932");
}

std::string sjis_from_wire_text(std::string_view text, const char* server_encoding) {
  return converted(text, "CP932", iconv_name(server_encoding));
}
