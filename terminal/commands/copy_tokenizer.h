#pragma once
// The tokenizer \copy takes its arguments apart with.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A strtok-like tokenizer over a copy of its own: tokens point into that copy
// and stay valid as long as the tokenizer does. Each \copy holds one, so one
// text taken apart never disturbs another.
class CopyTokenizer {
 public:
  // A text too big to copy gives no tokens.
  CopyTokenizer(const char* text, int encoding);

  // The next token, or null at the end of the text. A token that opens with one
  // of `quotes` (may be null) runs to the same quote not preceded by `escape`;
  // an escape right before that quote is dropped. Otherwise the token ends at
  // the first of `delimiters`. quote_used gets the opening quote or 0, position
  // the offset of the token's first byte in the text.
  const char* next(const char* delimiters, const char* quotes, char escape,
                   char* quote_used = nullptr, int* position = nullptr);

  // One name of a dotted token; a quoted one may hold the joiner.
  struct NamePart {
    std::string text;
    bool quoted = false;
  };
  // The next token read as names joined by `joiner` outside quotes, such as
  // schema.table or "a.b".c: each name may open with `quote` (under the same
  // rules as next), and the token ends after a closing quote or at one of
  // `delimiters`. Empty at the end of the text; *written gets the token as written.
  // `stops` (may be null): bytes that end an unquoted name and the token
  // without being taken, such as the parenthesis of a column list.
  std::vector<NamePart> next_names(const char* delimiters, char quote, char joiner, char escape,
                                   std::string* written, const char* stops = nullptr);

  // The first byte of the next token without taking it; 0 at the end of the text.
  char peek(const char* delimiters);
  // The next token when it opens with '(': the text up to its matching ')' as
  // written, parentheses included; quoted text ('...', E'...', "...",
  // $tag$...$tag$) holds no parenthesis that counts. None, with nothing taken,
  // when no '(' stands next or it is never closed (*unclosed then true).
  std::optional<std::string> next_group(const char* delimiters, bool* unclosed = nullptr);
  // The rest of the text as written, without the delimiters around it; empty
  // at the end. Nothing is left after it.
  std::string rest(const char* delimiters);

  // Where the byte first stands outside quoted text (under next_group's rules
  // for quotes); npos when nowhere.
  static std::size_t find_unquoted(const std::string& text, char byte, int encoding);

 private:
  // Skips delimiters; false (and the copy released) at the end of the text.
  bool skip_delimiters(const char* delimiters);

  std::string text_;  // terminators are written into it as tokens are cut
  bool held_ = false;
  std::size_t next_ = 0;
  int encoding_;
};
