// The tokenizer \copy takes its arguments apart with: delimiters, quotes with
// an escape character, stepped by whole characters.

#include "terminal/commands/copy_tokenizer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "terminal/text/shift_jis.h"

namespace {

// The tokenizer's one copy, shared by all callers: tokens point into it.
struct TokenizerCopy {
  std::string text;  // terminators are written into it as tokens are cut
  bool held = false;
  std::size_t next = 0;
};

TokenizerCopy& tokenizer_copy() {
  static TokenizerCopy copy;
  return copy;
}

std::size_t token_char_length(const std::string& text, std::size_t at, int encoding) {
  return character_length(text.data() + at, text.size() - at, encoding);
}

// Finds the closing quote from `from`; a quote right after an escape character
// is part of the token. Whole characters are stepped, so a second byte equal
// to the escape or the quote counts for nothing.
std::size_t find_closing_quote(const std::string& text, std::size_t from, char quote, char escape,
                               int encoding) {
  bool after_escape = false;
  for (std::size_t at = from; at < text.size();) {
    const std::size_t length = token_char_length(text, at, encoding);
    if (length == 1 && text[at] == quote && !after_escape) return at;
    after_escape = escape != '\0' && length == 1 && text[at] == escape;
    at += length;
  }
  return std::string::npos;
}

// Drops each escape character directly followed by the quote; returns the new end.
std::size_t remove_quote_escapes(std::string& text, std::size_t start, std::size_t end, char quote,
                                 char escape, int encoding) {
  std::size_t write = start;
  for (std::size_t read = start; read < end;) {
    const std::size_t length = std::min(token_char_length(text, read, encoding), end - read);
    const bool escaped_quote = escape != '\0' && length == 1 && text[read] == escape &&
                               read + 1 < end && text[read + 1] == quote;
    if (!escaped_quote) {
      if (write != read) std::memmove(&text[write], &text[read], length);
      write += length;
    }
    read += length;
  }
  return write;
}

}  // namespace

const char* next_token(const char* text, const char* delimiters, const char* quotes,
                       char escape, char* quote_used, int* position, int encoding) {
  TokenizerCopy& copy = tokenizer_copy();
  if (text != nullptr) {
    copy.held = false;
    copy.next = 0;
    try {
      copy.text = text;
    } catch (const std::bad_alloc&) {
      // Without a copy there is nothing to take apart, now or on later calls.
      std::string().swap(copy.text);
      return nullptr;
    }
    copy.held = true;
  }
  if (!copy.held) return nullptr;
  if (delimiters == nullptr) delimiters = "";

  std::string& data = copy.text;
  std::size_t start = copy.next;
  while (start < data.size() && std::strchr(delimiters, data[start]) != nullptr) ++start;
  if (start >= data.size()) {
    copy.text.clear();
    copy.held = false;
    copy.next = 0;
    return nullptr;
  }

  if (quotes != nullptr && std::strchr(quotes, data[start]) != nullptr) {
    const char quote = data[start];
    ++start;
    if (position != nullptr) *position = static_cast<int>(start);
    std::size_t end = find_closing_quote(data, start, quote, escape, encoding);
    if (end == std::string::npos) {
      end = data.size();
      copy.next = data.size();
    } else {
      copy.next = end + 1;
    }
    if (quote_used != nullptr) *quote_used = quote;
    const std::size_t token_end = remove_quote_escapes(data, start, end, quote, escape, encoding);
    if (token_end < data.size()) data[token_end] = '\0';
    return data.c_str() + start;
  }

  if (position != nullptr) *position = static_cast<int>(start);
  if (quote_used != nullptr) *quote_used = 0;
  std::size_t end = start;
  while (end < data.size() && std::strchr(delimiters, data[end]) == nullptr) ++end;
  if (end < data.size()) {
    data[end] = '\0';
    copy.next = end + 1;
  } else {
    copy.next = data.size();
  }
  return data.c_str() + start;
}
