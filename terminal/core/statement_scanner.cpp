// The statement splitter, stepped one whole character at a time: with the
// Shift_JIS client encoding the second byte of a double-byte character may
// equal a backslash, a quote or a semicolon and must never act as one. Quote,
// dollar and the bytes that open or close a quote are never second bytes, so
// the scan may jump to them.

#include "terminal/core/statement_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "terminal/text/name_bytes.h"

namespace {

std::size_t char_length_at(const LineScan& line, std::size_t at) {
  if (at >= line.text.size()) return 0;
  // A byte below 0x80 is a character of its own in every client encoding.
  if (static_cast<unsigned char>(line.text[at]) < 0x80) return 1;
  return character_length(line.text.data() + at, line.text.size() - at, line.encoding);
}

// A character that may start an identifier for the server: a letter, "_" or
// any character beyond ASCII (the server reads the text in its own encoding).
// Looked up in a table of the rule: 1 starts an identifier, 2 only continues one.
constexpr std::array<unsigned char, 256> kIdentifierBytes = [] {
  std::array<unsigned char, 256> bytes{};
  for (int byte = 'a'; byte <= 'z'; ++byte) bytes[byte] = 1;
  for (int byte = 'A'; byte <= 'Z'; ++byte) bytes[byte] = 1;
  for (int byte = 0x80; byte < 0x100; ++byte) bytes[byte] = 1;
  bytes['_'] = 1;
  for (int byte = '0'; byte <= '9'; ++byte) bytes[byte] = 2;
  bytes['$'] = 2;
  return bytes;
}();

bool starts_identifier(char first) {
  return kIdentifierBytes[static_cast<unsigned char>(first)] == 1;
}

bool continues_identifier(char first) {
  return kIdentifierBytes[static_cast<unsigned char>(first)] != 0;
}

// Characters of the identifier that ends with this one (at most 2 are told apart):
// a digit or "$" after anything else starts none.
int next_word_run(int word_run, char first) {
  if (word_run > 0) return continues_identifier(first) ? 2 : 0;
  return starts_identifier(first) ? 1 : 0;
}

// Bytes outside quotes and comments that the plain scan takes itself, by what
// they do to the word being read: those that start nothing, the parentheses
// and the quotes. NUL is not plain, so the NUL after a string's last byte ends
// every run without a bound check.
enum PlainKind : unsigned char {
  kNotPlain,
  kWordStart,
  kDigit,
  kBlank,
  kOtherPlain,
  kOpenParenthesis,
  kCloseParenthesis,
  kQuote
};

constexpr std::array<unsigned char, 256> kPlainKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (int byte = 1; byte < 0x80; ++byte) kinds[byte] = kOtherPlain;
  for (const char special : std::string_view("/-:;\\$"))
    kinds[static_cast<unsigned char>(special)] = kNotPlain;
  kinds['('] = kOpenParenthesis;
  kinds[')'] = kCloseParenthesis;
  kinds['\''] = kQuote;
  kinds['"'] = kQuote;
  for (int byte = 'a'; byte <= 'z'; ++byte) kinds[byte] = kWordStart;
  for (int byte = 'A'; byte <= 'Z'; ++byte) kinds[byte] = kWordStart;
  kinds['_'] = kWordStart;
  for (int byte = '0'; byte <= '9'; ++byte) kinds[byte] = kDigit;
  for (const char blank : std::string_view(" \t\n\r\f\v"))
    kinds[static_cast<unsigned char>(blank)] = kBlank;
  return kinds;
}();

PlainKind plain_kind(char byte) {
  return static_cast<PlainKind>(kPlainKinds[static_cast<unsigned char>(byte)]);
}

// Letters, digits and "_": the bytes that go on with a word among plain ones.
constexpr std::array<bool, 256> kWordBytes = [] {
  std::array<bool, 256> word{};
  for (int byte = 0; byte < 256; ++byte)
    word[byte] = kPlainKinds[byte] == kWordStart || kPlainKinds[byte] == kDigit;
  return word;
}();

bool is_word_byte(char byte) { return kWordBytes[static_cast<unsigned char>(byte)]; }

void note_word(LineScan& line, char first) { line.word_run = next_word_run(line.word_run, first); }

bool is_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' ||
         byte == '\v';
}

// Whether the word read, whole, is `keyword` (upper case) in any case. A word
// holds letters, digits and "_", and of these only a letter matches a letter
// once the case bit is cleared.
bool word_is(const LineScan& line, std::string_view keyword) {
  if (line.word_length != keyword.size()) return false;
  for (std::size_t at = 0; at < keyword.size(); ++at) {
    if ((line.word[at] & ~0x20) != keyword[at]) return false;
  }
  return true;
}

using Header = StatementScanState::Header;
using Previous = StatementScanState::Previous;

// The statement's first words, on their way to a routine's header.
void note_header_word(StatementScanState& state, const LineScan& line) {
  const bool routine = word_is(line, "FUNCTION") || word_is(line, "PROCEDURE");
  switch (state.header) {
    case Header::Start:
      state.header = word_is(line, "CREATE") ? Header::Create : Header::Other;
      break;
    case Header::Create:
      state.header = word_is(line, "OR") ? Header::Or : routine ? Header::Routine : Header::Other;
      break;
    case Header::Or:
      state.header = word_is(line, "REPLACE") ? Header::Replace : Header::Other;
      break;
    case Header::Replace: state.header = routine ? Header::Routine : Header::Other; break;
    case Header::Routine:
    case Header::Other: break;
  }
}

// The words that open and close a "BEGIN ATOMIC" body, read when a word ends.
// A body opens only in a routine's header, outside its parentheses (never
// after FROM, JOIN, UPDATE or INTO, where "begin atomic" is a table and its
// alias); inside it "CASE" and "END" count only where they are key words, not
// as a label after "AS" or a name after ".".
void finish_word(StatementScanState& state, LineScan& line) {
  if (line.word_length == 0) return;
  const bool keyword_place = state.previous != Previous::As && state.previous != Previous::Dot;
  if (state.previous == Previous::Begin && state.header == Header::Routine &&
      state.parenthesis_depth == 0 && state.block_depth == 0 && word_is(line, "ATOMIC")) {
    ++state.block_depth;
    state.header = Header::Other;
  } else if (state.block_depth > 0 && keyword_place && word_is(line, "CASE")) {
    ++state.block_depth;
  } else if (state.block_depth > 0 && keyword_place && word_is(line, "END")) {
    --state.block_depth;
  } else {
    note_header_word(state, line);
  }
  state.previous = word_is(line, "BEGIN") ? Previous::Begin
                   : word_is(line, "AS")  ? Previous::As
                                          : Previous::Other;
  line.word_length = 0;
}

// A ";" the server ends a statement at: the next statement has a header of its own.
void start_next_statement(StatementScanState& state) {
  state.header = Header::Start;
  state.previous = Previous::Other;
}

// The first letters of the keywords finish_word looks for.
bool may_start_keyword(char first) {
  switch (static_cast<char>(first & ~0x20)) {
    case 'A':
    case 'B':
    case 'C':
    case 'E':
    case 'F':
    case 'O':
    case 'P':
    case 'R': return true;
    default: return false;
  }
}

// More bytes of the word being read (the identifier rule already holds). A
// word that cannot be a keyword, by its length or its first letter, is only
// counted as such.
void extend_word(LineScan& line, const char* bytes, std::size_t count) {
  if (line.word_length + count <= sizeof line.word &&
      (line.word_length > 0 || may_start_keyword(bytes[0]))) {
    char* const to = line.word + line.word_length;
    for (std::size_t at = 0; at < count; ++at) to[at] = bytes[at];
    line.word_length += count;
  } else {
    line.word_length = kNotAKeyword;
  }
}

// A token other than a word, a blank or a comment: no "BEGIN" right before it.
void note_other_token(StatementScanState& state, LineScan& line) {
  finish_word(state, line);
  state.previous = Previous::Other;
  if (state.header == Header::Start) state.header = Header::Other;
}

// Moves the bytes of [position, to) behind the scanned text.
void carry(LineScan& line, std::size_t to) {
  const std::size_t count = to - line.position;
  if (line.written != line.position)
    std::memmove(&line.text[line.written], &line.text[line.position], count);
  line.written += count;
  line.position = to;
}

void advance(LineScan& line) {
  const char first = line.text[line.position];
  carry(line, line.position + line.char_length);
  line.previous_byte = first;
  note_word(line, first);
  line.char_length = char_length_at(line, line.position);
}

// Jumps to `to` inside a quote, where nothing but the closing byte counts.
void jump_in_quote(LineScan& line, std::size_t to) {
  carry(line, to);
  line.previous_byte = 0;
  line.word_run = 0;
  line.char_length = char_length_at(line, line.position);
}

// Steps onto the second byte of a two-character token ("/*", "*/"); the
// following advance then steps over it.
void step_into_pair(LineScan& line) {
  carry(line, line.position + line.char_length);
  line.word_run = 0;
  line.char_length = char_length_at(line, line.position);
}

char byte_after_current(const LineScan& line) {
  const std::size_t next = line.position + line.char_length;
  return next < line.text.size() ? line.text[next] : '\0';
}

// The quote closing the one opened before `from`, a doubled one going on, or
// npos. Quote bytes are never second bytes, so a byte search finds it.
std::size_t closing_quote(const std::string& text, std::size_t from, char quote) {
  for (;;) {
    const std::size_t at = text.find(quote, from);
    if (at == std::string::npos || text[at + 1] != quote) return at;
    from = at + 2;
  }
}

// A quote at `at` that no backslash rule governs ("...", or '...' where the
// server reads backslashes as text), crossed whole: returns where the scan
// goes on, past its closing quote or at the line's end with the quote left
// open. False, touching nothing, for an escape string, whose characters the
// scan steps through. Of what may follow a closed '...' the scan takes only
// what cannot continue it.
bool cross_quote(StatementScanState& state, LineScan& line, std::size_t& at, int word_run) {
  const char* const text = line.text.c_str();
  const char quote = text[at];
  const char before = at > line.position ? text[at - 1] : line.previous_byte;
  const bool escape_string = word_run == 1 && (before == 'E' || before == 'e');
  if (quote == '\'' && (!state.standard_strings || escape_string)) return false;
  note_other_token(state, line);
  const std::size_t close = closing_quote(line.text, at + 1, quote);
  if (close == std::string::npos) {
    state.quote = quote;
    state.quote_escapes = false;
    at = line.text.size();
    return true;
  }
  at = close + 1;
  const char next = text[at];
  if (quote == '\'' && (is_blank(next) || next == '-' || next == '\0')) {
    state.string_continuation = 1;
    state.continued_escapes = false;
  }
  return true;
}

// Steps over a run of plain bytes at once, a token at a time: a word, blanks,
// digits and punctuation, which end the word before them, a parenthesis, or
// a quote crossed whole. False when the current byte is not plain.
bool skip_plain_bytes(StatementScanState& state, LineScan& line) {
  const char* const text = line.text.c_str();
  std::size_t end = line.position;
  int word_run = line.word_run;
  for (PlainKind kind = plain_kind(text[end]); kind != kNotPlain; kind = plain_kind(text[end])) {
    const std::size_t start = end;
    if (kind == kWordStart || (kind == kDigit && word_run > 0)) {
      while (is_word_byte(text[++end])) {
      }
      extend_word(line, text + start, end - start);
      word_run = word_run == 0 && end - start == 1 ? 1 : 2;
    } else if (kind == kBlank) {
      finish_word(state, line);
      while (plain_kind(text[++end]) == kBlank) {
      }
      word_run = 0;
    } else if (kind == kQuote) {
      if (!cross_quote(state, line, end, word_run)) break;
      word_run = 0;
      if (state.quote != 0 || state.string_continuation != 0) break;
    } else if (kind == kOpenParenthesis || kind == kCloseParenthesis) {
      note_other_token(state, line);
      if (kind == kOpenParenthesis) {
        ++state.parenthesis_depth;
      } else if (state.parenthesis_depth > 0) {
        --state.parenthesis_depth;
      }
      ++end;
      word_run = 0;
    } else {
      note_other_token(state, line);
      do {
        kind = plain_kind(text[++end]);
      } while (kind == kDigit || kind == kOtherPlain);
      // A "." of its own, not the end of a number ("1."), puts a name after it.
      if (text[end - 1] == '.' && (end - 1 == start || plain_kind(text[end - 2]) != kDigit))
        state.previous = Previous::Dot;
      word_run = 0;
    }
  }
  if (end == line.position) return false;
  // Inside a quote left open the last byte is text, as after a jump in it.
  const char last = state.quote != 0 ? '\0' : text[end - 1];
  carry(line, end);
  line.previous_byte = last;
  line.word_run = word_run;
  line.char_length = char_length_at(line, line.position);
  return true;
}

void leave_finished_substitutions(LineScan& line) {
  while (!line.substituted_ends.empty() && line.substituted_ends.back() <= line.position) {
    line.substituted_ends.pop_back();
  }
  if (line.substituted_ends.empty()) line.substitution_stopped = false;
}

// Widens the gap before `at` to hold `needed` bytes; returns how far the text
// from `at` on moved. The gap grows by half the line at least, so growing
// costs no more in total than the text it makes room for.
std::size_t make_room(LineScan& line, std::size_t at, std::size_t needed) {
  const std::size_t available = at - line.written;
  if (needed <= available) return 0;
  const std::size_t grow = std::max(needed - available, line.text.size() / 2 + 64);
  line.text.insert(line.written, grow, '\0');
  line.position += grow;
  for (std::size_t& end : line.substituted_ends) end += grow;
  return grow;
}

enum class Substitution { Done, NotFound, Refused, RefusedFirst, TooLong };

// The reference from position to reference_end gives way to the value, which
// is then scanned as typed text; name is the variable's, for the messages.
Substitution substitute_text(LineScan& line, std::size_t reference_end, std::string name,
                             std::string_view replacement) {
  std::size_t name_end = reference_end;
  const bool nested = !line.substituted_ends.empty();
  if (nested && line.substitution_stopped) return Substitution::Refused;
  if (line.substituted_ends.size() >= kMaxSubstitutionDepth) {
    line.substitution_stopped = true;
    line.runaway_name = std::move(name);
    return Substitution::RefusedFirst;
  }
  if (replacement.size() > kMaxSubstitutedBytes - line.substituted_bytes) {
    line.runaway_name = std::move(name);
    return Substitution::TooLong;
  }
  line.substituted_bytes += replacement.size();

  name_end += make_room(line, name_end, replacement.size());
  const std::size_t start = name_end - replacement.size();
  if (!replacement.empty()) std::memcpy(&line.text[start], replacement.data(), replacement.size());
  // A value whose end was inside the replaced name now ends where the name did.
  for (std::size_t& end : line.substituted_ends) {
    if (end > line.position && end < name_end) end = name_end;
  }
  line.position = start;
  std::size_t end = name_end;
  if (nested) end = std::min(end, line.substituted_ends.back());
  line.substituted_ends.push_back(end);
  line.char_length = char_length_at(line, line.position);
  return Substitution::Done;
}

// The colon at position is followed by a name. The value takes the place of
// the colon and the name, just before the text after the name.
Substitution substitute_variable(LineScan& line, const VariableLookup& lookup) {
  const std::size_t name_start = line.position + 1;
  std::size_t name_end = name_start;
  while (name_end < line.text.size() && is_name_byte(line.text[name_end])) ++name_end;
  std::string name = line.text.substr(name_start, name_end - name_start);
  const char* value = lookup ? lookup(name) : nullptr;
  if (value == nullptr) return Substitution::NotFound;
  return substitute_text(line, name_end, std::move(name), value);
}

// ":{?name}" at position becomes TRUE or FALSE, whether the variable is set.
// Without a lookup (nothing is substituted) it stays as typed.
Substitution substitute_variable_test(LineScan& line, const VariableLookup& lookup) {
  const std::size_t name_start = line.position + 3;
  if (!lookup || line.text.compare(line.position, 3, ":{?") != 0) return Substitution::NotFound;
  std::size_t name_end = name_start;
  while (name_end < line.text.size() && is_name_byte(line.text[name_end])) ++name_end;
  if (name_end == name_start || name_end >= line.text.size() || line.text[name_end] != '}')
    return Substitution::NotFound;
  std::string name = line.text.substr(name_start, name_end - name_start);
  const char* value = lookup(name) != nullptr ? "TRUE" : "FALSE";
  return substitute_text(line, name_end + 1, std::move(name), value);
}

// The colon at position is followed by a quote: :'name' or :"name", a name
// between two quotes of one kind, gives way to the value quoted for the server.
Substitution substitute_quoted_variable(LineScan& line, const QuotedVariableLookup& lookup) {
  const char quote = line.text[line.position + 1];
  const std::size_t name_start = line.position + 2;
  std::size_t name_end = name_start;
  while (name_end < line.text.size() && is_name_byte(line.text[name_end])) ++name_end;
  if (name_end == name_start || name_end >= line.text.size() || line.text[name_end] != quote)
    return Substitution::NotFound;
  std::string name = line.text.substr(name_start, name_end - name_start);
  const std::optional<std::string> value = lookup(name, quote);
  if (!value) return Substitution::NotFound;
  return substitute_text(line, name_end + 1, std::move(name), *value);
}

// "--" at position: the comment runs to the first CR or LF, as the server
// reads it (a line of an LF script may hold CRs, a CR-only file is one line).
// An edited query buffer is scanned as one line that holds newlines, so there
// the comment ends at the next newline and the text after it is kept.
void cut_dash_comment(LineScan& line) {
  const std::size_t newline = line.text.find_first_of("\r\n", line.position);
  line.position = newline == std::string::npos ? line.text.size() : newline;
  line.previous_byte = '-';
  line.word_run = 0;
  line.char_length = char_length_at(line, line.position);
}

// "\;" and "\:" stand for the plain byte: the backslash goes, the byte stays,
// and the scan goes on with the character after it.
void remove_escaping_backslash(LineScan& line) {
  --line.written;
  advance(line);
}

// The "$tag$" that starts at position, or empty: the tag is empty or an
// identifier that does not begin with a digit.
std::string_view dollar_delimiter(const LineScan& line) {
  const std::string& text = line.text;
  std::size_t at = line.position + 1;
  bool first = true;
  while (at < text.size() && text[at] != '$') {
    const char byte = text[at];
    if (first ? !starts_identifier(byte) : !continues_identifier(byte)) return {};
    at += char_length_at(line, at);
    first = false;
  }
  if (at >= text.size()) return {};
  return std::string_view(text).substr(line.position, at + 1 - line.position);
}

// Bytes a step over one Shift_JIS character from `at` (< size) takes.
inline std::size_t shift_jis_step(const char* text, std::size_t size, std::size_t at) {
  return static_cast<unsigned char>(text[at]) < 0x80
             ? 1
             : shift_jis_character_length(text + at, size - at);
}

// What a 0x5C or quote byte at `hit` is, seen from `boundary` (a character
// boundary at or before it, with no backslash or quote of its own between):
// the text is stepped by characters only from just after the nearest byte that
// cannot lead a pair (it ends a character whatever precedes it; in Japanese
// text such a byte is rarely more than a character or two back). Returns the
// start of the character that holds `hit`'s byte: `hit` itself, or the lead
// byte of the pair whose second byte it is (then the next boundary is past it).
inline std::size_t shift_jis_character_at(const char* text, std::size_t size, std::size_t boundary,
                                          std::size_t hit) {
  // Mostly settled at once: right at the boundary, or after a byte that cannot lead.
  if (hit == boundary || !shift_jis_may_lead(static_cast<unsigned char>(text[hit - 1]))) return hit;
  std::size_t from = hit;
  while (from > boundary && shift_jis_may_lead(static_cast<unsigned char>(text[from - 1]))) --from;
  std::size_t start = from;
  while (from <= hit) {
    start = from;
    from += shift_jis_character_length(text + from, size - from);
  }
  return start;
}

// The first 0x5C or quote byte from `from` on, or `size`.
inline std::size_t next_backslash_or_quote(const char* text, std::size_t size, std::size_t from) {
  for (; from < size; ++from)
    if (text[from] == '\\' || text[from] == '\'') return from;
  return size;
}

// A Shift_JIS escape string from `at` (a character boundary, not escaped) to
// its closing quote, or the end. Neither a quote nor a backslash byte needs a
// look unless it is one of them, and a quote byte is never a second byte; a
// 0x5C may be one. So the text is searched 16 bytes at a time for the two
// bytes, and only at each 0x5C found is it stepped by characters (from near
// it, see above): a second byte 0x5C is passed, a backslash of its own skips
// the character it protects, and the first quote not so protected ends the
// string. Each byte is looked at a bounded number of times, and dense
// backslashes or the many 0x5C second bytes of Japanese text cost a few
// instructions each.
std::size_t shift_jis_escape_string_stop(const char* text, std::size_t size, std::size_t at) {
  std::size_t boundary = at;  // a character boundary; nothing before it is looked at again
  std::size_t position = at;  // the bytes before it hold no backslash or quote not yet taken
  const auto take = [&](std::size_t hit) -> bool {  // true at the closing quote
    if (hit < boundary) return false;               // inside the character a backslash protected
    const std::size_t start = shift_jis_character_at(text, size, boundary, hit);
    if (start != hit) {
      boundary = start + 2;  // past the pair whose second byte it is
      return false;
    }
    if (text[hit] == '\'') return true;
    boundary = hit + 1;
    if (boundary < size) boundary += shift_jis_step(text, size, boundary);
    return false;
  };
#if defined(__SSE2__)
  const __m128i backslashes = _mm_set1_epi8('\\');
  const __m128i quotes = _mm_set1_epi8('\'');
  for (; position + 16 <= size; position += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + position));
    auto hits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, backslashes), _mm_cmpeq_epi8(block, quotes))));
    while (hits != 0) {
      const std::size_t hit = position + static_cast<std::size_t>(__builtin_ctz(hits));
      hits &= hits - 1;
      if (take(hit)) return hit;
    }
  }
#endif
  for (position = next_backslash_or_quote(text, size, std::max(position, boundary));
       position < size;
       position = next_backslash_or_quote(text, size, std::max(position + 1, boundary))) {
    if (take(position)) return position;
  }
  return size;
}

// Inside an escape string ('...' is the only quote with backslash escapes),
// from `at` on (a character boundary, not escaped): the next quote that no
// backslash protects, or the end of the line. An escaped character, whole, is
// stepped over with its backslash.
std::size_t escape_string_stop(const LineScan& line, std::size_t at) {
  const char* text = line.text.data();
  const std::size_t size = line.text.size();
  if (line.encoding == shift_jis_encoding()) return shift_jis_escape_string_stop(text, size, at);
  while (at < size) {
    const char byte = text[at];
    if (byte == '\'') return at;
    if (byte == '\\') {
      ++at;
      if (at < size) at += character_length(text + at, size - at, line.encoding);
      continue;
    }
    at += character_length(text + at, size - at, line.encoding);
  }
  return size;
}

// The quote at position closes the open one, unless it is doubled: then the
// pair stands for one quote and the string goes on under its own rule. A
// closed '...' may still be continued by a quote after a line end.
void close_quote(StatementScanState& state, LineScan& line) {
  if (byte_after_current(line) == state.quote) {
    step_into_pair(line);
    line.previous_byte = 0;
    return;
  }
  if (state.quote == '\'') {
    state.string_continuation = 1;
    state.continued_escapes = state.quote_escapes;
  }
  state.quote = 0;
}

// Inside a quote: handles the current character; true when the scan should
// look at the new position at once (a jump was made).
bool scan_in_quote(StatementScanState& state, LineScan& line) {
  const char current = line.text[line.position];
  if (state.quote == '$') {
    if (current == '$' &&
        line.text.compare(line.position, state.dollar_tag.size(), state.dollar_tag) == 0) {
      // Onto the delimiter's last "$"; the advance steps over it.
      jump_in_quote(line, line.position + state.dollar_tag.size() - 1);
      state.quote = 0;
      state.dollar_tag.clear();
      return false;
    }
    const std::size_t next = line.text.find('$', line.position + 1);
    jump_in_quote(line, next == std::string::npos ? line.text.size() : next);
    return true;
  }
  if (!state.quote_escapes) {
    if (current == state.quote) {
      close_quote(state, line);
      return false;
    }
    const std::size_t next = line.text.find(state.quote, line.position + 1);
    jump_in_quote(line, next == std::string::npos ? line.text.size() : next);
    return true;
  }
  // The backslash rule: a backslash protects the character after it.
  if (state.backslash_run % 2 == 1) return false;
  if (current == state.quote) {
    close_quote(state, line);
    return false;
  }
  jump_in_quote(line, escape_string_stop(line, line.position));
  return true;
}

// After a closed '...' only blanks and "--" comments may come before a quote
// that continues it, and a line end (CR or LF) must be among them. True when
// the current character was taken here.
bool scan_string_continuation(StatementScanState& state, LineScan& line) {
  const char current = line.text[line.position];
  if (current == '\n' || current == '\r') {
    state.string_continuation = 2;
  } else if (is_blank(current)) {
    // blanks keep the string open
  } else if (current == '\'' && state.string_continuation == 2) {
    state.quote = '\'';
    state.quote_escapes = state.continued_escapes;
    state.string_continuation = 0;
  } else {
    if (!(current == '-' && byte_after_current(line) == '-')) state.string_continuation = 0;
    return false;
  }
  advance(line);
  return true;
}

// Inside a "/*" comment, where "/*" and "*/" are each taken whole, as the
// server reads them: in "*/*" the comment closes and the "*" is text.
void scan_in_comment(StatementScanState& state, LineScan& line) {
  const char current = line.text[line.position];
  const char next = byte_after_current(line);
  if (current == '*' && next == '/') {
    if (state.comment_depth > 0) {
      --state.comment_depth;
    } else {
      state.in_comment = false;
    }
    step_into_pair(line);
  } else if (current == '/' && next == '*') {
    ++state.comment_depth;
    step_into_pair(line);
  }
}

// Outside quotes and comments, before a character that is not plain ASCII:
// it ends the word before it, or poisons it when it belongs to it.
void note_special_character(StatementScanState& state, LineScan& line, char current, char next) {
  if (line.word_run > 0 && continues_identifier(current)) {
    line.word_length = kNotAKeyword;
    return;
  }
  const bool comment = (current == '/' && next == '*') || (current == '-' && next == '-');
  if (comment) {
    finish_word(state, line);
  } else if (current == '\\' || current == ':') {
    // A command is no token of the statement; the input loop forgets the
    // statement when the command empties or sends the buffer. A variable's
    // value is scanned as if typed, its words a statement's first ones too.
    finish_word(state, line);
    state.previous = Previous::Other;
  } else if (starts_identifier(current)) {
    finish_word(state, line);
    state.previous = Previous::Other;
    line.word_length = kNotAKeyword;
  } else {
    note_other_token(state, line);
  }
}

}  // namespace

LineScan start_line_scan(std::string text, int encoding) {
  LineScan line;
  line.text = std::move(text);
  line.encoding = encoding;
  line.char_length = char_length_at(line, 0);
  return line;
}

ScanStop scan_line(StatementScanState& state, LineScan& line, const VariableLookup& lookup,
                   const QuotedVariableLookup& quoted_lookup) {
  while (line.position < line.text.size()) {
    leave_finished_substitutions(line);
    const bool after_backslash = line.previous_byte == '\\';
    state.backslash_run = after_backslash ? state.backslash_run + 1 : 0;
    if (state.quote != 0) {
      if (scan_in_quote(state, line)) continue;
      advance(line);
      continue;
    }
    if (state.in_comment) {
      scan_in_comment(state, line);
      advance(line);
      continue;
    }
    if (state.string_continuation != 0 && scan_string_continuation(state, line)) continue;
    if (!after_backslash && skip_plain_bytes(state, line)) continue;

    const char current = line.text[line.position];
    const char next = byte_after_current(line);
    note_special_character(state, line, current, next);
    if (current == '/' && next == '*') {
      state.in_comment = true;
      state.comment_depth = 0;
      step_into_pair(line);
    } else if ((current == '\'' || current == '"') && !after_backslash) {
      state.quote = current;
      // E'...' keeps backslash escapes whatever the server's setting; the
      // server never gives a backslash a meaning inside "...".
      const bool escape_string = current == '\'' && line.word_run == 1 &&
                                 (line.previous_byte == 'E' || line.previous_byte == 'e');
      state.quote_escapes = current == '\'' && (!state.standard_strings || escape_string);
    } else if (current == '$' && !after_backslash && line.word_run == 0 &&
               !dollar_delimiter(line).empty()) {
      state.dollar_tag = dollar_delimiter(line);
      state.quote = '$';
      jump_in_quote(line, line.position + state.dollar_tag.size() - 1);
    } else if (current == '-' && next == '-') {
      // The line end after it is scanned as any other: it may go on with a string.
      cut_dash_comment(line);
      continue;
    } else if (current == '(') {
      ++state.parenthesis_depth;
    } else if (current == ')' && state.parenthesis_depth > 0) {
      --state.parenthesis_depth;
    } else if (current == ':' && !after_backslash) {
      const bool quoted = (next == '\'' || next == '"') && quoted_lookup;
      if ((is_name_byte(next) || next == '{' || quoted) && line.previous_byte != ':') {
        const Substitution done = next == '{' ? substitute_variable_test(line, lookup)
                                  : quoted    ? substitute_quoted_variable(line, quoted_lookup)
                                              : substitute_variable(line, lookup);
        switch (done) {
          case Substitution::Done: continue;  // the value is scanned like typed text
          case Substitution::RefusedFirst: advance(line); return ScanStop::SubstitutionLimit;
          case Substitution::TooLong:
            line.consumed = line.written;
            line.position = line.text.size();
            line.char_length = 0;
            return ScanStop::LineTooLong;
          case Substitution::NotFound:
          case Substitution::Refused: break;
        }
      }
    } else if (current == ';' && !after_backslash) {
      if (state.parenthesis_depth == 0 && state.block_depth == 0) {
        start_next_statement(state);
        return ScanStop::StatementEnd;
      }
    } else if (after_backslash && (current == ';' || current == ':')) {
      // "\;" is a ";" for the server, which ends its statement there too.
      if (current == ';' && state.parenthesis_depth == 0 && state.block_depth == 0)
        start_next_statement(state);
      remove_escaping_backslash(line);
      continue;
    } else if (after_backslash) {
      state.parenthesis_depth = 0;
      return ScanStop::BackslashCommand;
    }
    advance(line);
  }
  // A line end ends the word before it and counts as a newline after a string.
  finish_word(state, line);
  if (state.string_continuation == 1) state.string_continuation = 2;
  return ScanStop::LineEnd;
}

std::string_view text_before_stop(const LineScan& line, ScanStop stop) {
  std::size_t end = line.written;
  if (stop == ScanStop::BackslashCommand && end > 0) --end;  // the backslash
  if (end <= line.consumed) return {};
  return std::string_view(line.text).substr(line.consumed, end - line.consumed);
}

const char* command_text(const LineScan& line) {
  return line.text.c_str() + std::min(line.position, line.text.size());
}

std::string_view remaining_text(LineScan& line) {
  if (line.position < line.text.size()) {
    // The scan stopped early: the rest follows the scanned text as typed.
    line.text.erase(line.written, line.position - line.written);
    line.written = line.position = line.text.size();
    line.char_length = 0;
  }
  if (line.consumed >= line.written) return {};
  return std::string_view(line.text).substr(line.consumed, line.written - line.consumed);
}

void drop_rest_of_line(LineScan& line) {
  line.consumed = line.written;
  line.position = line.text.size();
  line.char_length = 0;
}

void resume_after_statement(LineScan& line) {
  advance(line);
  line.consumed = line.written;
}

std::string take_statement(LineScan& line) {
  const std::size_t after = line.position + 1;
  const std::size_t rest = line.text.size() - after;
  // Moving pays only when the text left after the ";" is no longer than the
  // statement: then each byte is carried at most as often as a statement ends.
  if (line.consumed != 0 || rest > line.written) {
    std::string statement(line.text, line.consumed, line.written - line.consumed);
    statement += ';';
    resume_after_statement(line);
    return statement;
  }
  std::string statement = std::move(line.text);
  line.text.clear();  // moved from, and now certainly empty
  // Mostly the statement ends the line, and no text is left to keep.
  if (rest != 0) line.text.assign(statement, after, rest);
  if (line.written == line.position) {
    statement.resize(after);  // its ";" is in place
  } else {
    statement.resize(line.written);
    statement += ';';
  }
  for (std::size_t& end : line.substituted_ends) end -= after;
  line.position = line.written = line.consumed = 0;
  line.previous_byte = ';';
  line.word_run = 0;
  line.char_length = char_length_at(line, 0);
  return statement;
}

void resume_after_command(LineScan& line, std::size_t end) {
  end = std::clamp(end, std::min(line.position, line.text.size()), line.text.size());
  // The text before the command and the command itself are handed on
  // already: from the consumed mark to `end` the line is a gap that later
  // substitutions fill, so the line never grows by what it no longer holds.
  line.written = line.consumed;
  line.position = end;
  line.word_run = 0;
  line.word_length = 0;
  line.char_length = char_length_at(line, end);
  if (end < line.text.size()) advance(line);
}

void forget_statement(StatementScanState& state) {
  state.parenthesis_depth = 0;
  state.block_depth = 0;
  start_next_statement(state);
}

bool has_visible_text(std::string_view text) {
  // A loop of its own: the general search for a set of bytes costs more than
  // the short text it mostly looks at.
  for (const char byte : text) {
    if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') return true;
  }
  return false;
}
