// libmerrow's connection string as a failure message shows it. Beside not
// crashing, the password libpq reads from the text must not be shown: when it
// appears literally in the text, the display holds it fewer times than the text.
// A password that is also part of another field's value (the host "localhost"
// for the password "local") rightly shows there, so such inputs prove nothing;
// nor does one that the other fields spell together where they stand side by
// side in the display (a host ending in "se", the "/", a database name). A
// field written twice counts with both values: libpq keeps the last one, the
// display shows both. The keywords and the URI prefix, where they stand, count
// as values.

#include <libpq-fe.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "easy/conninfo_display.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

struct ParsedFields {
  std::string password;
  std::vector<std::string> others;  // every other field's value
};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Every value but a password's that the keyword=value text writes, decoded as
// libpq decodes it, also those a later field of the same keyword overrides.
void add_written_values(std::string_view text, std::vector<std::string>& values) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_space(text[at])) ++at;
    const std::size_t keyword = at;
    while (at < text.size() && text[at] != '=' && !is_space(text[at])) ++at;
    const bool is_password = text.substr(keyword, at - keyword) == "password";
    while (at < text.size() && is_space(text[at])) ++at;
    if (at >= text.size() || text[at] != '=') return;
    ++at;
    while (at < text.size() && is_space(text[at])) ++at;
    const bool quoted = at < text.size() && text[at] == '\'';
    if (quoted) ++at;
    std::string value;
    while (at < text.size() && (quoted ? text[at] != '\'' : !is_space(text[at]))) {
      if (text[at] == '\\' && at + 1 < text.size()) ++at;
      value.push_back(text[at++]);
    }
    if (quoted) ++at;
    if (!is_password) values.push_back(std::move(value));
  }
}

// The fields as libpq parses them from the text; the password is empty when
// there is none, and also when it is part of another field's value.
ParsedFields parsed_fields(const char* conninfo) {
  ParsedFields fields;
  char* error = nullptr;
  if (PQconninfoOption* options = PQconninfoParse(conninfo, &error)) {
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
      if (option->val == nullptr) continue;
      if (std::strcmp(option->keyword, "password") == 0) {
        fields.password = option->val;
      } else {
        fields.others.emplace_back(option->val);
      }
    }
    PQconninfoFree(options);
  }
  PQfreemem(error);
  const std::string_view text = conninfo;
  if (!text.starts_with("postgres://") && !text.starts_with("postgresql://"))
    add_written_values(text, fields.others);
  for (const std::string& other : fields.others) {
    if (!fields.password.empty() && other.find(fields.password) != std::string::npos)
      fields.password.clear();
  }
  return fields;
}

// Whether the display shows the password where no other field's value
// stands: an occurrence that overlaps none of theirs is the display's own.
// Every value is placed in the display as it is, in any order, so that a short
// one inside a longer one hides neither.
bool is_keyword_byte(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

// The display shows the keywords and the URI prefix as written: a password
// they spell ("password=pa\\ssword") shows there. A keyword is a word of
// small letters and "_" that an "=" follows.
void cover_keywords_and_prefix(const std::string& shown, std::vector<bool>& covered) {
  for (std::string_view prefix : {"postgresql://", "postgres://"}) {
    const std::size_t start = shown.find_first_not_of(" \t\n\r\f\v");
    if (start != std::string::npos && shown.compare(start, prefix.size(), prefix) == 0)
      std::fill(covered.begin() + start, covered.begin() + start + prefix.size(), true);
  }
  for (std::size_t at = 0; at < shown.size();) {
    // libpq reads a keyword right after a closing quote too ("dbname='x'password=").
    const bool starts_word = at == 0 || !is_keyword_byte(shown[at - 1]);
    std::size_t end = at;
    while (end < shown.size() && is_keyword_byte(shown[end])) ++end;
    std::size_t equals = end;
    while (equals < shown.size() && is_space(shown[equals])) ++equals;
    if (starts_word && end > at && equals < shown.size() && shown[equals] == '=')
      std::fill(covered.begin() + at, covered.begin() + end, true);
    at = end > at ? end : at + 1;
  }
}

bool shows_password_of_its_own(const std::string& shown, const std::string& password,
                               const std::vector<std::string>& values) {
  std::vector<bool> covered(shown.size(), false);
  cover_keywords_and_prefix(shown, covered);
  for (const std::string& value : values) {
    if (value.empty()) continue;
    for (std::size_t at = shown.find(value); at != std::string::npos;
         at = shown.find(value, at + 1))
      std::fill(covered.begin() + at, covered.begin() + at + value.size(), true);
  }
  for (std::size_t at = shown.find(password); at != std::string::npos;
       at = shown.find(password, at + 1)) {
    if (std::none_of(covered.begin() + at, covered.begin() + at + password.size(),
                     [](bool is_covered) { return is_covered; }))
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = conninfo_for_display(text.c_str());
  const ParsedFields fields = parsed_fields(text.c_str());
  const std::string& password = fields.password;
  // Short passwords and ones made of the mask's own stars are too likely to
  // appear by chance elsewhere in the text. One holding a byte of the string's
  // own syntax (a blank, "=", a quote, a URI's separators) can be spelled by a
  // value and what stands beside it in the display, also by a value the
  // display shows with its own password masked: only the others prove a leak.
  constexpr std::string_view kSyntaxBytes = " \t\n\r\f\v='\"\\@/:?&%,";
  if (password.size() >= 4 && password.find('*') == std::string::npos &&
      password.find_first_of(kSyntaxBytes) == std::string::npos) {
    const std::size_t in_text = occurrences(text.c_str(), password);
    if (in_text > 0 && occurrences(shown, password) >= in_text &&
        shows_password_of_its_own(shown, password, fields.others))
      __builtin_trap();
  }
  return 0;
}
