/*
 * Decides what kind of word the cursor is in or after, without asking the server or the file
 * system. A tokenizer splits the line up to the cursor; an open backslash command sends control to
 * the argument rules, other words go to the SQL rules. For SQL, the earlier lines and the whole
 * line are joined and tokenized again, so that relations named after the cursor are found too. The
 * rules look at the last few tokens and the nearest clause word, not at a full grammar. The
 * request carries the word and its start in the line.
 */
#include "terminal/app/completion_context.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "terminal/commands/command_table.h"
#include "terminal/text/name_bytes.h"
#include "terminal/text/shift_jis.h"

namespace {

// ---- The words that follow other words (fixed texts as data) ----

constexpr const char* kStatementStarts[] = {"ABORT",      "ALTER",     "ANALYZE",
                                            "BEGIN",      "CALL",      "CHECKPOINT",
                                            "CLOSE",      "CLUSTER",   "COMMENT",
                                            "COMMIT",     "COPY",      "CREATE",
                                            "DEALLOCATE", "DECLARE",   "DELETE FROM",
                                            "DISCARD",    "DO",        "DROP",
                                            "END",        "EXECUTE",   "EXPLAIN",
                                            "FETCH",      "GRANT",     "INSERT INTO",
                                            "LISTEN",     "LOCK",      "MOVE",
                                            "NOTIFY",     "PREPARE",   "REINDEX",
                                            "RELEASE",    "RESET",     "REVOKE",
                                            "ROLLBACK",   "SAVEPOINT", "SELECT",
                                            "SET",        "SHOW",      "START TRANSACTION",
                                            "TABLE",      "TRUNCATE",  "UNLISTEN",
                                            "UPDATE",     "VACUUM",    "VALUES",
                                            "WITH"};
constexpr const char* kObjectKinds[] = {
    "DATABASE", "EXTENSION", "FUNCTION", "INDEX", "MATERIALIZED VIEW",
    "ROLE",     "SCHEMA",    "SEQUENCE", "TABLE", "TRIGGER",
    "TYPE",     "USER",      "VIEW"};
constexpr const char* kCreateKinds[] = {
    "DATABASE", "EXTENSION",    "FUNCTION", "INDEX", "MATERIALIZED VIEW", "OR REPLACE",
    "ROLE",     "SCHEMA",       "SEQUENCE", "TABLE", "TEMPORARY",         "TRIGGER",
    "TYPE",     "UNIQUE INDEX", "USER",     "VIEW"};
constexpr const char* kAfterRelation[] = {"AS",           "CROSS JOIN", "FULL JOIN", "GROUP BY",
                                          "INNER JOIN",   "JOIN",       "LEFT JOIN", "LIMIT",
                                          "NATURAL JOIN", "OFFSET",     "ON",        "ORDER BY",
                                          "RIGHT JOIN",   "UNION",      "USING",     "WHERE"};
constexpr const char* kAfterInsertTarget[] = {"DEFAULT VALUES", "SELECT", "VALUES"};
constexpr const char* kAfterDeleteTarget[] = {"RETURNING", "USING", "WHERE"};
constexpr const char* kAfterUpdateTarget[] = {"SET"};
constexpr const char* kAfterCopyTarget[] = {"FROM", "TO"};
constexpr const char* kInto[] = {"INTO"};
constexpr const char* kFrom[] = {"FROM"};
constexpr const char* kBy[] = {"BY"};
constexpr const char* kTransaction[] = {"ISOLATION LEVEL", "TRANSACTION", "WORK"};
constexpr const char* kExplained[] = {"ANALYZE", "DELETE",  "INSERT", "SELECT",
                                      "UPDATE",  "VERBOSE", "WITH"};
constexpr const char* kOnOff[] = {"off", "on"};

// Relation kinds by what the statement does with the relation.
constexpr const char* kReadable = "rpvmfS";
// Letters as in pg_class.relkind; materialized views (m) and sequences (S) are left out, since
// INSERT and UPDATE do not take them as targets.
constexpr const char* kWritable = "rpvf";
constexpr const char* kTables = "rp";

// Words after which a column (or a function) comes.
constexpr const char* kColumnWords[] = {
    "SELECT",   "WHERE", "AND", "OR", "NOT", "ON", "SET", "BY", "HAVING", "RETURNING",
    "DISTINCT", ",",     "(",   "=",  "<",   ">",  "+",   "-",  "*",      "/"};
// Words that end a relation's alias position.
constexpr const char* kClauseWords[] = {
    "WHERE",     "JOIN",    "ON",    "LEFT", "RIGHT",  "INNER",  "FULL",   "CROSS",     "NATURAL",
    "GROUP",     "ORDER",   "LIMIT", "SET",  "VALUES", "USING",  "UNION",  "SELECT",    "OFFSET",
    "RETURNING", "DEFAULT", "FROM",  "TO",   "HAVING", "WINDOW", "EXCEPT", "INTERSECT", "AS"};

// ---- Tokens ----

enum class TokenKind { Word, Punctuation, Command, Variable, Literal };

// Positions are byte offsets into the tokenized text, with `end` one past the last byte: "SELECT
// a" gives 0 to 6 and 7 to 8.
struct Token {
  TokenKind kind;
  std::size_t start;
  std::size_t end;
  bool open = false;  // a literal or quoted word that the text ends inside
};

// The dot belongs to the word, so a qualified name is one token, and so do bytes from 0x80 up, so
// double-byte names hold together. The parameter is unsigned because isalnum is undefined for
// negative values other than EOF.
bool is_completion_word_byte(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c == '.' || c >= 0x80;
}

// Holds a view, so the text must outlive it. `at` is the position its scanning methods share: each
// starts there and leaves it behind what it consumed. Comments yield no token; `in_comment`
// reflects the last one met and can be relied on once next() has returned nothing.
struct Tokenizer {
  std::string_view text;
  int encoding;
  std::size_t at = 0;
  bool in_comment = false;  // the text ends inside a comment

  // Moves by a whole character, so that a second byte equal to a backslash is not taken for one;
  // at least 1, so that each loop ends.
  std::size_t step(std::size_t position) const {
    return position + std::max<std::size_t>(1, character_length(text.data() + position,
                                                                text.size() - position, encoding));
  }

  // Past a quoted part that starts at `at`; open when it does not end.
  bool skip_quoted(char quote) {
    at = step(at);
    while (at < text.size()) {
      if (text[at] == quote) {
        // Two quotes in a row stand for one inside the text: 'it''s' is read to its last quote.
        if (at + 1 < text.size() && text[at + 1] == quote) {
          at += 2;
          continue;
        }
        ++at;
        return false;
      }
      at = step(at);
    }
    return true;
  }

  // Joins quoted and plain parts into one token, so public."My Table" stays whole, blank included.
  // An unclosed quote runs to the end of the text and marks the token open.
  Token word() {
    const std::size_t start = at;
    bool open = false;
    while (at < text.size() && !open) {
      const unsigned char c = static_cast<unsigned char>(text[at]);
      if (c == '"') {
        open = skip_quoted('"');
      } else if (is_completion_word_byte(c)) {
        at = step(at);
      } else {
        break;
      }
    }
    return {TokenKind::Word, start, at, open};
  }

  // Skips blanks and comments, then picks the token by its first byte; nullopt means the text is
  // used up. The tests for a comment and a colon come before the last lines, which would take
  // those signs for punctuation.
  std::optional<Token> next() {
    while (at < text.size() && is_blank_byte(text[at])) ++at;
    if (at >= text.size()) return std::nullopt;
    const std::size_t start = at;
    const char c = text[at];
    if (c == '-' && at + 1 < text.size() && text[at + 1] == '-') {
      const std::size_t end = text.find('\n', at);
      in_comment = end == std::string_view::npos;
      at = in_comment ? text.size() : end;
      return next();
    }
    if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      const std::size_t end = text.find("*/", at + 2);
      in_comment = end == std::string_view::npos;
      at = in_comment ? text.size() : end + 2;
      return next();
    }
    if (c == '\'') {
      const bool open = skip_quoted('\'');
      return Token{TokenKind::Literal, start, at, open};
    }
    if (c == '\\') {
      // A double backslash ends a command's arguments: query text follows.
      if (at + 1 < text.size() && text[at + 1] == '\\') {
        at += 2;
        return Token{TokenKind::Command, start, at};
      }
      at = step(at);
      while (at < text.size() && !is_blank_byte(text[at]) && text[at] != '\\') at = step(at);
      return Token{TokenKind::Command, start, at};
    }
    // Neither colon of a cast starts a variable: in a::int the first is followed by a colon and
    // the second preceded by one, so both become punctuation.
    if (c == ':' && at + 1 < text.size() && text[at + 1] != ':' &&
        (start == 0 || text[start - 1] != ':')) {
      ++at;
      // An opening quote is passed here and a closing one below, so :'name' is one token. The dot
      // is left out of the name, so :schema.orders ends its variable before the dot.
      if (at < text.size() && (text[at] == '\'' || text[at] == '"')) ++at;
      while (at < text.size() && is_completion_word_byte(static_cast<unsigned char>(text[at])) &&
             text[at] != '.')
        at = step(at);
      if (at < text.size() && (text[at] == '\'' || text[at] == '"')) ++at;
      return Token{TokenKind::Variable, start, at};
    }
    if (c == '"' || is_completion_word_byte(static_cast<unsigned char>(c))) return word();
    at = step(at);
    return Token{TokenKind::Punctuation, start, at};
  }
};

// Works byte by byte and may change the second byte of a double-byte character, so the result is
// for comparing with fixed words and not for use as a name.
std::string upper(std::string_view word) {
  std::string result(word);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

bool contains(std::span<const char* const> words, const std::string& word) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* listed) { return word == listed; });
}

// ---- The statement around the cursor ----

struct Statement {
  std::string_view text;
  std::vector<Token> before;  // tokens of the statement before the word
  std::vector<std::string> relations;
  std::vector<std::pair<std::string, std::string>> aliases;  // alias (folded), relation
};

std::string token_text(std::string_view text, const Token& token) {
  return std::string(text.substr(token.start, token.end - token.start));
}

// Brings spellings of a name to one form for comparison: Public.Orders and public."orders" both
// give public.orders.
std::string folded(std::string_view word, int encoding) {
  const TypedName name = read_typed_name(word, encoding);
  return name.qualified ? name.schema + "." + name.name : name.name;
}

// The relations the statement names after FROM, JOIN, UPDATE, INTO and TABLE,
// with their aliases.
void find_relations(Statement& statement, const std::vector<Token>& tokens, int encoding) {
  bool in_from_list = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    const std::string word = upper(token_text(statement.text, token));
    if (token.kind != TokenKind::Word && word != ",") continue;
    const bool introduces = word == "FROM" || word == "JOIN" || word == "UPDATE" ||
                            word == "INTO" || word == "TABLE" || (word == "," && in_from_list);
    if (word == "FROM") in_from_list = true;
    // In "FROM a, b ORDER BY c, d" the comma before b introduces a relation; ORDER clears the
    // flag, so the one before d does not.
    if (contains(kClauseWords, word) && word != "FROM") in_from_list = false;
    // What follows must be a word: in "FROM (SELECT" there is no name to record, and the inner
    // FROM gets its own turn.
    if (!introduces || i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word) continue;
    const Token& relation = tokens[i + 1];
    // The name may be unfinished or not typed yet: in "SELECT FROM WHERE" the word after FROM
    // opens the next clause.
    if (relation.open || contains(kClauseWords, upper(token_text(statement.text, relation))))
      continue;
    const std::string relation_text = token_text(statement.text, relation);
    statement.relations.push_back(relation_text);
    std::size_t alias = i + 2;
    if (alias < tokens.size() && upper(token_text(statement.text, tokens[alias])) == "AS") ++alias;
    // In "FROM orders o" the alias is o; in "FROM orders WHERE" the word is a clause word, and no
    // alias is recorded.
    if (alias < tokens.size() && tokens[alias].kind == TokenKind::Word && !tokens[alias].open &&
        !contains(kClauseWords, upper(token_text(statement.text, tokens[alias]))))
      statement.aliases.emplace_back(folded(token_text(statement.text, tokens[alias]), encoding),
                                     relation_text);
  }
}

CompletionRequest keywords(std::span<const char* const> words) {
  CompletionRequest request;
  request.kind = CompletionKind::Keyword;
  request.keywords = words;
  return request;
}

CompletionRequest names(CompletionKind kind, const char* kinds = "") {
  CompletionRequest request;
  request.kind = kind;
  request.relation_kinds = kinds;
  return request;
}

// The relation kinds a word after DROP/ALTER + kind names.
std::optional<CompletionRequest> after_object_kind(const std::string& kind) {
  if (kind == "TABLE") return names(CompletionKind::Relation, kTables);
  if (kind == "VIEW") return names(CompletionKind::Relation, "v");
  if (kind == "SEQUENCE") return names(CompletionKind::Relation, "S");
  if (kind == "INDEX") return names(CompletionKind::Relation, "i");
  if (kind == "SCHEMA") return names(CompletionKind::Schema);
  if (kind == "FUNCTION") return names(CompletionKind::Function);
  if (kind == "DATABASE") return names(CompletionKind::Database);
  return std::nullopt;
}

// The clause the word is in: the last of FROM and the column words before it.
std::string current_clause(const Statement& statement) {
  // Walks backwards, so the nearest clause wins: after "SELECT a FROM t WHERE b" it is WHERE. An
  // empty string means that none came before.
  for (auto token = statement.before.rbegin(); token != statement.before.rend(); ++token) {
    if (token->kind != TokenKind::Word) continue;
    const std::string word = upper(token_text(statement.text, *token));
    if (word == "FROM" || word == "SELECT" || word == "WHERE" || word == "SET" || word == "ON" ||
        word == "BY" || word == "HAVING" || word == "VALUES")
      return word;
  }
  return {};
}

// The first rule that fits decides, so their order matters. They look at the last token, the one
// before it and, for some, the current clause.
CompletionRequest sql_request(const Statement& statement) {
  const std::vector<Token>& before = statement.before;
  if (before.empty()) return keywords(kStatementStarts);
  const Token& last_token = before.back();
  if (last_token.kind == TokenKind::Literal || last_token.kind == TokenKind::Variable) {
    return {};
  }
  const std::string last = upper(token_text(statement.text, last_token));
  const std::string second =
      before.size() > 1 ? upper(token_text(statement.text, before[before.size() - 2])) : "";
  const bool last_is_name = last_token.kind == TokenKind::Word;
  // Must come before the single-word rules: "DROP TABLE" offers the kinds in kTables, whereas
  // TABLE by itself offers the wider kReadable further down.
  if (second == "DROP" || second == "ALTER") {
    if (auto request = after_object_kind(last)) return *request;
  }
  if (last == "INSERT") return keywords(kInto);
  if (last == "DELETE") return keywords(kFrom);
  if (last == "CREATE") return keywords(kCreateKinds);
  if (last == "DROP" || last == "ALTER") return keywords(kObjectKinds);
  if (last == "ORDER" || last == "GROUP") return keywords(kBy);
  if (last == "BEGIN" || last == "START") return keywords(kTransaction);
  if (last == "EXPLAIN") return keywords(kExplained);
  if (last == "FROM" || last == "JOIN" || last == "TABLE" || last == "COPY")
    return names(CompletionKind::Relation, kReadable);
  if (last == "INTO" || last == "UPDATE") return names(CompletionKind::Relation, kWritable);
  if (last == "TRUNCATE" || last == "LOCK" || last == "VACUUM" || last == "ANALYZE")
    return names(CompletionKind::Relation, kTables);
  if (last == "DATABASE") return names(CompletionKind::Database);
  if (last == "SCHEMA") return names(CompletionKind::Schema);
  if (last == "FUNCTION" || last == "CALL") return names(CompletionKind::Function);
  // A word that is no clause word is taken for the name just finished, and the word before it says
  // which keywords can follow: "UPDATE orders" leads to SET.
  if (last_is_name && !contains(kClauseWords, last)) {
    if (second == "FROM" || second == "JOIN" || second == ",") {
      if (current_clause(statement) == "FROM") return keywords(kAfterRelation);
    }
    if (second == "UPDATE") return keywords(kAfterUpdateTarget);
    if (second == "INTO") return keywords(kAfterInsertTarget);
    if (second == "COPY") return keywords(kAfterCopyTarget);
    if (before.size() >= 3 &&
        upper(token_text(statement.text, before[before.size() - 3])) == "DELETE" &&
        second == "FROM")
      return keywords(kAfterDeleteTarget);
  }
  // Placed before the column rule, whose list holds the comma too: "FROM a," wants a relation,
  // "SELECT a," a column.
  if (last == "," && current_clause(statement) == "FROM")
    return names(CompletionKind::Relation, kReadable);
  if (contains(kColumnWords, last)) return names(CompletionKind::Column);
  return {};
}

// ---- Backslash commands and their arguments ----

bool is_file_command(const std::string& name) {
  static constexpr const char* kFileCommands[] = {
      "i", "include", "o", "out", "e", "edit", "w", "write", "g", "s", "lo_import", "gx", "cd"};
  return contains(kFileCommands, name);
}

// The request for the argument `index` (from 0) of the command.
CompletionRequest argument_request(const std::string& command, std::size_t index,
                                   const std::string& previous) {
  if (is_file_command(command) && index == 0) return names(CompletionKind::File);
  if (command == "lo_export" && index == 1) return names(CompletionKind::File);
  if ((command == "c" || command == "connect") && index == 0)
    return names(CompletionKind::Database);
  if ((command == "set" || command == "unset") && index == 0)
    return names(CompletionKind::VariableName);
  if (command == "timing" && index == 0) return keywords(kOnOff);
  if (command == "getenv" && index == 0) return names(CompletionKind::VariableName);
  if ((command == "sf" || command == "sf+" || command == "ef") && index == 0)
    return names(CompletionKind::Function);
  if ((command == "sv" || command == "sv+" || command == "ev") && index == 0)
    return names(CompletionKind::Relation, "v");
  const std::string lowered = upper(command);
  if (lowered == "COPY") {
    if (index == 0) return names(CompletionKind::Relation, kReadable);
    const std::string word = upper(previous);
    // In "\copy orders from " the previous argument is from, so a path comes next.
    if (word == "FROM" || word == "TO") return names(CompletionKind::File);
    return {};
  }
  if (command == "z" && index == 0) return names(CompletionKind::Relation, kTables);
  // A \d row says what its pattern names.
  const CommandEntry* entry = find_command(command.c_str());
  // A row describes the pattern its command takes, and that is the first argument; later ones get
  // no candidates.
  if (entry == nullptr || index != 0) return {};
  switch (entry->names.kind) {
    case PatternNames::NoNames: return {};
    case PatternNames::Relations:
      return names(CompletionKind::Relation, entry->names.relation_kinds);
    case PatternNames::Functions: return names(CompletionKind::Function);
    case PatternNames::Schemas: return names(CompletionKind::Schema);
  }
  return {};
}

// The word of an argument: from the last blank before the cursor.
std::size_t argument_word_start(std::string_view line, std::size_t from, std::size_t cursor) {
  std::size_t start = cursor;
  while (start > from && !is_blank_byte(line[start - 1])) --start;
  return start;
}

// Arguments are blank-separated words; a quoted one keeps its blanks.
std::vector<std::string> argument_words(std::string_view text, int encoding) {
  std::vector<std::string> words;
  // Borrowed for its quote and character stepping; next() is not called, since arguments split at
  // blanks and not by SQL tokens.
  Tokenizer tokenizer{text, encoding};
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank_byte(text[at])) ++at;
    if (at >= text.size()) break;
    const std::size_t start = at;
    while (at < text.size() && !is_blank_byte(text[at])) {
      if (text[at] == '\'' || text[at] == '"') {
        tokenizer.at = at;
        tokenizer.skip_quoted(text[at]);
        at = tokenizer.at;
      } else {
        at = tokenizer.step(at);
      }
    }
    words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

CompletionRequest command_argument_request(std::string_view line, const Token& command,
                                           std::size_t cursor, int encoding) {
  const std::string name(line.substr(command.start + 1, command.end - command.start - 1));
  const std::size_t word_start = argument_word_start(line, command.end, cursor);
  // The number of words found is the index of the one being typed: for "\copy orders from fi" they
  // are orders and from, so the index is 2.
  const std::vector<std::string> earlier =
      argument_words(line.substr(command.end, word_start - command.end), encoding);
  const std::string word(line.substr(word_start, cursor - word_start));
  // Arguments take variables too (the argument scanner substitutes them).
  CompletionRequest request =
      word.size() > 0 && word[0] == ':'
          ? names(CompletionKind::Variable)
          : argument_request(name, earlier.size(), earlier.empty() ? "" : earlier.back());
  request.word_start = word_start;
  request.word = word;
  if (request.kind == CompletionKind::Variable && word.size() > 1 &&
      (word[1] == '\'' || word[1] == '"'))
    request.variable_quote = word[1];
  return request;
}

// The last backslash command of the line before the cursor whose arguments
// the cursor is in (none after a double backslash).
std::optional<Token> open_command(const std::vector<Token>& line_tokens, std::string_view line) {
  // Searching from the end makes the latest command count: in "\echo x \dt or" it is \dt.
  for (auto token = line_tokens.rbegin(); token != line_tokens.rend(); ++token) {
    if (token->kind != TokenKind::Command) continue;
    if (line.substr(token->start, token->end - token->start) == "\\\\") return std::nullopt;
    return *token;
  }
  return std::nullopt;
}

std::vector<Token> all_tokens(Tokenizer& tokenizer) {
  std::vector<Token> tokens;
  while (std::optional<Token> token = tokenizer.next()) tokens.push_back(*token);
  return tokens;
}

// The tokens of the statement the position is in: after the last ";" before it.
std::vector<Token> statement_tokens(std::string_view text, const std::vector<Token>& tokens,
                                    std::size_t position, bool before_only) {
  std::vector<Token> statement;
  for (const Token& token : tokens) {
    // A semicolon inside a literal or a quoted name is part of that token and does not split the
    // statement.
    const bool semicolon = token.kind == TokenKind::Punctuation && text[token.start] == ';';
    // The word itself starts at `position` and so falls into the other branch: it is left out of
    // the tokens before it, but kept when the whole statement is wanted.
    if (token.start < position) {
      if (semicolon)
        statement.clear();
      else if (token.kind != TokenKind::Command)
        statement.push_back(token);
    } else {
      if (before_only || semicolon) break;
      statement.push_back(token);
    }
  }
  return statement;
}

// The word the cursor ends, if it ends one: (start, kind).
std::optional<Token> word_at_cursor(const std::vector<Token>& tokens, std::size_t cursor) {
  // In "SELECT na" the last token ends at 9 with the cursor and is the word; in "SELECT " it ends
  // at 6, the cursor is at 7, and a new word begins.
  if (tokens.empty() || tokens.back().end != cursor) return std::nullopt;
  const Token& last = tokens.back();
  if (last.kind == TokenKind::Punctuation) return std::nullopt;
  return last;
}

CompletionRequest sql_word_request(std::string_view text, const std::vector<Token>& tokens,
                                   const std::optional<Token>& word, std::size_t cursor,
                                   int encoding) {
  const std::size_t word_start = word ? word->start : cursor;
  Statement statement;
  statement.text = text;
  // Two selections are needed: the rules see what precedes the word, while relations are gathered
  // from the whole statement. With the cursor between SELECT and FROM in "SELECT  FROM orders",
  // the columns of orders can so be offered.
  statement.before = statement_tokens(text, tokens, word_start, true);
  find_relations(statement, statement_tokens(text, tokens, word_start, false), encoding);
  CompletionRequest request = sql_request(statement);
  request.word_start = word_start;
  request.word = std::string(text.substr(word_start, cursor - word_start));
  const TypedName typed = read_typed_name(request.word, encoding);
  // "alias." or "relation." names the columns of that relation.
  if (typed.qualified && request.kind != CompletionKind::Nothing) {
    // In "SELECT o.na FROM orders o" the qualifier o equals the alias, and the columns of orders
    // are wanted. Aliases go first, because in SQL an alias hides the relation's own name.
    for (const auto& [alias, relation] : statement.aliases) {
      if (alias == typed.schema) {
        request.kind = CompletionKind::Column;
        request.relations = {relation};
        return request;
      }
    }
    for (const std::string& relation : statement.relations) {
      if (folded(relation, encoding) == typed.schema) {
        request.kind = CompletionKind::Column;
        request.relations = {relation};
        return request;
      }
    }
  }
  // Without a matching qualifier the column may belong to each relation named; an empty list makes
  // the lookup offer functions instead.
  if (request.kind == CompletionKind::Column) request.relations = statement.relations;
  return request;
}

}  // namespace

// Splits the word at dots outside quotes and folds it as the server would: plain ASCII letters go
// to lower case, quoted parts stay. An unfinished quote is accepted, since the word is still being
// typed: Public."My Ta gives schema public, name My Ta, qualified and quoted.
TypedName read_typed_name(std::string_view word, int encoding) {
  TypedName typed;
  std::string part;
  bool quoted_part = false;
  std::size_t at = 0;
  while (at < word.size()) {
    const char c = word[at];
    if (c == '"') {
      quoted_part = true;
      ++at;
      while (at < word.size()) {
        if (word[at] == '"') {
          if (at + 1 < word.size() && word[at + 1] == '"') {
            part.push_back('"');
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        const std::size_t length = std::max<std::size_t>(
            1, character_length(word.data() + at, word.size() - at, encoding));
        part.append(word.substr(at, length));
        at += length;
      }
      continue;
    }
    if (c == '.') {
      // Each dot overwrites the schema found before: a.b.c ends with schema b and name c.
      typed.schema = part;
      typed.qualified = true;
      part.clear();
      quoted_part = false;
      ++at;
      continue;
    }
    const std::size_t length =
        std::max<std::size_t>(1, character_length(word.data() + at, word.size() - at, encoding));
    // The length test keeps the second byte of a double-byte character, which may equal a capital
    // letter, from being folded.
    if (length == 1 && c >= 'A' && c <= 'Z') {
      part.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      part.append(word.substr(at, length));
    }
    at += length;
  }
  typed.name = part;
  typed.quoted = quoted_part;
  return typed;
}

CompletionRequest analyse_completion(std::string_view earlier, std::string_view line,
                                     std::size_t cursor, int encoding) {
  cursor = std::min(cursor, line.size());
  // The cut makes the word end at the cursor even in the middle of a name, and lets `in_comment`
  // tell whether the cursor is in a comment.
  const std::string_view before_cursor = line.substr(0, cursor);
  Tokenizer line_tokenizer{before_cursor, encoding};
  const std::vector<Token> line_tokens = all_tokens(line_tokenizer);
  if (line_tokenizer.in_comment) return {};
  if (const std::optional<Token> command = open_command(line_tokens, line)) {
    // A cursor right behind the command's last byte is still typing its name; further on, it is in
    // the arguments.
    if (command->end == cursor) {
      CompletionRequest request = names(CompletionKind::Command);
      request.word_start = command->start;
      request.word = std::string(line.substr(command->start, cursor - command->start));
      return request;
    }
    return command_argument_request(line, *command, cursor, encoding);
  }
  const std::optional<Token> word = word_at_cursor(line_tokens, cursor);
  if (word && word->kind == TokenKind::Literal) return {};
  if (word && word->kind == TokenKind::Variable) {
    CompletionRequest request = names(CompletionKind::Variable);
    request.word_start = word->start;
    request.word = std::string(line.substr(word->start, cursor - word->start));
    if (request.word.size() > 1 && (request.word[1] == '\'' || request.word[1] == '"'))
      request.variable_quote = request.word[1];
    return request;
  }
  // The statement: earlier lines and the whole line, the cursor's place in it.
  std::string text(earlier);
  // The newline keeps the last word typed earlier and the first of this line apart, and ends a
  // line comment.
  if (!text.empty()) text.push_back('\n');
  // Length of what comes before the line, newline included: with "SELECT a" typed earlier it is 9,
  // and a word at 0 to 2 moves to 9 to 11.
  const std::size_t offset = text.size();
  text.append(line);
  Tokenizer tokenizer{text, encoding};
  std::vector<Token> tokens = all_tokens(tokenizer);
  std::optional<Token> shifted;
  if (word) shifted = Token{word->kind, word->start + offset, word->end + offset, word->open};
  CompletionRequest request = sql_word_request(text, tokens, shifted, cursor + offset, encoding);
  // The caller counts within its own line, so the start moves back by the same amount.
  request.word_start -= offset;
  return request;
}
