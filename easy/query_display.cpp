// Masking password literals of a query, found by a small scan of SQL's
// quoting: strings, quoted identifiers, dollar quotes and comments are passed
// over whole, so a word inside them is never taken for the keyword.

#include "easy/query_display.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kPasswordMask = "********";

bool word_byte(unsigned char byte) { return std::isalnum(byte) || byte == '_' || byte >= 0x80; }

// The end of a quoted run starting at `at` (the opening quote); a doubled
// quote stays inside; with backslashes, a backslash escapes the next byte.
std::size_t quoted_value_end(std::string_view text, std::size_t at, char quote, bool backslashes) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (backslashes && text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        ++i;
      } else {
        return i + 1;
      }
    }
  }
  return text.size();
}

// "$tag$" at `at`: its length, or 0 when none stands there.
std::size_t dollar_tag(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
    ++i;
  return i < text.size() && text[i] == '$' &&
                 !std::isdigit(static_cast<unsigned char>(text[at + 1]))
             ? i + 1 - at
             : 0;
}

struct Literal {
  std::size_t begin = 0, end = 0;  // the whole literal, quotes included
  std::size_t content_begin = 0, content_end = 0;
};

// A string literal starting at `at`, if one does.
bool literal_at(std::string_view text, std::size_t at, Literal& literal) {
  const bool escape =
      at + 1 < text.size() && (text[at] == 'E' || text[at] == 'e') && text[at + 1] == '\'';
  const std::size_t quote = escape ? at + 1 : at;
  if (quote < text.size() && text[quote] == '\'') {
    const std::size_t end = quoted_value_end(text, quote, '\'', escape);
    literal = {at, end, quote + 1, end > quote + 1 ? end - 1 : quote + 1};
    return true;
  }
  if (at < text.size() && text[at] == '$') {
    if (const std::size_t tag = dollar_tag(text, at)) {
      const std::size_t close = text.find(text.substr(at, tag), at + tag);
      const std::size_t content_end = close == std::string_view::npos ? text.size() : close;
      literal = {at, close == std::string_view::npos ? text.size() : close + tag, at + tag,
                 content_end};
      return true;
    }
  }
  return false;
}

bool is_password_word(std::string_view word) {
  if (word.size() != 8) return false;
  for (std::size_t i = 0; i < 8; ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != "password"[i]) return false;
  return true;
}

}  // namespace

std::vector<std::string> password_literals(const std::string& query) {
  std::vector<std::string> secrets;
  const std::string_view text = query;
  bool after_password = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    Literal literal;
    if (std::isspace(byte)) {
      ++i;
    } else if (text.compare(i, 2, "--") == 0) {
      i = std::min(text.size(), text.find('\n', i));
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t close = text.find("*/", i + 2);
      i = close == std::string_view::npos ? text.size() : close + 2;
    } else if (literal_at(text, i, literal)) {
      if (after_password && literal.content_end > literal.content_begin)
        secrets.emplace_back(
            text.substr(literal.content_begin, literal.content_end - literal.content_begin));
      after_password = false;
      i = literal.end;
    } else if (byte == '"') {
      i = quoted_value_end(text, i, '"', false);
      after_password = false;
    } else if (word_byte(byte)) {
      std::size_t end = i;
      while (end < text.size() && word_byte(static_cast<unsigned char>(text[end]))) ++end;
      after_password = is_password_word(text.substr(i, end - i));
      i = end;
    } else {
      after_password = false;
      ++i;
    }
  }
  return secrets;
}

std::string masked_for_display(const std::string& text, const std::vector<std::string>& secrets) {
  std::vector<std::string> longest_first = secrets;
  std::sort(longest_first.begin(), longest_first.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string shown = text;
  for (const std::string& secret : longest_first) {
    for (std::size_t at = shown.find(secret); at != std::string::npos;
         at = shown.find(secret, at + kPasswordMask.size()))
      shown.replace(at, secret.size(), kPasswordMask);
  }
  return shown;
}
