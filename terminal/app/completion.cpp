/*
 * Turns the word before the cursor into a sorted list of candidates without duplicates. The input
 * loop first hands over the earlier lines of the statement, which stay in a file-wide string until
 * the next read; a Tab then reaches complete_for_terminal through the callback that
 * attach_completion installs. There analyse_completion decides the kind of word wanted, and one
 * helper for that kind collects the matches. Candidates are whole words from word_start on, so a
 * qualifier, folder or colon already typed is put back in front. `finished` is cleared when a lone
 * candidate can be typed further.
 */
#include "terminal/app/completion.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "platform/system_text.h"
#include "terminal/app/completion_context.h"
#include "terminal/catalog/completion_names.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/side_query.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

// The line editor's completer is a C callback that takes no state of ours: the
// lines of the statement typed before this one, which the input loop gives
// before each read, and the terminal attach_completion was given.
std::string statement_start;
// Not owned, and null until attach_completion runs; the terminal must outlive the last Tab,
// because the callback dereferences this pointer.
Terminal* completing_for = nullptr;

// Folds ASCII letters by hand, so the locale has no say and bytes from 0x80 up must match exactly.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// The word carries its backslash, so each name gets one before the comparison: "\d" matches "\dt"
// but not "\ed".
std::vector<std::string> command_names(const std::string& word) {
  std::vector<std::string> names;
  const auto offer = [&](const char* name) {
    const std::string typed = std::string("\\") + name;
    if (typed.starts_with(word)) names.push_back(typed);
  };
  for (const CommandEntry& entry : command_table_rows()) {
    // A family row stands for several names, given as an array that ends in a null pointer; they
    // are offered even where the row has no handler.
    if (entry.family_members != nullptr) {
      for (const char* const* member = entry.family_members; *member != nullptr; ++member)
        offer(*member);
    } else if (entry.handler != nullptr) {  // a word held back is not offered
      for (const std::string& spelling : row_spellings(entry)) offer(spelling.c_str());
    }
  }
  return names;
}

// Keywords in the letter case the word was begun in (upper when it is empty).
std::vector<std::string> keyword_candidates(const CompletionRequest& request) {
  // The first letter decides: "sel" brings "select", while "Sel" and an empty word bring "SELECT".
  const bool lower = !request.word.empty() && request.word[0] >= 'a' && request.word[0] <= 'z';
  std::vector<std::string> candidates;
  for (const char* keyword : request.keywords) {
    if (!starts_with_ignoring_case(keyword, request.word)) continue;
    std::string shown = keyword;
    // Keywords listed in lower case, such as those for \timing, stay so whatever case was typed.
    const bool listed_lower = !shown.empty() && shown[0] >= 'a' && shown[0] <= 'z';
    if (lower && !listed_lower)
      for (char& c : shown)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    candidates.push_back(shown);
  }
  return candidates;
}

// Whether the server would read the name unquoted as itself: lower-case ASCII
// letters, digits, underscores and double-byte characters, not starting with a digit.
bool name_needs_quotes(const std::string& name, int encoding) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '$') return true;
  for (std::size_t at = 0; at < name.size();) {
    // Steps by whole characters, since the second byte of a double-byte one may look like an ASCII
    // capital or sign; the minimum of 1 keeps the loop moving should a length of 0 come back.
    const std::size_t length =
        std::max<std::size_t>(1, character_length(name.data() + at, name.size() - at, encoding));
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (length == 1 && c < 0x80 &&
        !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
      return true;
    at += length;
  }
  return false;
}

// The part of the word before its last part (the schema and the dot).
std::string qualifier_of(const std::string& word, int encoding) {
  std::size_t last_dot = std::string::npos;
  bool in_quotes = false;
  for (std::size_t at = 0; at < word.size();) {
    const char c = word[at];
    // A doubled quote inside a quoted part flips the flag twice and leaves it as it was. A dot
    // between quotes does not count, so "a.b".c is split before the c.
    if (c == '"') in_quotes = !in_quotes;
    if (c == '.' && !in_quotes) last_dot = at;
    at += std::max<std::size_t>(1, character_length(word.data() + at, word.size() - at, encoding));
  }
  return last_dot == std::string::npos ? "" : word.substr(0, last_dot + 1);
}

std::vector<std::string> catalog_candidates(ServerSession& session,
                                            const CompletionRequest& request, bool& finished) {
  PGconn* connection = session.connection.get();
  const int encoding = session.client_encoding;
  const TypedName typed = read_typed_name(request.word, encoding);
  std::vector<std::string> found;
  // Without a dot typed, a relation may also be begun by its schema's name:
  // both lists come from one lookup.
  const bool with_schemas = request.kind == CompletionKind::Relation && !typed.qualified;
  std::vector<std::string> schemas;
  switch (request.kind) {
    case CompletionKind::Relation:
      if (with_schemas) {
        RelationAndSchemaNames names =
            catalog_relation_and_schema_names(connection, request.relation_kinds, typed.name);
        found = std::move(names.relations);
        schemas = std::move(names.schemas);
      } else {
        found =
            catalog_relation_names(connection, request.relation_kinds, typed.schema, typed.name);
      }
      break;
    case CompletionKind::Column:
      // With no relation known yet, as in a SELECT list before its FROM is written, function names
      // are what can be offered.
      found = request.relations.empty()
                  ? catalog_function_names(connection, "", typed.name)
                  : catalog_column_names(connection, request.relations, typed.name);
      break;
    case CompletionKind::Function:
      found = catalog_function_names(connection, typed.schema, typed.name);
      break;
    case CompletionKind::Schema: found = catalog_schema_names(connection, typed.name); break;
    case CompletionKind::Database: found = catalog_database_names(connection, typed.name); break;
    // Not catalog names: completed elsewhere.
    case CompletionKind::Nothing:
    case CompletionKind::Command:
    case CompletionKind::Keyword:
    case CompletionKind::File:
    case CompletionKind::Variable:
    case CompletionKind::VariableName: break;
  }
  // Taken from the word as typed, not from typed.schema, which has lost its quotes and letter
  // case.
  const std::string qualifier = typed.qualified ? qualifier_of(request.word, encoding) : "";
  std::vector<std::string> candidates;
  for (const std::string& name : found) {
    // A quote the user opened is kept up even where the name could do without it.
    const bool quote = typed.quoted || name_needs_quotes(name, encoding);
    candidates.push_back(qualifier + (quote ? sql_quoted_name(name) : name));
  }
  if (with_schemas) {
    for (const std::string& schema : schemas) {
      // System schemas stay out of the list until their beginning is typed: "p" does not bring
      // pg_catalog, "pg_" does.
      if (schema.starts_with("pg_") && !typed.name.starts_with("pg_")) continue;
      if (schema == "information_schema" && !typed.name.starts_with("inf")) continue;
      const bool quote = typed.quoted || name_needs_quotes(schema, encoding);
      candidates.push_back((quote ? sql_quoted_name(schema) : schema) + ".");
    }
    // A lone schema is half a name: the word stays open so that the relation can follow the dot.
    if (candidates.size() == 1 && candidates[0].back() == '.') finished = false;
  }
  return candidates;
}

std::vector<std::string> file_candidates(const std::string& word, bool& finished) {
  // A plain byte search is enough, for second bytes in Shift_JIS start at 0x40 and '/' is 0x2F.
  const std::size_t slash = word.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : word.substr(0, slash + 1);
  const std::string start = slash == std::string::npos ? word : word.substr(slash + 1);
  // The home folder is put in for the lookup alone; with HOME at /home/u, "~/no" searches /home/u/
  // and still offers "~/notes".
  std::string looked_in = folder;
  if (looked_in.starts_with("~/")) {
    if (const char* home = std::getenv("HOME")) looked_in = std::string(home) + looked_in.substr(1);
  }
  std::vector<std::string> candidates;
  const std::optional<std::string> system_folder = system_text_from_sjis(looked_in);
  if (!system_folder) return candidates;
  for (const DirectoryEntry& entry : directory_entries(system_folder->c_str())) {
    const std::optional<std::string> name = sjis_from_system_text(entry.name);
    if (!name || !name->starts_with(start)) continue;
    // Names that begin with a dot appear when the typed part begins with one too.
    if ((*name)[0] == '.' && !start.starts_with(".")) continue;
    candidates.push_back(folder + *name + (entry.is_directory ? "/" : ""));
  }
  if (candidates.size() == 1 && candidates[0].back() == '/') finished = false;
  return candidates;
}

std::vector<std::string> variable_candidates(const VariableStore* store,
                                             const CompletionRequest& request) {
  const bool with_colon = request.kind == CompletionKind::Variable;
  // Counts the colon and the quote to take off before comparing: ":'na" loses 2 bytes and "na" is
  // matched.
  const std::size_t skipped = with_colon ? (request.variable_quote != 0 ? 2 : 1) : 0;
  const std::string start = request.word.substr(std::min(skipped, request.word.size()));
  std::vector<std::string> candidates;
  if (store == nullptr) return candidates;
  // The walk starts at the second entry, so a store that is not null must hold at least one.
  for (auto entry = std::next(store->entries.begin()); entry != store->entries.end(); ++entry) {
    if (!entry->name.starts_with(start)) continue;
    std::string candidate = entry->name;
    if (with_colon) {
      const std::string quote =
          request.variable_quote != 0 ? std::string(1, request.variable_quote) : "";
      candidate = ":" + quote + candidate + quote;
    }
    candidates.push_back(candidate);
  }
  return candidates;
}

}  // namespace

void completion_set_statement_start(const std::string& earlier_lines) {
  statement_start = earlier_lines;
  // Statements may have run since the last line: the first Tab of this one
  // reads the user's search_path again, the later ones take it as read.
  side_query_search_path_may_change();
}

LineCompletion complete_for_terminal(Terminal& terminal, const std::string& line,
                                     std::size_t cursor) {
  const CompletionRequest request =
      analyse_completion(statement_start, line, cursor, terminal.session.client_encoding);
  LineCompletion completion;
  completion.word_start = request.word_start;
  switch (request.kind) {
    case CompletionKind::Nothing: return completion;
    case CompletionKind::Command: completion.candidates = command_names(request.word); break;
    case CompletionKind::Keyword: completion.candidates = keyword_candidates(request); break;
    case CompletionKind::Relation:
    case CompletionKind::Column:
    case CompletionKind::Function:
    case CompletionKind::Schema:
    case CompletionKind::Database:
      completion.candidates = catalog_candidates(terminal.session, request, completion.finished);
      break;
    case CompletionKind::File:
      completion.candidates = file_candidates(request.word, completion.finished);
      break;
    case CompletionKind::Variable:
    case CompletionKind::VariableName:
      completion.candidates = variable_candidates(terminal.variables.get(), request);
      break;
  }
  // std::unique drops neighbouring equals only, so the sort must come first.
  std::sort(completion.candidates.begin(), completion.candidates.end());
  completion.candidates.erase(
      std::unique(completion.candidates.begin(), completion.candidates.end()),
      completion.candidates.end());
  return completion;
}

void attach_completion(Terminal& terminal) {
  // Set before the completer is handed over, which has no captures and reads this pointer at each
  // Tab; attaching another terminal redirects later Tabs to it.
  completing_for = &terminal;
  line_editor_set_completer([](const std::string& line, std::size_t cursor) {
    return complete_for_terminal(*completing_for, line, cursor);
  });
}
