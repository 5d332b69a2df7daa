#include "easy/conninfo_display.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kPasswordMask = "********";
constexpr std::string_view kUriPrefixes[] = {"postgresql://", "postgres://"};
constexpr std::size_t kNone = std::string_view::npos;

// A password's place in the text, [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The passwords found: where they stand in the text, and their values both as
// written there and as libpq decodes them (the forms its messages repeat).
struct Secrets {
  std::vector<Span> spans;
  std::vector<std::string> values;
};

// A value as libpq reads it, with the place of each of its bytes in the text
// and, last, the place where the value ends.
struct Decoded {
  std::string text;
  std::vector<std::size_t> places;
};

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_password_keyword(std::string_view keyword) {
  constexpr std::string_view kPassword = "password";
  return keyword.size() == kPassword.size() &&
         std::equal(keyword.begin(), keyword.end(), kPassword.begin(),
                    [](char a, char b) { return lower(a) == b; });
}

std::size_t skip_spaces(std::string_view text, std::size_t at, std::size_t end) {
  while (at < end && is_space(text[at])) ++at;
  return at;
}

// Where a URI starts in text[begin, end), or kNone.
std::size_t uri_start(std::string_view text, std::size_t begin, std::size_t end) {
  std::size_t found = kNone;
  for (std::string_view prefix : kUriPrefixes) {
    const std::size_t at = text.substr(0, end).find(prefix, begin);
    if (at != kNone) found = std::min(found, at);
  }
  return found;
}

std::size_t uri_prefix_length(std::string_view text, std::size_t at) {
  for (std::string_view prefix : kUriPrefixes) {
    if (text.substr(at).starts_with(prefix)) return prefix.size();
  }
  return 0;
}

// A keyword value ends at an unescaped closing quote, or at a blank when it is
// not quoted; a backslash keeps the character after it, as libpq reads it.
std::size_t value_end(std::string_view text, std::size_t at, std::size_t end) {
  const bool quoted = at < end && text[at] == '\'';
  std::size_t i = quoted ? at + 1 : at;
  while (i < end && (quoted ? text[i] != '\'' : !is_space(text[i]))) {
    if (text[i] == '\\' && i + 1 < end) ++i;
    ++i;
  }
  return quoted && i < end ? i + 1 : i;
}

Decoded unquoted(std::string_view text, std::size_t begin, std::size_t end) {
  Decoded value;
  const bool quoted = begin < end && text[begin] == '\'';
  std::size_t i = quoted ? begin + 1 : begin;
  const std::size_t stop = quoted && end > i && text[end - 1] == '\'' ? end - 1 : end;
  for (; i < stop; ++i) {
    value.places.push_back(i);
    if (text[i] == '\\' && i + 1 < stop) ++i;
    value.text.push_back(text[i]);
  }
  value.places.push_back(stop);
  return value;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes decoded, as libpq decodes every part of a URI.
Decoded percent_decoded(std::string_view text, std::size_t begin, std::size_t end) {
  Decoded value;
  for (std::size_t i = begin; i < end; ++i) {
    value.places.push_back(i);
    if (text[i] == '%' && i + 2 < end && hex_digit(text[i + 1]) >= 0 &&
        hex_digit(text[i + 2]) >= 0) {
      value.text.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
      i += 2;
    } else {
      value.text.push_back(text[i]);
    }
  }
  value.places.push_back(end);
  return value;
}

void add_secret(Secrets& secrets, std::string_view text, std::size_t begin, std::size_t end,
                const std::string& decoded) {
  if (end <= begin) return;
  secrets.spans.push_back({begin, end});
  secrets.values.emplace_back(text.substr(begin, end - begin));
  if (!decoded.empty()) secrets.values.push_back(decoded);
}

void find_in_keywords(std::string_view text, std::size_t begin, std::size_t end, Secrets& secrets);
void find_in_uri(std::string_view text, std::size_t start, std::size_t end, Secrets& secrets);

// A value that itself holds a URI (any keyword's, as a server may repeat it) or,
// for dbname, a whole connection string: its passwords, placed in the text.
void find_in_value(std::string_view text, const Decoded& value, std::string_view keyword,
                   Secrets& secrets) {
  Secrets inner;
  const std::size_t uri = uri_start(value.text, 0, value.text.size());
  if (uri != kNone) {
    find_in_uri(value.text, uri, value.text.size(), inner);
  } else if (keyword == "dbname" && value.text.find('=') != std::string::npos) {
    find_in_keywords(value.text, 0, value.text.size(), inner);
  }
  for (const Span& span : inner.spans) {
    add_secret(secrets, text, value.places[span.begin], value.places[span.end], "");
  }
  for (std::string& found : inner.values) secrets.values.push_back(std::move(found));
}

// postgresql://user:password@host,host/db?password=...&dbname=...
void find_in_uri(std::string_view text, std::size_t start, std::size_t end, Secrets& secrets) {
  const std::size_t authority = start + uri_prefix_length(text, start);
  const std::size_t slash = std::min(text.substr(0, end).find('/', authority), end);
  // libpq ends the user part at the first '@' before the first '/'; a password
  // with an '@' of its own is masked up to the last one.
  const std::size_t first_at = text.substr(0, slash).find('@', authority);
  std::size_t after_user = authority;
  if (first_at != kNone) {
    const std::size_t last_at = text.substr(0, slash).rfind('@');
    const std::size_t colon = text.substr(0, first_at).find(':', authority);
    if (colon != kNone) {
      add_secret(secrets, text, colon + 1, last_at, percent_decoded(text, colon + 1, last_at).text);
      secrets.values.push_back(percent_decoded(text, colon + 1, first_at).text);
    }
    after_user = last_at + 1;
  }
  std::size_t parameter = text.substr(0, end).find('?', after_user);
  while (parameter != kNone) {
    ++parameter;
    const std::size_t next = std::min(text.substr(0, end).find('&', parameter), end);
    const std::size_t equals = std::min(text.substr(0, next).find('=', parameter), next);
    if (equals < next) {
      const std::string key = percent_decoded(text, parameter, equals).text;
      const Decoded value = percent_decoded(text, equals + 1, next);
      if (is_password_keyword(key)) {
        add_secret(secrets, text, equals + 1, next, value.text);
      } else {
        find_in_value(text, value, key, secrets);
      }
    }
    parameter = next < end ? next : kNone;
  }
}

// keyword = value keyword = 'quoted value' ...
void find_in_keywords(std::string_view text, std::size_t begin, std::size_t end, Secrets& secrets) {
  std::size_t i = begin;
  while ((i = skip_spaces(text, i, end)) < end) {
    const std::size_t keyword_begin = i;
    while (i < end && text[i] != '=' && !is_space(text[i])) ++i;
    // A URI where a keyword should stand: libpq reads nothing from it but
    // repeats it in its message, and the user meant its password as one.
    const std::size_t uri = uri_start(text, keyword_begin, i);
    if (uri != kNone) {
      while (i < end && !is_space(text[i])) ++i;
      find_in_uri(text, uri, i, secrets);
      continue;
    }
    const std::string_view keyword = text.substr(keyword_begin, i - keyword_begin);
    i = skip_spaces(text, i, end);
    if (i >= end || text[i] != '=') continue;
    i = skip_spaces(text, i + 1, end);
    const std::size_t value_stop = value_end(text, i, end);
    const Decoded value = unquoted(text, i, value_stop);
    if (is_password_keyword(keyword)) {
      add_secret(secrets, text, i, value_stop, value.text);
    } else {
      find_in_value(text, value, keyword, secrets);
    }
    i = value_stop;
  }
}

Secrets find_secrets(std::string_view text) {
  Secrets secrets;
  // libpq takes the text as a URI only when it starts with one; preceded by
  // blanks it is still the URI the user meant.
  const std::size_t start = skip_spaces(text, 0, text.size());
  if (uri_prefix_length(text, start) > 0) {
    find_in_uri(text, start, text.size(), secrets);
  } else {
    find_in_keywords(text, 0, text.size(), secrets);
  }
  return secrets;
}

// The password libpq itself reads from the text, if any.
std::string libpq_password(const char* conninfo) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo, &error);
  if (error != nullptr) PQfreemem(error);
  std::string password;
  for (PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr;
       ++option) {
    if (std::string_view(option->keyword) == "password" && option->val != nullptr) {
      password = option->val;
    }
  }
  if (options != nullptr) PQconninfoFree(options);
  return password;
}

// Every occurrence of a secret masked, the longest secret first where they overlap.
std::string masked_occurrences(std::string_view text, std::vector<std::string> secrets) {
  std::erase_if(secrets, [](const std::string& secret) { return secret.empty(); });
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
    auto match = std::find_if(secrets.begin(), secrets.end(), [&](const std::string& secret) {
      return text.substr(i).starts_with(secret);
    });
    if (match != secrets.end()) {
      shown.append(kPasswordMask);
      i += match->size();
    } else {
      shown.push_back(text[i++]);
    }
  }
  return shown;
}

}  // namespace

std::string conninfo_for_display(const char* conninfo) {
  if (conninfo == nullptr) return std::string();
  const std::string_view text(conninfo);
  Secrets secrets = find_secrets(text);
  std::sort(secrets.spans.begin(), secrets.spans.end(),
            [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::string shown;
  std::size_t copied = 0;
  for (const Span& span : secrets.spans) {
    if (span.end <= copied) continue;  // inside a span already masked
    if (span.begin >= copied) {
      shown.append(text.substr(copied, span.begin - copied));
      shown.append(kPasswordMask);
    }
    copied = span.end;
  }
  shown.append(text.substr(copied));
  // Whatever libpq reads as the password never shows, even where the rules
  // above did not place it.
  const std::string password = libpq_password(conninfo);
  if (!password.empty() &&
      std::find(secrets.values.begin(), secrets.values.end(), password) == secrets.values.end()) {
    return masked_occurrences(shown, {password});
  }
  return shown;
}

std::string connection_error_for_display(const char* conninfo, const char* message) {
  if (message == nullptr) return std::string();
  if (conninfo == nullptr) return message;
  Secrets secrets = find_secrets(conninfo);
  secrets.values.push_back(libpq_password(conninfo));
  return masked_occurrences(message, std::move(secrets.values));
}
