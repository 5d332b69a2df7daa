// The conversion of names between Shift_JIS and the server's encoding.

#include <cstring>

#include "platform/system_text.h"
#include "platform/wire_text.h"

namespace {

// The server's names of the encodings iconv spells otherwise; null for SQL_ASCII,
// whose bytes are taken as they are.
const char* iconv_name(const char* server_encoding) {
  struct Spelling {
    const char* server;
    const char* iconv;
  };
  // Maps the server's spelling to iconv's; the lookup compares exact bytes, so "utf8" finds no
  // row.
  static constexpr Spelling kSpellings[] = {
      {"UTF8", "UTF-8"},
      {"EUC_JP", "EUC-JP"},
      {"EUC_JIS_2004", "EUC-JISX0213"},
      {"EUC_CN", "EUC-CN"},
      {"EUC_KR", "EUC-KR"},
      {"EUC_TW", "EUC-TW"},
      {"LATIN1", "ISO-8859-1"},
      {"LATIN2", "ISO-8859-2"},
      {"LATIN9", "ISO-8859-15"},
      {"WIN1252", "CP1252"},
      {"KOI8R", "KOI8-R"},
      {"ISO_8859_5", "ISO-8859-5"},
      {"SJIS", "CP932"},
      {"SHIFT_JIS_2004", "SHIFT_JISX0213"},
      {"SQL_ASCII", nullptr},
  };
  // Tested before the loop, since strcmp must not be given a null pointer.
  if (server_encoding == nullptr) return "UTF-8";
  for (const Spelling& spelling : kSpellings)
    if (std::strcmp(spelling.server, server_encoding) == 0) return spelling.iconv;
  // A name without a row is handed on as it stands; where no conversion comes of it, the name
  // functions below return the bytes unchanged.
  return server_encoding;
}

}  // namespace

const char* charset_of_server_encoding(const char* server_encoding) {
  return iconv_name(server_encoding);
}

std::string wire_text_from_sjis(std::string_view text, const char* server_encoding) {
  const char* charset = iconv_name(server_encoding);
  if (charset == nullptr) return std::string(text);
  // An empty result, as for a character without a form in the charset, yields the original bytes
  // instead of a partial name.
  return sjis_in_charset(text, charset).value_or(std::string(text));
}

std::string sjis_from_wire_text(std::string_view text, const char* server_encoding) {
  const char* charset = iconv_name(server_encoding);
  if (charset == nullptr) return std::string(text);
  return sjis_from_charset(text, charset).value_or(std::string(text));
}

std::string wire_text_from_client(std::string_view text, const char* client_encoding,
                                  const char* server_encoding) {
  const char* from = iconv_name(client_encoding);
  const char* to = iconv_name(server_encoding);
  // Compared after the mapping, so a null client encoding and a server's "UTF8" both read "UTF-8"
  // and the text passes without a conversion.
  if (from == nullptr || to == nullptr || std::strcmp(from, to) == 0) return std::string(text);
  return text_in_charset(text, to, from).value_or(std::string(text));
}

std::string sjis_from_libpq_message(std::string_view text, const char* encoding) {
  const char* charset = iconv_name(encoding);
  // "SJIS" has become "CP932" by now, which is already the form wanted; null stands for SQL_ASCII.
  if (charset == nullptr || std::strcmp(charset, "CP932") == 0) return std::string(text);
  return sjis_from_charset_or_marks(text, charset);
}
