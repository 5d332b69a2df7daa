#pragma once
// The columns a text takes on the terminal, measured in the client encoding
// its bytes are in: the aligned format pads, centres and draws its borders
// by them, and the pager's measure of what fits counts them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whether the text is ASCII from end to end, as most values (numbers, names,
// dates) are: then it takes a column a byte in every client encoding. 16
// bytes at a time, the last few by overlapping words; inline in the
// printers, which ask it of every cell.
inline bool text_is_ascii(const char* text, std::size_t length) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t at = 0;
#if defined(__SSE2__)
  for (; at + 16 <= length; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    if (_mm_movemask_epi8(block) != 0) return false;
  }
#endif
  if (length - at >= 8) {  // the first and last 8 of what is left
    std::uint64_t first;
    std::uint64_t last;
    std::memcpy(&first, text + at, sizeof first);
    std::memcpy(&last, text + length - 8, sizeof last);
    return ((first | last) & kHighBits) == 0;
  }
  if (length >= 8) {  // fewer than 8 left after 16s: the last 8, some seen already
    std::uint64_t last;
    std::memcpy(&last, text + length - 8, sizeof last);
    return (last & kHighBits) == 0;
  }
  if (length >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, text, sizeof first);
    std::memcpy(&last, text + length - 4, sizeof last);
    return ((first | last) & static_cast<std::uint32_t>(kHighBits)) == 0;
  }
  for (; at < length; ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  }
  return true;
}

// The bytes and columns of one character; `partial` when the text ended
// inside it (its bytes and columns are then those of a single byte).
struct CharacterColumns {
  std::size_t bytes;
  std::size_t columns;
  bool partial;
};

class DisplayWidth {
 public:
  explicit DisplayWidth(int encoding);

  // Whether a text takes as many columns as it has bytes: Shift_JIS (a
  // double-byte character two columns, a half-width katakana one), SQL_ASCII
  // and the single-byte and double-byte encodings.
  bool counts_bytes() const { return rule_ == Rule::Bytes; }
  // The columns of the `length` bytes at `text`; a control character (a
  // line break, a tab) counts one, as a byte that begins no whole character does.
  std::size_t of(const char* text, std::size_t length) const {
    if (rule_ == Rule::Bytes || text_is_ascii(text, length)) return length;
    return measured(text, length);
  }
  // The character at `text`, never past `available` (at least 1).
  CharacterColumns character(const char* text, std::size_t available) const;

 private:
  // UTF-8 is decoded and its code point looked up; in EUC-JP a half-width
  // katakana (SS2, two bytes) takes one column; in those and the other
  // encodings whose characters may be longer than their columns, any other
  // character of several bytes takes two.
  enum class Rule { Bytes, Utf8, Multibyte, EucJp };

  std::size_t measured(const char* text, std::size_t length) const;
  // Character after character, for the rules other than UTF-8's; out of
  // line, so that measuring UTF-8 saves no registers for it.
  [[gnu::noinline]] std::size_t by_characters(const char* text, std::size_t length) const;

  Rule rule_;
  int encoding_;
};

// The measure of DisplayWidth where it counts bytes, for code made for
// either measure: the byte count is the length the caller holds already.
struct ByteWidth {
  std::size_t of(const char* /*text*/, std::size_t length) const { return length; }
};

// The columns of a text that arrives in pieces (the printer's blocks), a
// character possibly split between two of them.
class PieceColumns {
 public:
  explicit PieceColumns(const DisplayWidth& width) : width_(width) {}

  // The columns of the piece with what an earlier piece left unfinished.
  // A character the piece ends inside of is counted with the next piece;
  // with `line_ends` (a line break follows) it is counted now, by its bytes.
  std::size_t add(const char* piece, std::size_t length, bool line_ends);

 private:
  // A character is at most 4 bytes: 3 of them may wait for the next piece.
  std::size_t finish_held(const char* piece, std::size_t length, std::size_t& used);

  const DisplayWidth& width_;
  char held_[4] = {};
  std::size_t held_length_ = 0;
};

// The columns of a Unicode code point: 2 for East Asian Wide and Fullwidth,
// 0 for combining marks and format characters, else 1.
std::size_t code_point_columns(char32_t code_point);
