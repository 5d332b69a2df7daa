// The tokenizer \copy takes its arguments apart with: delimiters, quotes with
// an escape character, stepped by whole characters.

#include "terminal/commands/copy_tokenizer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "terminal/text/shift_jis.h"

namespace {

// Cuts a private copy of the text into tokens, with next_ as the read position that next and
// next_names share, so calls to the two can be mixed and each call may bring its own delimiters.
// Both start with skip_delimiters, which also detects the end of the text. next ends a token by
// writing a NUL into the copy and returns a pointer into it; next_names leaves the copy unchanged
// and returns strings of its own.
std::size_t token_char_length(const std::string& text, std::size_t at, int encoding) {
  return character_length(text.data() + at, text.size() - at, encoding);
}

// Finds the closing quote from `from`; a quote right after an escape character
// is part of the token. Whole characters are stepped, so a second byte equal
// to the escape or the quote counts for nothing.
std::size_t find_closing_quote(const std::string& text, std::size_t from, char quote, char escape,
                               int encoding) {
  // Holds for one character only. With quote ' and escape \, the text a\'b' passes the quote at
  // offset 2 and stops at the one at offset 4.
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
    // The length is measured against the whole text, so it is capped here to keep the copy from
    // running past the token's end.
    const std::size_t length = std::min(token_char_length(text, read, encoding), end - read);
    // An escape before anything but the quote stays: a\'b\n becomes a'b\n.
    const bool escaped_quote = escape != '\0' && length == 1 && text[read] == escape &&
                               read + 1 < end && text[read + 1] == quote;
    if (!escaped_quote) {
      // The ranges can overlap, as write trails read by the number of bytes dropped so far.
      if (write != read) std::memmove(&text[write], &text[read], length);
      write += length;
    }
    read += length;
  }
  return write;
}

}  // namespace

CopyTokenizer::CopyTokenizer(const char* text, int encoding) : encoding_(encoding) {
  if (text == nullptr) return;
  try {
    text_ = text;
  } catch (const std::bad_alloc&) {
    // Without a copy there is nothing to take apart.
    return;
  }
  // Set last, so a null text or a failed copy leaves the tokenizer at its end and every request
  // for a token comes back empty.
  held_ = true;
}

bool CopyTokenizer::skip_delimiters(const char* delimiters) {
  if (!held_) return false;
  if (delimiters == nullptr) delimiters = "";
  while (next_ < text_.size() && std::strchr(delimiters, text_[next_]) != nullptr) ++next_;
  if (next_ < text_.size()) return true;
  // Swapping with an empty string gives the memory back, which clear() need not do.
  std::string().swap(text_);
  held_ = false;
  next_ = 0;
  return false;
}

const char* CopyTokenizer::next(const char* delimiters, const char* quotes, char escape,
                                char* quote_used, int* position) {
  if (!skip_delimiters(delimiters)) return nullptr;
  // skip_delimiters replaced null only in its own parameter; strchr below needs a real string too.
  if (delimiters == nullptr) delimiters = "";
  std::string& data = text_;
  std::size_t start = next_;

  if (quotes != nullptr && std::strchr(quotes, data[start]) != nullptr) {
    const char quote = data[start];
    ++start;
    // The offset is past the opening quote. It still fits the original text, because earlier cuts
    // overwrite bytes but never move later ones.
    if (position != nullptr) *position = static_cast<int>(start);
    std::size_t end = find_closing_quote(data, start, quote, escape, encoding_);
    if (end == std::string::npos) {
      end = data.size();
      next_ = data.size();
    } else {
      // No delimiter is needed after a closing quote: 'a'b gives a, then b.
      next_ = end + 1;
    }
    if (quote_used != nullptr) *quote_used = quote;
    const std::size_t token_end = remove_quote_escapes(data, start, end, quote, escape, encoding_);
    // Dropped escapes can put this before the closing quote. At the very end the string's own
    // terminator serves.
    if (token_end < data.size()) data[token_end] = '\0';
    return data.c_str() + start;
  }

  if (position != nullptr) *position = static_cast<int>(start);
  if (quote_used != nullptr) *quote_used = 0;
  std::size_t end = start;
  while (end < data.size() && std::strchr(delimiters, data[end]) == nullptr) ++end;
  if (end < data.size()) {
    data[end] = '\0';
    next_ = end + 1;
  } else {
    next_ = data.size();
  }
  return data.c_str() + start;
}

std::vector<CopyTokenizer::NamePart> CopyTokenizer::next_names(const char* delimiters, char quote,
                                                               char joiner, char escape,
                                                               std::string* written) {
  std::vector<NamePart> names;
  if (!skip_delimiters(delimiters)) return names;
  if (delimiters == nullptr) delimiters = "";
  const std::string& data = text_;
  const std::size_t token_start = next_;
  std::size_t at = next_;
  for (;;) {
    NamePart name;
    if (at < data.size() && data[at] == quote) {
      const std::size_t start = at + 1;
      std::size_t end = find_closing_quote(data, start, quote, escape, encoding_);
      at = end == std::string::npos ? data.size() : end + 1;
      if (end == std::string::npos) end = data.size();
      // Escapes are removed in this copy, so *written can still take the token unaltered from
      // data.
      name.text.assign(data, start, end - start);
      name.text.resize(
          remove_quote_escapes(name.text, 0, name.text.size(), quote, escape, encoding_));
      name.quoted = true;
    } else {
      const std::size_t start = at;
      while (at < data.size() && data[at] != joiner && std::strchr(delimiters, data[at]) == nullptr)
        at += token_char_length(data, at, encoding_);
      name.text.assign(data, start, at - start);
    }
    names.push_back(std::move(name));
    // A joiner promises another name, even an empty one: "a." gives a and an empty name.
    if (at >= data.size() || data[at] != joiner) break;
    ++at;
  }
  if (written != nullptr) written->assign(data, token_start, at - token_start);
  // The delimiter is left for the next call to skip, whereas next steps over the one it
  // overwrites.
  next_ = at;
  return names;
}
