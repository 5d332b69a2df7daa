#pragma once
// The character rules every scanner, cut and printer of the terminal uses, so
// that the second byte of a double-byte character (0x5C, a quote, a semicolon)
// is never taken for a character of its own.

#include <cstddef>

// The id of the Shift_JIS client encoding, as libpq numbers encodings.
int shift_jis_encoding();

// Whether a Shift_JIS byte may lead a pair: single bytes and half-width
// katakana stand alone, any other high byte leads one when a valid trail byte
// follows it. A byte that may not lead ends a character wherever it stands.
inline bool shift_jis_may_lead(unsigned char byte) {
  return byte >= 0x80 && !(byte >= 0xA1 && byte <= 0xDF);
}

// The Shift_JIS rule itself, inline for the scanners' inner loops.
// `available` is at least 1.
inline std::size_t shift_jis_character_length(const char* text, std::size_t available) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (!shift_jis_may_lead(first) || available < 2) return 1;
  const auto trail = static_cast<unsigned char>(text[1]);
  return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC) ? 2 : 1;
}

// Bytes of the character at `text`, never past `available` and never over a NUL:
// single bytes need no table; in Shift_JIS a lead byte counts two only with a
// valid trail byte after it, otherwise it stands alone. 0 when nothing is available.
std::size_t character_length(const char* text, std::size_t available, int encoding);
// The same for NUL-terminated text.
std::size_t character_length(const char* text, int encoding);

// The longest prefix of the `size` bytes at `text` that is at most `limit`
// bytes and ends on a character boundary.
std::size_t boundary_cut(const char* text, std::size_t size, std::size_t limit, int encoding);
