#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp932_table.h"

namespace {

// What iconv does with a byte, or with a lead byte and the byte after it.
enum class Answer : std::uint8_t {
  Refused,    // EILSEQ: '?' and the next byte
  Converted,  // the bytes held
  Lead,       // EINVAL alone: a double-byte character's first byte
};

struct Entry {
  Answer answer = Answer::Refused;
  std::uint8_t length = 0;
  // A CP932 character is one BMP code point: at most 3 bytes in UTF-8; the
  // fourth is room for writing all four at once.
  char bytes[4] = {};
};

// Filled as far as a text needs it: the single bytes at once, a lead byte's
// row of second bytes when the byte is first met.
struct Table {
  bool usable = false;
  bool ascii_as_is = false;  // 0x00-0x7F convert to themselves
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  std::array<Entry, 256> single{};
  std::array<std::int16_t, 256> row{};  // of a lead byte in `pairs`; -1 until filled
  std::vector<Entry> pairs;             // 256 a filled lead byte
};

// iconv's answer for the bytes, from its initial state; false when it is
// none the table holds.
bool ask(iconv_t converter, const char* bytes, std::size_t size, bool alone, Entry& entry) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes);
  std::size_t in_left = size;
  char buffer[16];
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  const std::size_t produced = static_cast<std::size_t>(out - buffer);
  if (result != static_cast<std::size_t>(-1)) {
    if (in_left != 0 || produced == 0 || produced > 3) return false;
    entry.answer = Answer::Converted;
    entry.length = static_cast<std::uint8_t>(produced);
    for (std::size_t i = 0; i < produced; ++i) entry.bytes[i] = buffer[i];
    return true;
  }
  if (in_left != size || produced != 0) return false;
  if (errno == EILSEQ) {
    entry.answer = Answer::Refused;
    return true;
  }
  if (errno == EINVAL && alone) {
    entry.answer = Answer::Lead;
    return true;
  }
  return false;
}

Table started_table() {
  Table table;
  table.row.fill(-1);
  table.converter = iconv_open("UTF-8", "CP932");
  if (table.converter == reinterpret_cast<iconv_t>(-1)) return table;
  table.usable = true;
  table.ascii_as_is = true;
  for (int byte = 0; byte < 256 && table.usable; ++byte) {
    const char one = static_cast<char>(byte);
    Entry& entry = table.single[byte];
    table.usable = ask(table.converter, &one, 1, true, entry);
    if (byte < 0x80)
      table.ascii_as_is = table.ascii_as_is && entry.answer == Answer::Converted &&
                          entry.length == 1 && entry.bytes[0] == one;
  }
  return table;
}

// The table (kept for the process, its converter with it).
Table& cp932_answers() {
  static Table started = started_table();
  return started;
}

// The row of second bytes of a lead byte; null when iconv's answers do not fit.
const Entry* row_of(Table& table, unsigned char lead) {
  if (table.row[lead] < 0) {
    const std::size_t at = table.pairs.size();
    table.pairs.resize(at + 256);
    for (int next = 0; next < 256; ++next) {
      const char two[2] = {static_cast<char>(lead), static_cast<char>(next)};
      if (!ask(table.converter, two, 2, false, table.pairs[at + next])) {
        table.usable = false;
        return nullptr;
      }
    }
    table.row[lead] = static_cast<std::int16_t>(at / 256);
  }
  return &table.pairs[static_cast<std::size_t>(table.row[lead]) * 256];
}

}  // namespace

std::optional<std::string> cp932_to_utf8_by_table(std::string_view text) {
  Table& known = cp932_answers();
  if (!known.usable || !known.ascii_as_is) return std::nullopt;
  // Written through a pointer, room made before each character (at most
  // three bytes out of one or two in).
  std::string out(text.size() + text.size() / 2 + 16, '\0');
  std::size_t used = 0;
  const auto put = [&](const Entry& entry) {
    std::memcpy(out.data() + used, entry.bytes, sizeof entry.bytes);
    used += entry.length;
  };
  const auto byte_at = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  for (std::size_t at = 0; at < text.size();) {
    if (out.size() - used < 4) out.resize(out.size() * 2);
    const unsigned char first = byte_at(at);
    if (first < 0x80) {  // a run of ASCII, as it is
      std::size_t end = at + 1;
      while (end < text.size() && byte_at(end) < 0x80) ++end;
      if (out.size() - used < end - at + 4) out.resize(out.size() * 2 + (end - at));
      text.copy(out.data() + used, end - at, at);
      used += end - at;
      at = end;
      continue;
    }
    const Entry& single = known.single[first];
    switch (single.answer) {
      case Answer::Converted:
        put(single);
        ++at;
        continue;
      case Answer::Refused:
        out[used++] = '?';
        ++at;
        continue;
      case Answer::Lead: break;
    }
    if (at + 1 == text.size()) {  // incomplete: kept as it is
      out[used++] = text[at];
      break;
    }
    const Entry* row = row_of(known, first);
    if (row == nullptr) return std::nullopt;
    const Entry& pair = row[byte_at(at + 1)];
    switch (pair.answer) {
      case Answer::Converted:
        put(pair);
        at += 2;
        break;
      case Answer::Refused:
      case Answer::Lead:  // never answered for a pair
        out[used++] = '?';
        ++at;
        break;
    }
  }
  out.resize(used);
  return out;
}
