#include "terminal/output/display_width.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "terminal/output/unicode_width_ranges.h"
#include "terminal/text/shift_jis.h"

namespace {

bool is_encoding(int encoding, const char* name) { return encoding == pg_char_to_encoding(name); }

// The encodings in which a character may take fewer columns than bytes; in
// every other one a character of n bytes takes n columns.
bool encoding_is_utf8(int encoding) {
  static const int utf8 = pg_char_to_encoding("UTF8");
  return encoding == utf8;
}

bool encoding_is_euc_jp(int encoding) {
  return is_encoding(encoding, "EUC_JP") || is_encoding(encoding, "EUC_JIS_2004");
}

bool encoding_has_long_characters(int encoding) {
  return is_encoding(encoding, "EUC_TW") || is_encoding(encoding, "GB18030") ||
         is_encoding(encoding, "MULE_INTERNAL");
}

// The columns of every code point of the Basic Multilingual Plane, two bits
// each, made from the ranges when the program is built: a table's rows are
// measured one character after another, and most of them lie here.
constexpr char32_t kPlaneSize = 0x10000;
using PlaneColumns = std::array<std::uint8_t, kPlaneSize / 4>;

constexpr PlaneColumns plane_columns() {
  PlaneColumns packed{};
  for (char32_t point = 0; point < kPlaneSize; ++point) packed[point / 4] |= 1u << (point % 4 * 2);
  for (const UnicodeWidthRange& range : kUnicodeWidthRanges) {
    for (char32_t point = range.first; point <= range.last && point < kPlaneSize; ++point) {
      const unsigned shift = point % 4 * 2;
      packed[point / 4] = static_cast<std::uint8_t>((packed[point / 4] & ~(3u << shift)) |
                                                    static_cast<unsigned>(range.columns) << shift);
    }
  }
  return packed;
}

constexpr PlaneColumns kPlaneColumns = plane_columns();

std::size_t plane_code_point_columns(char32_t code_point) {
  return kPlaneColumns[code_point / 4] >> (code_point % 4 * 2) & 3u;
}

constexpr CharacterColumns kSingleByte{1, 1, false};
constexpr CharacterColumns kPartial{1, 1, true};

// Inline in the measuring loop, which meets it for every character of a text.
[[gnu::always_inline]] inline CharacterColumns utf8_character(const char* text,
                                                              std::size_t available) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // Three bytes, as kana and kanji are: decoded without the loop.
  if (lead >= 0xE0 && lead <= 0xEF && available >= 3) {
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    if ((second & 0xC0u) != 0x80u || (third & 0xC0u) != 0x80u) return kSingleByte;
    const char32_t code_point = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
    return {3, plane_code_point_columns(code_point), false};
  }
  std::size_t length = 0;
  char32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
  } else {
    return kSingleByte;  // ASCII, a continuation byte or no UTF-8 lead at all
  }
  for (std::size_t at = 1; at < length; ++at) {
    if (at >= available) return kPartial;
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte & 0xC0u) != 0x80u) return kSingleByte;
    code_point = code_point << 6 | (byte & 0x3Fu);
  }
  return {length,
          code_point < kPlaneSize ? plane_code_point_columns(code_point)
                                  : code_point_columns(code_point),
          false};
}

#if defined(__SSE2__)
// What a window of 16 bytes holds between its bytes `first` and `end`: the
// bytes up to the first that is neither ASCII nor part of a whole character
// of three bytes (as kana and kanji are), and their columns.
struct WindowColumns {
  unsigned bytes;
  std::size_t columns;
};

// Every code point whose lead byte is E4-E9, EB or EC (U+4000-U+9FFF,
// U+B000-U+CFFF: kanji and hangul) takes two columns.
constexpr bool kanji_leads_are_wide() {
  for (char32_t point = 0x4000; point < 0xD000; ++point) {
    if (point >= 0xA000 && point < 0xB000) continue;
    if ((kPlaneColumns[point / 4] >> (point % 4 * 2) & 3u) != 2) return false;
  }
  return true;
}
static_assert(kanji_leads_are_wide());

constexpr std::size_t plane_columns_of(char32_t point) {
  return kPlaneColumns[point / 4] >> (point % 4 * 2) & 3u;
}

// Kana (U+3041-U+30FF but for U+3097-U+309A) take two columns, half-width
// katakana and hangul (U+FF61-U+FFBF) one.
constexpr bool kana_widths_hold() {
  for (char32_t point = 0x3041; point <= 0x30FF; ++point) {
    if (point >= 0x3097 && point <= 0x309A) continue;
    if (plane_columns_of(point) != 2) return false;
  }
  for (char32_t point = 0xFF61; point <= 0xFFBF; ++point) {
    if (plane_columns_of(point) != 1) return false;
  }
  return true;
}
static_assert(kana_widths_hold());

// The bits set among the 16 of a window's mask.
constexpr std::array<std::uint8_t, 256> kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned value = 0; value < 256; ++value)
    counts[value] = static_cast<std::uint8_t>(value == 0 ? 0 : (value & 1) + counts[value >> 1]);
  return counts;
}();

inline unsigned bit_count(unsigned mask) { return kBitCounts[mask & 0xFF] + kBitCounts[mask >> 8]; }

inline unsigned byte_mask(__m128i hits) { return static_cast<unsigned>(_mm_movemask_epi8(hits)); }

[[gnu::always_inline]] inline WindowColumns window_columns(const unsigned char* window,
                                                           unsigned first, unsigned end) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
  const unsigned valid = ((1u << end) - 1) & ~((1u << first) - 1);
  const unsigned high = byte_mask(block) & valid;
  // Leads of three bytes (1110xxxx) and the bytes that continue a character (10xxxxxx).
  const unsigned leads = byte_mask(_mm_cmpeq_epi8(_mm_and_si128(block, _mm_set1_epi8('\xF0')),
                                                  _mm_set1_epi8('\xE0'))) &
                         valid;
  const unsigned follows = byte_mask(_mm_cmpeq_epi8(_mm_and_si128(block, _mm_set1_epi8('\xC0')),
                                                    _mm_set1_epi8('\x80'))) &
                           valid;
  const unsigned whole = leads & follows >> 1 & follows >> 2;
  const unsigned other = high & ~(whole | whole << 1 | whole << 2);
  const unsigned stop = other != 0 ? static_cast<unsigned>(__builtin_ctz(other)) : end;
  const unsigned characters_here = whole & ((1u << stop) - 1);
  // What the lead byte and the two after it tell of the widths of most of
  // Japanese text (static_asserts above): kanji (and hangul) and kana take
  // one column less than their bytes, half-width katakana two less; any
  // other character is looked up.
  const __m128i second = _mm_srli_si128(block, 1);
  const __m128i third = _mm_srli_si128(block, 2);
  const auto equals = [](__m128i bytes, char value) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(value));
  };
  const auto within = [](__m128i bytes, char low, char count) {  // low to low + count
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(count)), offset);
  };
  const __m128i kana = _mm_and_si128(
      equals(block, '\xE3'),
      _mm_or_si128(_mm_or_si128(_mm_andnot_si128(equals(third, '\x80'), equals(second, '\x81')),
                                equals(second, '\x83')),
                   _mm_andnot_si128(within(third, '\x97', 3), equals(second, '\x82'))));
  const __m128i wide_leads =
      _mm_or_si128(_mm_or_si128(within(block, '\xE4', 5), within(block, '\xEB', 1)), kana);
  const __m128i half_width =
      _mm_and_si128(equals(block, '\xEF'),
                    _mm_or_si128(_mm_and_si128(equals(second, '\xBD'), within(third, '\xA1', 0x1E)),
                                 equals(second, '\xBE')));
  const unsigned wide = byte_mask(wide_leads) & characters_here;
  const unsigned narrow = byte_mask(half_width) & characters_here;
  // A column a byte, less what each character takes fewer than its three bytes.
  std::size_t columns = stop - first - bit_count(wide) - 2 * bit_count(narrow);
  for (unsigned characters = characters_here & ~(wide | narrow); characters != 0;
       characters &= characters - 1) {
    const auto at = static_cast<unsigned>(__builtin_ctz(characters));
    const char32_t code_point =
        (window[at] & 0x0Fu) << 12 | (window[at + 1] & 0x3Fu) << 6 | (window[at + 2] & 0x3Fu);
    columns = columns + plane_code_point_columns(code_point) - 3;
  }
  return {stop - first, columns};
}

// The columns of UTF-8 text that is not all ASCII, in windows of 16 bytes;
// a character they do not take (of two or four bytes, invalid, or cut by the
// window) is decoded alone.
std::size_t utf8_mixed_columns(const char* text, std::size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t columns = 0;
  std::size_t at = 0;
  while (at < length) {
    WindowColumns found;
    std::size_t available;
    if (at + 16 <= length) {
      available = 16;
      found = window_columns(bytes + at, 0, 16);
    } else if (text_is_ascii(text + at, length - at)) {  // a tail of digits, say
      return columns + (length - at);
    } else if (length >= 16) {  // the last 16 bytes, those before `at` counted already
      const auto first = static_cast<unsigned>(at + 16 - length);
      available = 16 - first;
      found = window_columns(bytes + length - 16, first, 16);
    } else {  // a short text's rest, copied into a window of its own
      unsigned char window[16] = {};
      available = length - at;
      std::memcpy(window, text + at, available);
      found = window_columns(window, 0, static_cast<unsigned>(available));
    }
    columns += found.columns;
    at += found.bytes;
    if (found.bytes < available) {
      const CharacterColumns one = utf8_character(text + at, length - at);
      columns += one.columns;
      at += one.bytes;
    }
  }
  return columns;
}
#else
std::size_t utf8_mixed_columns(const char* text, std::size_t length) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < length;) {
    const CharacterColumns found = utf8_character(text + at, length - at);
    columns += found.columns;
    at += found.bytes;
  }
  return columns;
}
#endif

// The columns of UTF-8 text, which the printers measure every cell of a
// table by.
std::size_t utf8_columns(const char* text, std::size_t length) {
  return utf8_mixed_columns(text, length);
}

}  // namespace

std::size_t code_point_columns(char32_t code_point) {
  if (code_point < kPlaneSize) return plane_code_point_columns(code_point);
  const auto* end = std::end(kUnicodeWidthRanges);
  // The last range that begins at or before the code point.
  const auto* after = std::upper_bound(
      std::begin(kUnicodeWidthRanges), end, code_point,
      [](char32_t point, const UnicodeWidthRange& range) { return point < range.first; });
  const UnicodeWidthRange& range = *(after - 1);
  return code_point <= range.last ? range.columns : 1;
}

DisplayWidth::DisplayWidth(int encoding) : rule_(Rule::Bytes), encoding_(encoding) {
  if (encoding == shift_jis_encoding()) return;
  if (encoding_is_utf8(encoding)) {
    rule_ = Rule::Utf8;
  } else if (encoding_is_euc_jp(encoding)) {
    rule_ = Rule::EucJp;
  } else if (encoding_has_long_characters(encoding)) {
    rule_ = Rule::Multibyte;
  }
}

CharacterColumns DisplayWidth::character(const char* text, std::size_t available) const {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return kSingleByte;
  switch (rule_) {
    case Rule::Bytes: return kSingleByte;
    case Rule::Utf8: return utf8_character(text, available);
    case Rule::Multibyte:
    case Rule::EucJp: break;
  }
  // A high byte leads a character of two bytes or more here; GB18030 tells
  // its length by the second byte, which must not be read past the text.
  if (available < 2) return kPartial;
  const int wanted = PQmblen(text, encoding_);
  if (wanted > 1 && available < static_cast<std::size_t>(wanted)) return kPartial;
  const std::size_t bytes = character_length(text, available, encoding_);
  if (bytes < 2) return kSingleByte;
  const bool half_width = rule_ == Rule::EucJp && lead == 0x8E;  // SS2: a half-width katakana
  return {bytes, half_width ? 1u : 2u, false};
}

std::size_t DisplayWidth::measured(const char* text, std::size_t length) const {
  if (rule_ == Rule::Utf8) return utf8_columns(text, length);
  return by_characters(text, length);
}

std::size_t DisplayWidth::by_characters(const char* text, std::size_t length) const {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < length;) {
    const CharacterColumns found = character(text + at, length - at);
    columns += found.columns;
    at += found.bytes;
  }
  return columns;
}

std::size_t PieceColumns::add(const char* piece, std::size_t length, bool line_ends) {
  if (width_.counts_bytes()) return length;
  std::size_t columns = 0;
  std::size_t at = 0;
  if (held_length_ > 0) columns += finish_held(piece, length, at);
  while (held_length_ == 0 && at < length) {
    const CharacterColumns found = width_.character(piece + at, length - at);
    if (found.partial) {
      held_length_ = std::min(length - at, sizeof held_);
      std::memcpy(held_, piece + at, held_length_);
      break;
    }
    columns += found.columns;
    at += found.bytes;
  }
  if (line_ends) {
    columns += held_length_;
    held_length_ = 0;
  }
  return columns;
}

std::size_t PieceColumns::finish_held(const char* piece, std::size_t length, std::size_t& used) {
  // The held bytes and enough of the piece for any character begun among them.
  char joined[2 * sizeof held_];
  const std::size_t taken = std::min(length, sizeof joined - held_length_);
  std::memcpy(joined, held_, held_length_);
  std::memcpy(joined + held_length_, piece, taken);
  const std::size_t size = held_length_ + taken;
  std::size_t columns = 0;
  std::size_t at = 0;
  while (at < held_length_) {
    const CharacterColumns found = width_.character(joined + at, size - at);
    if (found.partial) {  // the piece is too short to finish it as well
      held_length_ = std::min(size - at, sizeof held_);
      std::memmove(held_, joined + at, held_length_);
      used = length;
      return columns;
    }
    columns += found.columns;
    at += found.bytes;
  }
  used = at - held_length_;
  held_length_ = 0;
  return columns;
}
