// The COPY statements of a query, read as the server's grammar has them: the
// query is cut into tokens (words, quoted names, strings, punctuation), its
// statements at the ";" outside parentheses, and only a statement whose first
// word is COPY is looked at further: FROM STDIN and the options that make the
// data CSV (FORMAT csv, or CSV in the older form) and its QUOTE and ESCAPE.

#include "terminal/core/copy_statements.h"

#include <cstddef>
#include <optional>
#include <string>

#include "terminal/text/shift_jis.h"

namespace {

// Other is one byte of no other kind, such as an operator or a digit outside a word; next() keeps
// that byte as its text.
enum class TokenKind { Word, QuotedName, String, Open, Close, Comma, Semicolon, Other };

struct Token {
  TokenKind kind = TokenKind::Other;
  std::string text;  // a word in lower case, the value of a quoted name or string
};

bool is_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' ||
         byte == '\v';
}

// Bytes from 0x80 up count as letters, so a name in a multi-byte encoding stays one word.
bool starts_word(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' ||
         byte >= 0x80;
}

// A "$" inside a word belongs to it, so a$b$ is one word and opens no dollar-quoted string.
bool continues_word(unsigned char byte) {
  return starts_word(byte) || (byte >= '0' && byte <= '9') || byte == '$';
}

char escaped_byte(char byte) {
  switch (byte) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return byte;
  }
}

// Views the query without copying it, so the text must outlive the tokenizer; the tokens own their
// text. at_ only moves forward, and what is left unclosed runs to the end of the text, so next()
// always comes to nullopt.
class Tokenizer {
 public:
  Tokenizer(std::string_view text, int encoding, bool standard_strings)
      : text_(text), encoding_(encoding), standard_strings_(standard_strings) {}

  std::optional<Token> next() {
    skip_blanks_and_comments();
    if (at_ >= text_.size()) return std::nullopt;
    const char byte = text_[at_];
    // With standard strings '\' is a complete one-byte value; without them the backslash would
    // take the closing quote along.
    if (byte == '\'') return string(!standard_strings_);
    if (byte == '"') return quoted_name();
    if (byte == '$') {
      // dollar_string() leaves at_ alone when it finds no opening tag, so the "$" of a parameter
      // such as $1 falls through to Other.
      if (std::optional<Token> dollar = dollar_string()) return dollar;
    }
    if (starts_word(static_cast<unsigned char>(byte))) return word();
    ++at_;
    switch (byte) {
      case '(': return Token{TokenKind::Open, {}};
      case ')': return Token{TokenKind::Close, {}};
      case ',': return Token{TokenKind::Comma, {}};
      case ';': return Token{TokenKind::Semicolon, {}};
      default: return Token{TokenKind::Other, std::string(1, byte)};
    }
  }

 private:
  // Moves by whole characters, because a second byte can look like ASCII: in Shift_JIS 0x95 0x5C
  // is one character whose second byte is a backslash. An unrecognised sequence (length 0) counts
  // as one byte, so that the loops always advance.
  std::size_t step(std::size_t at) const {
    if (static_cast<unsigned char>(text_[at]) < 0x80) return 1;
    const std::size_t length = character_length(text_.data() + at, text_.size() - at, encoding_);
    return length == 0 ? 1 : length;
  }

  void skip_blanks_and_comments() {
    while (at_ < text_.size()) {
      if (is_blank(text_[at_])) {
        ++at_;
      } else if (text_.substr(at_, 2) == "--") {
        const std::size_t end = text_.find_first_of("\r\n", at_);
        at_ = end == std::string_view::npos ? text_.size() : end;
      } else if (text_.substr(at_, 2) == "/*") {
        int depth = 0;
        at_ += 2;
        while (at_ < text_.size()) {
          if (text_.substr(at_, 2) == "*/") {
            at_ += 2;
            if (depth-- == 0) break;
          } else if (text_.substr(at_, 2) == "/*") {
            at_ += 2;
            ++depth;
          } else {
            ++at_;
          }
        }
      } else {
        return;
      }
    }
  }

  // Folds ASCII capitals so that keywords compare in lower case. A lone E right before a quote is
  // no word but the prefix of a string, for which at_ already stands on the quote string()
  // expects.
  Token word() {
    const std::size_t start = at_;
    while (at_ < text_.size() && continues_word(static_cast<unsigned char>(text_[at_])))
      at_ += step(at_);
    Token token{TokenKind::Word, std::string(text_.substr(start, at_ - start))};
    // E'...' is a string with backslash escapes.
    if (at_ - start == 1 && (token.text == "E" || token.text == "e") && at_ < text_.size() &&
        text_[at_] == '\'')
      return string(true);
    for (char& c : token.text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return token;
  }

  Token string(bool escapes) {
    Token token{TokenKind::String, {}};
    ++at_;
    while (at_ < text_.size()) {
      const char byte = text_[at_];
      if (byte == '\'') {
        // A doubled quote is one quote of the value: '''' is a one-byte string holding a quote.
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
          token.text += '\'';
          at_ += 2;
          continue;
        }
        ++at_;
        break;
      }
      // Tested after the closing quote but taken together with the byte behind it, so the quote in
      // \' never reaches that test.
      if (escapes && byte == '\\' && at_ + 1 < text_.size()) {
        token.text += escaped_byte(text_[at_ + 1]);
        at_ += 1 + step(at_ + 1);
        continue;
      }
      const std::size_t length = step(at_);
      token.text.append(text_.substr(at_, length));
      at_ += length;
    }
    return token;
  }

  // Keeps the case as written. The byte search is sound in Shift_JIS too, whose second bytes start
  // at 0x40, above the quote's 0x22.
  Token quoted_name() {
    Token token{TokenKind::QuotedName, {}};
    ++at_;
    while (at_ < text_.size()) {
      const std::size_t close = text_.find('"', at_);
      if (close == std::string_view::npos) {
        token.text.append(text_.substr(at_));
        at_ = text_.size();
        break;
      }
      token.text.append(text_.substr(at_, close - at_));
      at_ = close + 1;
      if (at_ < text_.size() && text_[at_] == '"') {
        token.text += '"';
        ++at_;
      } else {
        break;
      }
    }
    return token;
  }

  // Finds the same tag again and takes what lies between as it stands. For $q$a;b$q$ at 0 the tag
  // is "$q$", the body starts at 3 and the close is at 6, so the value is "a;b", its semicolon
  // hidden from the statement split, and at_ becomes 9.
  std::optional<Token> dollar_string() {
    std::size_t end = at_ + 1;
    while (end < text_.size() && text_[end] != '$') {
      const auto byte = static_cast<unsigned char>(text_[end]);
      if (end == at_ + 1 ? !starts_word(byte) : !continues_word(byte)) return std::nullopt;
      end += step(end);
    }
    if (end >= text_.size()) return std::nullopt;
    const std::string_view tag = text_.substr(at_, end + 1 - at_);
    const std::size_t body = end + 1;
    const std::size_t close = text_.find(tag, body);
    Token token{TokenKind::String, std::string(text_.substr(body, close - body))};
    at_ = close == std::string_view::npos ? text_.size() : close + tag.size();
    return token;
  }

  std::string_view text_;
  int encoding_;
  bool standard_strings_;
  std::size_t at_ = 0;
};

using Tokens = std::vector<Token>;

// False past the last token, so callers may look ahead unchecked. A quoted name never matches: a
// table called "from" is not the keyword.
bool is_word(const Tokens& tokens, std::size_t at, std::string_view word) {
  return at < tokens.size() && tokens[at].kind == TokenKind::Word && tokens[at].text == word;
}

// A one-byte value given to QUOTE or ESCAPE; the server refuses any other.
void take_byte(const Tokens& tokens, std::size_t at, char& to) {
  if (at < tokens.size() && tokens[at].kind == TokenKind::String && tokens[at].text.size() == 1)
    to = tokens[at].text[0];
}

// The parenthesized options: "name [value]" separated by commas.
void read_option_list(const Tokens& tokens, std::size_t at, CopyDataRule& rule,
                      bool& escape_given) {
  int depth = 1;
  bool expect_name = true;
  // Starts at the opening parenthesis, already counted in depth, and stops behind the one that
  // closes it.
  for (++at; at < tokens.size() && depth > 0; ++at) {
    const Token& token = tokens[at];
    if (token.kind == TokenKind::Open) {
      ++depth;
    } else if (token.kind == TokenKind::Close) {
      --depth;
    } else if (depth == 1 && token.kind == TokenKind::Comma) {
      // Only a comma of the list itself starts a new option; those in a nested column list, as in
      // force_quote (a, quote), do not, so a column's name is not read as an option.
      expect_name = true;
    } else if (depth == 1 && expect_name && token.kind == TokenKind::Word) {
      // The value is read by looking ahead, not skipped; with expect_name off, the loop then
      // passes over it even if it is a word such as csv.
      expect_name = false;
      const std::size_t value = at + 1;
      if (token.text == "format" && value < tokens.size()) {
        const Token& format = tokens[value];
        // An unquoted word is folded to lower case, a quoted one is taken as written.
        rule.csv = format.text == "csv" && format.kind != TokenKind::Other;
      } else if (token.text == "quote") {
        take_byte(tokens, value, rule.quote);
      } else if (token.text == "escape") {
        take_byte(tokens, value, rule.escape);
        escape_given = true;
      }
    }
  }
}

// The older form: words, some with a string after them (AS optional).
void read_old_options(const Tokens& tokens, std::size_t at, CopyDataRule& rule,
                      bool& escape_given) {
  int depth = 0;
  for (; at < tokens.size(); ++at) {
    const Token& token = tokens[at];
    if (token.kind == TokenKind::Open) ++depth;
    if (token.kind == TokenKind::Close) --depth;
    if (depth != 0 || token.kind != TokenKind::Word) continue;
    // The condition after WHERE may use csv or quote as column names, so the options end here.
    if (token.text == "where") return;
    // In CSV QUOTE AS '|' the value is two tokens after QUOTE, without AS it is the next one.
    const std::size_t value = is_word(tokens, at + 1, "as") ? at + 2 : at + 1;
    if (token.text == "csv") {
      // FORCE QUOTE is followed by columns, not by a quote character.
      rule.csv = true;
    } else if (token.text == "quote" && !is_word(tokens, at - 1, "force")) {
      take_byte(tokens, value, rule.quote);
    } else if (token.text == "escape") {
      take_byte(tokens, value, rule.escape);
      escape_given = true;
    }
  }
}

CopyStatement copy_statement(const Tokens& tokens) {
  CopyStatement statement;
  std::size_t at = 1;
  int depth = 0;
  for (; at < tokens.size(); ++at) {
    if (tokens[at].kind == TokenKind::Open) ++depth;
    if (tokens[at].kind == TokenKind::Close) --depth;
    // Only a FROM or TO outside parentheses belongs to the COPY: in COPY (SELECT a FROM t) TO
    // STDOUT the inner FROM is at depth 1 and passed over.
    if (depth == 0 && (is_word(tokens, at, "from") || is_word(tokens, at, "to"))) break;
  }
  // Other COPY statements are returned too, with from_stdin false, so that the list keeps step
  // with the copy results.
  if (!is_word(tokens, at, "from") || !is_word(tokens, at + 1, "stdin")) return statement;
  statement.from_stdin = true;
  at += 2;
  if (is_word(tokens, at, "with")) ++at;
  bool escape_given = false;
  if (at < tokens.size() && tokens[at].kind == TokenKind::Open)
    read_option_list(tokens, at, statement.rule, escape_given);
  else
    read_old_options(tokens, at, statement.rule, escape_given);
  // ESCAPE defaults to the QUOTE in force, so this waits until the options are read: QUOTE '|'
  // alone makes both '|'.
  if (!escape_given) statement.rule.escape = statement.rule.quote;
  return statement;
}

}  // namespace

std::vector<CopyStatement> copy_statements(std::string_view query, int encoding,
                                           bool standard_strings) {
  std::vector<CopyStatement> statements;
  Tokenizer tokenizer(query, encoding, standard_strings);
  Tokens tokens;
  int depth = 0;
  const auto finish = [&] {
    if (is_word(tokens, 0, "copy")) statements.push_back(copy_statement(tokens));
    tokens.clear();
  };
  while (std::optional<Token> token = tokenizer.next()) {
    if (token->kind == TokenKind::Open) ++depth;
    // A stray ")" must not take depth below 0, or the next ";" would no longer split.
    if (token->kind == TokenKind::Close && depth > 0) --depth;
    if (token->kind == TokenKind::Semicolon && depth == 0) {
      finish();
      continue;
    }
    tokens.push_back(std::move(*token));
  }
  // The last statement may lack its ";"; with no tokens left this adds nothing.
  finish();
  return statements;
}
