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
constexpr const char* kUnreadableConninfo =
    "(not shown: libpq cannot read this connection string, so a password in it could not be told "
    "from the rest)";

// A password's place in the text, [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The passwords found: where they stand in the text, and their values both as
// written there and as libpq decodes them (the forms its messages repeat).
// Pieces are the parts of a URI password that libpq cut at its '@' or '/' and
// repeats as a host, port or database name; they are masked where they stand
// alone, not inside every word that happens to hold them.
struct Secrets {
  std::vector<Span> spans;
  std::vector<std::string> values;
  std::vector<std::string> pieces;
};

// What libpq itself reads from the text: whether it can read it at all, the
// password it would use, and the values of the other fields, which are shown
// whole even where the password is part of one (a password "local" with the
// host "localhost": masking it there would tell it).
struct Parsed {
  bool readable = false;
  std::string password;
  std::vector<std::string> other_values;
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

Decoded unquoted_value(std::string_view text, std::size_t begin, std::size_t end) {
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
  const std::size_t query = std::min(text.substr(0, end).find('?', authority), end);
  // libpq ends the user part at the first '@' before the first '/'. A password
  // the user wrote with an '@' or a '/' of its own runs up to the last '@'
  // before the query: it is masked whole, and the pieces libpq cut from it
  // (read as a host, a port or a database name) wherever its message repeats them.
  const std::size_t first_at = text.substr(0, query).find('@', authority);
  std::size_t after_user = authority;
  if (first_at != kNone) {
    const std::size_t last_at = text.substr(0, query).rfind('@');
    const std::size_t colon = text.substr(0, first_at).find(':', authority);
    if (colon != kNone) {
      add_secret(secrets, text, colon + 1, last_at, percent_decoded(text, colon + 1, last_at).text);
      std::size_t piece = colon + 1;
      for (std::size_t i = piece; i <= last_at; ++i) {
        if (i < last_at && text[i] != '@' && text[i] != '/') continue;
        if (i > piece) secrets.pieces.push_back(percent_decoded(text, piece, i).text);
        piece = i + 1;
      }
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
    const Decoded value = unquoted_value(text, i, value_stop);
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

Parsed parsed_by_libpq(const char* conninfo) {
  Parsed parsed;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo, &error);
  if (error != nullptr) PQfreemem(error);
  parsed.readable = options != nullptr;
  for (PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr;
       ++option) {
    if (option->val == nullptr) continue;
    if (std::string_view(option->keyword) == "password") {
      parsed.password = option->val;
    } else if (*option->val != '\0') {
      parsed.other_values.emplace_back(option->val);
    }
  }
  if (options != nullptr) PQconninfoFree(options);
  return parsed;
}

bool is_conninfo_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a piece stands alone at text[at, at + size): no letter or digit
// right before or after it.
bool stands_alone(std::string_view text, std::size_t at, std::size_t size) {
  return (at == 0 || !is_conninfo_word_byte(text[at - 1])) &&
         (at + size >= text.size() || !is_conninfo_word_byte(text[at + size]));
}

// The places of the text covered by another field's value that holds the password.
std::vector<bool> shown_as_other_fields(std::string_view text, const Parsed& parsed) {
  std::vector<bool> covered(text.size(), false);
  if (parsed.password.empty()) return covered;
  for (const std::string& value : parsed.other_values) {
    if (value.find(parsed.password) == std::string::npos) continue;
    for (std::size_t at = text.find(value); at != kNone; at = text.find(value, at + 1)) {
      std::fill(covered.begin() + static_cast<std::ptrdiff_t>(at),
                covered.begin() + static_cast<std::ptrdiff_t>(at + value.size()), true);
    }
  }
  return covered;
}

// The longest secret that starts at text[at], or none.
const std::string* secret_at(std::string_view text, std::size_t at, const Secrets& secrets) {
  const std::string* found = nullptr;
  auto consider = [&](const std::string& secret, bool alone_only) {
    if (secret.empty() || (found != nullptr && found->size() >= secret.size())) return;
    if (!text.substr(at).starts_with(secret)) return;
    if (alone_only && !stands_alone(text, at, secret.size())) return;
    found = &secret;
  };
  for (const std::string& value : secrets.values) consider(value, false);
  for (const std::string& piece : secrets.pieces) consider(piece, true);
  return found;
}

// Every occurrence of a secret masked, the longest secret first where they
// overlap; libpq's password only where it is not part of another field's value.
std::string masked_occurrences(std::string_view text, const Secrets& secrets,
                               const Parsed& parsed) {
  const std::vector<bool> covered = shown_as_other_fields(text, parsed);
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string* match = secret_at(text, i, secrets);
    const bool inside_other_field =
        match != nullptr && *match == parsed.password &&
        std::all_of(covered.begin() + static_cast<std::ptrdiff_t>(i),
                    covered.begin() + static_cast<std::ptrdiff_t>(i + match->size()),
                    [](bool c) { return c; });
    if (match != nullptr && !inside_other_field) {
      shown.append(kPasswordMask);
      i += match->size();
    } else {
      shown.push_back(text[i++]);
    }
  }
  return shown;
}

// Whether the piece of a message stands in the connection string as a keyword.
bool is_keyword_of(std::string_view conninfo, std::string_view piece) {
  for (std::size_t at = conninfo.find(piece); at != kNone; at = conninfo.find(piece, at + 1)) {
    const std::size_t after = skip_spaces(conninfo, at + piece.size(), conninfo.size());
    if ((at == 0 || is_space(conninfo[at - 1])) && after < conninfo.size() &&
        conninfo[after] == '=') {
      return true;
    }
  }
  return false;
}

// libpq's message about a string it cannot read quotes pieces of it ("missing
// \"=\" after \"cret\"" of "password=se cret"), which may belong to a password
// that no rule finds: every quoted piece of the string but a keyword is masked.
void add_quoted_pieces(std::string_view conninfo, std::string_view message, Secrets& secrets) {
  std::size_t open = message.find('"');
  while (open != kNone) {
    const std::size_t close = message.find('"', open + 1);
    if (close == kNone) break;
    const std::string_view piece = message.substr(open + 1, close - open - 1);
    if (piece.size() > 1 && conninfo.find(piece) != kNone && !is_keyword_of(conninfo, piece)) {
      secrets.values.emplace_back(piece);
    }
    open = message.find('"', close + 1);
  }
}

}  // namespace

std::string conninfo_for_display(const char* conninfo) {
  if (conninfo == nullptr) return std::string();
  const Parsed parsed = parsed_by_libpq(conninfo);
  // What libpq cannot read has no fields to tell a password from the rest.
  if (!parsed.readable) return kUnreadableConninfo;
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
  const auto found = [&](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), parsed.password) != list.end();
  };
  if (!parsed.password.empty() && !found(secrets.values) && !found(secrets.pieces)) {
    Secrets password;
    password.values.push_back(parsed.password);
    return masked_occurrences(shown, password, parsed);
  }
  return shown;
}

std::string connection_error_for_display(const char* conninfo, const char* message) {
  if (message == nullptr) return std::string();
  if (conninfo == nullptr) return message;
  const Parsed parsed = parsed_by_libpq(conninfo);
  Secrets secrets = find_secrets(conninfo);
  secrets.values.push_back(parsed.password);
  if (!parsed.readable) add_quoted_pieces(conninfo, message, secrets);
  return masked_occurrences(message, secrets, parsed);
}
