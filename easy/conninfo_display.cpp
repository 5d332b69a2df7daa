#include "easy/conninfo_display.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kPasswordMask = "********";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::size_t skip_spaces(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// A value is quoted with ' or runs to the next space; a backslash keeps the
// character after it, as libpq reads it.
std::size_t value_end(std::string_view text, std::size_t at) {
  const bool quoted = at < text.size() && text[at] == '\'';
  std::size_t i = quoted ? at + 1 : at;
  while (i < text.size() && (quoted ? text[i] != '\'' : !is_space(text[i]))) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    ++i;
  }
  return quoted && i < text.size() ? i + 1 : i;
}

// Where the URI of the text starts (after one opening quote), or npos.
std::size_t uri_start(std::string_view text) {
  const std::size_t at = !text.empty() && text[0] == '\'' ? 1 : 0;
  const std::string_view rest = text.substr(at);
  if (rest.starts_with("postgresql://") || rest.starts_with("postgres://")) return at;
  return std::string_view::npos;
}

// The key of a URI parameter as libpq reads it: percent escapes decoded.
std::string decoded_key(std::string_view key) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '%' && i + 2 < key.size() && hex(key[i + 1]) >= 0 && hex(key[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex(key[i + 1]) * 16 + hex(key[i + 2])));
      i += 2;
    } else {
      decoded.push_back(key[i]);
    }
  }
  return decoded;
}

// postgresql://user:password@host/db?password=...
std::string masked_uri(std::string_view text, std::size_t start) {
  std::string shown;
  std::size_t copied = 0;
  auto mask = [&](std::size_t begin, std::size_t end) {
    if (end <= begin) return;
    shown.append(text.substr(copied, begin - copied));
    shown.append(kPasswordMask);
    copied = end;
  };
  const std::size_t authority = text.find("://", start) + 3;
  const std::size_t user_end = text.find_first_of("@/", authority);
  std::size_t after_user = authority;
  if (user_end != std::string_view::npos && text[user_end] == '@') {
    const std::size_t colon = text.find(':', authority);
    if (colon < user_end) mask(colon + 1, user_end);
    after_user = user_end + 1;
  }
  std::size_t parameter = text.find('?', after_user);
  while (parameter != std::string_view::npos) {
    ++parameter;
    const std::size_t end = std::min(text.find('&', parameter), text.size());
    const std::size_t equals = std::min(text.find('=', parameter), end);
    if (equals < end && decoded_key(text.substr(parameter, equals - parameter)) == "password") {
      mask(equals + 1, end);
    }
    parameter = end < text.size() ? end : std::string_view::npos;
  }
  shown.append(text.substr(copied));
  return shown;
}

std::string shown_value(std::string_view keyword, std::string_view value) {
  if (keyword == "password" && !value.empty()) return std::string(kPasswordMask);
  // dbname may carry a whole URI, password included.
  if (keyword == "dbname" && uri_start(value) != std::string_view::npos) {
    // A quoted URI keeps its closing quote outside a masked last parameter.
    const bool quoted = uri_start(value) == 1 && value.size() > 1 && value.back() == '\'';
    const std::string_view uri = quoted ? value.substr(0, value.size() - 1) : value;
    return masked_uri(uri, uri_start(value)) + (quoted ? "'" : "");
  }
  return std::string(value);
}

std::string masked_keywords(std::string_view text) {
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const std::size_t keyword_begin = skip_spaces(text, i);
    i = keyword_begin;
    while (i < text.size() && text[i] != '=' && !is_space(text[i])) ++i;
    const std::string_view keyword = text.substr(keyword_begin, i - keyword_begin);
    i = skip_spaces(text, i);
    if (i >= text.size() || text[i] != '=') {
      shown.append(text.substr(start));
      break;
    }
    i = skip_spaces(text, i + 1);
    shown.append(text.substr(start, i - start));
    const std::size_t end = value_end(text, i);
    shown.append(shown_value(keyword, text.substr(i, end - i)));
    i = end;
  }
  return shown;
}

}  // namespace

std::string conninfo_for_display(const char* conninfo) {
  if (conninfo == nullptr) return std::string();
  const std::string_view text(conninfo);
  if (uri_start(text) == 0) return masked_uri(text, 0);
  return masked_keywords(text);
}
