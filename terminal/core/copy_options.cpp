// The words of COPY options. Every byte the scan looks for (blanks, commas,
// parentheses, quotes, ';') lies below 0x40, where no Shift_JIS or UTF-8
// character has a byte of its own, so the text is scanned byte by byte.

#include "terminal/core/copy_options.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace {

struct Word {
  std::string text;     // without its quotes
  char quote = 0;       // the quote it was written in, or 0
  std::size_t end = 0;  // the offset after it in the text
};

bool is_separator(char c) { return std::strchr(" \t\n\r\f,()", c) != nullptr && c != '\0'; }

// The words of the text; a ';' outside quotes is a word of its own.
std::vector<Word> words_of(std::string_view text) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < text.size()) {
    if (is_separator(text[at])) {
      ++at;
      continue;
    }
    Word word;
    if (text[at] == '\'' || text[at] == '"') {
      word.quote = text[at++];
      while (at < text.size()) {
        if (text[at] == word.quote) {
          if (at + 1 < text.size() && text[at + 1] == word.quote) {
            word.text += word.quote;
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        word.text += text[at++];
      }
    } else if (text[at] == ';') {
      word.text = ";";
      ++at;
    } else {
      while (at < text.size() && !is_separator(text[at]) && text[at] != ';' && text[at] != '\'' &&
             text[at] != '"')
        word.text += text[at++];
    }
    word.end = at;
    words.push_back(std::move(word));
  }
  return words;
}

bool is_key(const Word& word, const char* key) {
  return word.quote == 0 && strcasecmp(word.text.c_str(), key) == 0;
}

}  // namespace

CopyDataFormat copy_options_format(std::string_view options) {
  CopyDataFormat format = CopyDataFormat::Text;
  bool after_format = false;
  for (const Word& word : words_of(options)) {
    const bool named = word.quote == 0 || after_format;
    const char* text = word.text.c_str();
    if (named && strcasecmp(text, "csv") == 0) format = CopyDataFormat::Csv;
    if (named && strcasecmp(text, "binary") == 0) format = CopyDataFormat::Binary;
    if (after_format && strcasecmp(text, "text") == 0) format = CopyDataFormat::Text;
    after_format = is_key(word, "format");
  }
  return format;
}

CopyDataRule copy_options_rule(std::string_view options) {
  CopyDataRule quoting;
  quoting.csv = copy_options_format(options) == CopyDataFormat::Csv;
  bool escape_given = false;
  const std::vector<Word> words = words_of(options);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool quote = is_key(words[i], "quote");
    // "force quote" names columns, not the quote.
    if (!(quote || is_key(words[i], "escape")) || (i > 0 && is_key(words[i - 1], "force")))
      continue;
    std::size_t value = i + 1;
    if (value < words.size() && is_key(words[value], "as")) ++value;
    if (value >= words.size() || words[value].quote != '\'' || words[value].text.empty()) continue;
    (quote ? quoting.quote : quoting.escape) = words[value].text[0];
    escape_given = escape_given || !quote;
  }
  if (!escape_given) quoting.escape = quoting.quote;
  return quoting;
}
