/*
 * Splits text into whole characters for a given client encoding. Bytes below 0x80 are settled at
 * once, Shift_JIS goes to the inline rule of the header, and other encodings ask libpq for a
 * length that is then cut at the available bytes or a NUL. boundary_cut walks text with these
 * lengths.
 */
#include "terminal/text/shift_jis.h"

#include <libpq-fe.h>

#include <algorithm>

int shift_jis_encoding() {
  // Looked up once, since character_length asks for every byte of 0x80 or above.
  static const int encoding = pg_char_to_encoding("SJIS");
  return encoding;
}

std::size_t character_length(const char* text, std::size_t available, int encoding) {
  if (available == 0) return 0;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return 1;
  if (encoding == shift_jis_encoding()) return shift_jis_character_length(text, available);
  const int length = PQmblen(text, encoding);
  if (length <= 1 || available < 2) return 1;
  const std::size_t limit = std::min<std::size_t>(length, available);
  std::size_t whole = 1;
  while (whole < limit && text[whole] != '\0') ++whole;
  return whole;
}

std::size_t character_length(const char* text, int encoding) {
  if (text[0] == '\0') return 1;
  // Four is only an upper bound: the scans stop at a NUL, so the terminator is not passed.
  return character_length(text, text[1] == '\0' ? 1 : 4, encoding);
}

std::size_t boundary_cut(const char* text, std::size_t size, std::size_t limit, int encoding) {
  if (size <= limit) return size;
  std::size_t at = 0;
  while (at < limit) {
    const std::size_t length = character_length(text + at, size - at, encoding);
    // With two-byte characters and a limit of 5, the cut falls at 4.
    if (at + length > limit) break;
    at += length;
  }
  return at;
}
