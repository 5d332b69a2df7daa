/*
 * Turns a typed command name into a table row, and its argument text into values a handler can
 * take. find_command walks one constant table and returns the first row whose match rule accepts
 * the name; the row carries the handler, the way arguments are read and, for catalog lists, the
 * data to run. scan_arguments then fills call.scanned by that row's argument mode, so call.entry
 * must be set before it runs. Handlers take the values in order through next_argument, which
 * counts them in call.taken, or read the unscanned text through trimmed_arguments.
 */
#include "terminal/commands/command_table.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "terminal/catalog/list_rows.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/name_bytes.h"
#include "terminal/text/shift_jis.h"

namespace {

// The \d rows. The 2001 terminal's members are prefix rows, as its one rule says: the
// second letter picks the list, the rest of the name matters only where said
// (\dtv+ is \dt's row with the letters tv+). Today's members are exact rows
// that take the variants they name. A catalog list is a list_row: its row of
// data in list_rows.h, run by catalog_list_command.
constexpr ArgumentNames relations(const char* kinds) { return {PatternNames::Relations, kinds}; }
// The kinds are empty because only relation patterns are narrowed by kind letters.
constexpr ArgumentNames kFunctionNames{PatternNames::Functions, ""};
constexpr ArgumentNames kSchemaNames{PatternNames::Schemas, ""};

// A pattern row with a handler of its own. The two null fields are the family's member list and
// the catalog list, which such a row does not have.
constexpr CommandEntry describe_row(const char* name, NameMatch match, const char* variants,
                                    CommandHandler handler, ArgumentNames names = {}) {
  return {name, match, ArgumentMode::PatternArguments, handler, nullptr, variants, nullptr, names};
}

// A pattern row without code of its own: these rows share catalog_list_command, and the stored
// list is what tells them apart. The row keeps the list's address, so the list must be a constant
// that lives as long as the table.
constexpr CommandEntry list_row(const char* name, NameMatch match, const char* variants,
                                const CatalogList& list, ArgumentNames names = {}) {
  return {name,  match, ArgumentMode::PatternArguments, catalog_list_command, nullptr, variants,
          &list, names};
}

// Short names for the two match rules of the \d rows, to keep each row on one line.
constexpr NameMatch kOwnLetters = NameMatch::MatchPrefix;
constexpr NameMatch kExact = NameMatch::MatchExact;
// Ends with null because the row holds only a pointer and no count. The "lo_" row matches by
// prefix, so find_command also returns it for names that are not in this list.
constexpr const char* kLargeObjectMembers[] = {"lo_export", "lo_import", "lo_list", "lo_unlink",
                                               nullptr};

// The order matters only where rows could both match; no two \d rows do (no
// other name begins with a prefix row's name, and an exact row takes only its
// variant letters after its name).
constexpr CommandEntry kCommandTable[] = {
    {"a", NameMatch::MatchExact, ArgumentMode::NoArguments, toggle_aligned_command},
    {"C", NameMatch::MatchExact, ArgumentMode::PlainArguments, title_command},
    {"c", NameMatch::MatchExact, ArgumentMode::PlainArguments, connect_command},
    {"connect", NameMatch::MatchExact, ArgumentMode::PlainArguments, connect_command},
    {"conninfo", NameMatch::MatchExact, ArgumentMode::NoArguments, conninfo_command},
    {"copy", NameMatch::MatchIgnoreCase, ArgumentMode::RawArguments, client_copy_command},
    {"copyright", NameMatch::MatchExact, ArgumentMode::NoArguments, copyright_command},
    describe_row("d", kExact, "", describe_command, relations("rpvmSfi")),
    describe_row("d+", kOwnLetters, "", describe_command, relations("rpvmSfi")),
    describe_row("dt", kOwnLetters, "+", list_relations_command, relations("rp")),
    describe_row("di", kOwnLetters, "+", list_relations_command, relations("iI")),
    describe_row("ds", kOwnLetters, "+", list_relations_command, relations("S")),
    describe_row("dv", kOwnLetters, "+", list_relations_command, relations("vm")),
    describe_row("dS", kOwnLetters, "+", list_relations_command),
    list_row("da", kOwnLetters, "", list_rows::kAggregates),
    list_row("dd", kOwnLetters, "", list_rows::kComments),
    list_row("df", kOwnLetters, "+", list_rows::kFunctions, kFunctionNames),
    describe_row("dl", kOwnLetters, "", describe_large_objects_command),
    list_row("do", kOwnLetters, "", list_rows::kOperators),
    list_row("dp", kOwnLetters, "", list_rows::kPermissions, relations("rp")),
    list_row("dT", kOwnLetters, "+", list_rows::kTypes),
    list_row("dn", kExact, "+", list_rows::kSchemas, kSchemaNames),
    list_row("du", kExact, "+", list_rows::kRoles),
    list_row("dg", kExact, "+", list_rows::kRoles),
    list_row("dx", kExact, "+", list_rows::kExtensions),
    list_row("dm", kExact, "S+", list_rows::kMaterializedViews, relations("m")),
    list_row("dE", kExact, "S+", list_rows::kForeignRelations, relations("f")),
    list_row("dP", kExact, "S+", list_rows::kPartitionedRelations, relations("pI")),
    list_row("dD", kExact, "S+", list_rows::kDomains),
    list_row("dc", kExact, "S+", list_rows::kConversions),
    list_row("dC", kExact, "+", list_rows::kCasts),
    list_row("dL", kExact, "S+", list_rows::kLanguages),
    list_row("dy", kExact, "+", list_rows::kEventTriggers),
    list_row("dRp", kExact, "+", list_rows::kPublications),
    list_row("dRs", kExact, "+", list_rows::kSubscriptions),
    list_row("des", kExact, "+", list_rows::kForeignServers),
    list_row("det", kExact, "+", list_rows::kForeignTables, relations("f")),
    list_row("deu", kExact, "+", list_rows::kUserMappings),
    list_row("dew", kExact, "+", list_rows::kForeignDataWrappers),
    list_row("dF", kExact, "S+", list_rows::kTextSearchConfigurations),
    list_row("dFd", kExact, "S+", list_rows::kTextSearchDictionaries),
    list_row("dFp", kExact, "S+", list_rows::kTextSearchParsers),
    list_row("dFt", kExact, "S+", list_rows::kTextSearchTemplates),
    list_row("dO", kExact, "S+", list_rows::kCollations),
    list_row("drds", kExact, "", list_rows::kRoleSettings),
    list_row("dA", kExact, "+", list_rows::kAccessMethods),
    list_row("dAc", kExact, "+", list_rows::kOperatorClasses),
    list_row("dAf", kExact, "+", list_rows::kOperatorFamilies),
    list_row("dAo", kExact, "+", list_rows::kOperatorFamilyOperators),
    list_row("dAp", kExact, "", list_rows::kOperatorFamilyFunctions),
    list_row("db", kExact, "+", list_rows::kTablespaces),
    list_row("dX", kExact, "", list_rows::kExtendedStatistics),
    {"e", NameMatch::MatchExact, ArgumentMode::PlainArguments, edit_buffer_command},
    {"edit", NameMatch::MatchExact, ArgumentMode::PlainArguments, edit_buffer_command},
    {"echo", NameMatch::MatchExact, ArgumentMode::PlainArguments, echo_command},
    {"elif", NameMatch::MatchExact, ArgumentMode::ConditionArguments, elif_command},
    {"else", NameMatch::MatchExact, ArgumentMode::ConditionArguments, else_command},
    {"endif", NameMatch::MatchExact, ArgumentMode::ConditionArguments, endif_command},
    {"qecho", NameMatch::MatchExact, ArgumentMode::PlainArguments, query_echo_command},
    {"encoding", NameMatch::MatchExact, ArgumentMode::PlainArguments, encoding_command},
    {"f", NameMatch::MatchExact, ArgumentMode::PlainArguments, field_separator_command},
    {"g", NameMatch::MatchExact, ArgumentMode::TargetArguments, send_buffer_command},
    {"h", NameMatch::MatchExact, ArgumentMode::RawArguments, sql_help_command},
    {"help", NameMatch::MatchExact, ArgumentMode::RawArguments, sql_help_command},
    {"H", NameMatch::MatchExact, ArgumentMode::NoArguments, toggle_html_command},
    {"html", NameMatch::MatchExact, ArgumentMode::NoArguments, toggle_html_command},
    {"i", NameMatch::MatchExact, ArgumentMode::PlainArguments, include_command},
    {"if", NameMatch::MatchExact, ArgumentMode::ConditionArguments, if_command},
    {"include", NameMatch::MatchExact, ArgumentMode::PlainArguments, include_command},
    {"l", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"list", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"l+", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"list+", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"lo_", NameMatch::MatchPrefix, ArgumentMode::PlainArguments, large_object_family_command,
     kLargeObjectMembers},
    {"o", NameMatch::MatchExact, ArgumentMode::TargetArguments, output_command},
    {"out", NameMatch::MatchExact, ArgumentMode::TargetArguments, output_command},
    {"p", NameMatch::MatchExact, ArgumentMode::NoArguments, print_buffer_command},
    {"print", NameMatch::MatchExact, ArgumentMode::NoArguments, print_buffer_command},
    {"pset", NameMatch::MatchExact, ArgumentMode::PlainArguments, pset_command},
    {"q", NameMatch::MatchExact, ArgumentMode::NoArguments, quit_command},
    {"quit", NameMatch::MatchExact, ArgumentMode::NoArguments, quit_command},
    {"r", NameMatch::MatchExact, ArgumentMode::NoArguments, reset_buffer_command},
    {"reset", NameMatch::MatchExact, ArgumentMode::NoArguments, reset_buffer_command},
    // pg_dump writes these around every dump; the key is read unscanned.
    {"restrict", NameMatch::MatchExact, ArgumentMode::RawArguments, restrict_command},
    {"unrestrict", NameMatch::MatchExact, ArgumentMode::RawArguments, unrestrict_command},
    {"s", NameMatch::MatchExact, ArgumentMode::PlainArguments, save_history_command},
    {"set", NameMatch::MatchExact, ArgumentMode::PlainArguments, set_command},
    {"t", NameMatch::MatchExact, ArgumentMode::PlainArguments, tuples_only_command},
    {"T", NameMatch::MatchExact, ArgumentMode::PlainArguments, table_attributes_command},
    {"timing", NameMatch::MatchExact, ArgumentMode::PlainArguments, timing_command},
    {"unset", NameMatch::MatchExact, ArgumentMode::PlainArguments, unset_command},
    {"w", NameMatch::MatchExact, ArgumentMode::TargetArguments, write_buffer_command},
    {"write", NameMatch::MatchExact, ArgumentMode::TargetArguments, write_buffer_command},
    {"x", NameMatch::MatchExact, ArgumentMode::PlainArguments, expanded_command},
    {"z", NameMatch::MatchExact, ArgumentMode::PatternArguments, list_permissions_command},
    {"!", NameMatch::MatchExact, ArgumentMode::RawArguments, shell_command},
    {"?", NameMatch::MatchExact, ArgumentMode::NoArguments, command_help_command},
    // Variants of \g, and the commands of every day that other terminals taught.
    {"gx", NameMatch::MatchExact, ArgumentMode::TargetArguments, send_expanded_command},
    {"gset", NameMatch::MatchExact, ArgumentMode::PlainArguments, send_into_variables_command},
    {"gexec", NameMatch::MatchExact, ArgumentMode::NoArguments, send_and_run_cells_command},
    {"gdesc", NameMatch::MatchExact, ArgumentMode::NoArguments, describe_buffer_command},
    {"watch", NameMatch::MatchExact, ArgumentMode::PlainArguments, watch_command},
    {"bind", NameMatch::MatchExact, ArgumentMode::PlainArguments, bind_command},
    {"warn", NameMatch::MatchExact, ArgumentMode::PlainArguments, warn_command},
    {"prompt", NameMatch::MatchExact, ArgumentMode::PlainArguments, prompt_command},
    {"setenv", NameMatch::MatchExact, ArgumentMode::PlainArguments, set_environment_command},
    {"getenv", NameMatch::MatchExact, ArgumentMode::PlainArguments, get_environment_command},
    {"cd", NameMatch::MatchExact, ArgumentMode::PlainArguments, change_folder_command},
    {"errverbose", NameMatch::MatchExact, ArgumentMode::NoArguments, error_verbose_command},
    {"password", NameMatch::MatchExact, ArgumentMode::PlainArguments, password_command},
    // A function's name may carry an argument list with blanks: read whole.
    {"sf", NameMatch::MatchExact, ArgumentMode::RawArguments, show_function_command},
    {"sf+", NameMatch::MatchExact, ArgumentMode::RawArguments, show_function_command},
    {"ef", NameMatch::MatchExact, ArgumentMode::RawArguments, edit_function_command},
    {"sv", NameMatch::MatchExact, ArgumentMode::RawArguments, show_view_command},
    {"sv+", NameMatch::MatchExact, ArgumentMode::RawArguments, show_view_command},
    {"ev", NameMatch::MatchExact, ArgumentMode::RawArguments, edit_view_command},
    // Words of today's scripts that this terminal does not run: unknown, never
    // \c with "rosstabview" or \f with "lush".
    {"crosstabview", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"parse", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"close", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"startpipeline", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"endpipeline", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"syncpipeline", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"sendpipeline", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"getresults", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"flush", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
    {"flushrequest", NameMatch::MatchExact, ArgumentMode::RawArguments, nullptr},
};

// The name, then none or some of the row's variant letters, each once.
bool matches_with_variants(const CommandEntry& entry, const char* name) {
  // For "dm" with the variants "S+", the names "dm", "dmS", "dm+", "dmS+" and "dm+S" match, while
  // "dm++" (a letter twice) and "dmx" (no variant) do not. The variants may be empty but not null,
  // since they are searched as a string.
  const std::size_t length = std::strlen(entry.name);
  // A name shorter than the row's differs at its terminating NUL, so "l" never matches "list" and
  // the loop below starts inside the name or at its end.
  if (std::strncmp(entry.name, name, length) != 0) return false;
  // The letters accepted so far; finding one again refuses the name.
  std::string seen;
  for (const char* c = name + length; *c != '\0'; ++c) {
    if (std::strchr(entry.variants, *c) == nullptr || seen.find(*c) != std::string::npos)
      return false;
    seen += *c;
  }
  return true;
}

bool row_matches(const CommandEntry& entry, const char* name) {
  // Case counts except under MatchIgnoreCase: "dT" and "dt" are different rows, but "COPY" finds
  // "copy".
  switch (entry.match) {
    case NameMatch::MatchExact: return matches_with_variants(entry, name);
    case NameMatch::MatchIgnoreCase: return strcasecmp(entry.name, name) == 0;
    case NameMatch::MatchPrefix:
      // The rest of the name is not looked at, nor are the row's variants: "dtv+" matches "dt",
      // and the "+" in that row serves row_spellings only. The handler has to judge the remaining
      // letters.
      return std::strncmp(entry.name, name, std::strlen(entry.name)) == 0;
  }
  // Reached only by a match value outside the enum; such a row matches nothing.
  return false;
}

// A pattern typed as a word: up to the first blank outside double quotes, the
// quotes kept for the catalog to read. Absent for what the scanner reads itself:
// the end, a backslash, a single-quoted text, a variable, a back-quote, an
// unterminated double quote; their value stands for a name as it is.
std::optional<std::string> typed_pattern(const char*& cursor, int encoding) {
  // Works on a copy: the caller's cursor moves only on success, so after an absent result
  // scan_argument starts from the same place, leading blanks included.
  const char* p = cursor;
  while (is_blank_byte(*p)) ++p;
  if (std::strchr("\\'`:", *p) != nullptr) return std::nullopt;  // the NUL included
  // A doubled quote inside a quoted name switches this off and on again, so the name goes on. From
  // the text "My Table".a b the word taken is "My Table".a with its quotes, and b is left for the
  // next argument. A backslash after the first byte does not end the word.
  bool quoted = false;
  const char* end = p;
  while (*end != '\0' && (quoted || !is_blank_byte(*end))) {
    if (*end == '"') quoted = !quoted;
    // Steps by whole characters, so that a later byte of a multibyte character is never tested as
    // a quote or a blank.
    end += character_length(end, encoding);
  }
  // The cursor has not moved yet, so the scanner meets the same open quote and is the one to
  // report it.
  if (quoted) return std::nullopt;
  cursor = end;
  return std::string(p, end);
}

// Gives the mode for the first argument only; scan_arguments goes on in plain mode after it. A
// null entry, a name without a row, is scanned as plain.
ScanMode scan_mode_of(const CommandEntry* entry) {
  // The cases are spelled out without a default, so a compiler that checks enum switches can point
  // here when a mode is added.
  switch (entry != nullptr ? entry->mode : ArgumentMode::PlainArguments) {
    case ArgumentMode::TargetArguments: return ScanMode::ScanTarget;
    // Its first argument is read by typed_pattern; later ones are plain.
    case ArgumentMode::PatternArguments:
    case ArgumentMode::NoArguments:
    case ArgumentMode::PlainArguments:
    case ArgumentMode::RawArguments:
    case ArgumentMode::ConditionArguments: return ScanMode::ScanPlain;
  }
  return ScanMode::ScanPlain;
}

}  // namespace

// Null when no row matches. A row that is found may still have a null handler (the words this
// terminal does not run), so test the handler before calling it. The pointer is into the constant
// table and stays valid. The name must not be null.
const CommandEntry* find_command(const char* name) {
  for (const CommandEntry& entry : kCommandTable) {
    if (row_matches(entry, name)) return &entry;
  }
  return nullptr;
}

// Gives every row, including those with a null handler; a caller that lists runnable commands has
// to skip them.
std::span<const CommandEntry> command_table_rows() { return kCommandTable; }

// The usual ways to write a row's name, for "S+" on "dm": "dm", "dmS", "dm+", "dmS+". Other orders
// such as "dm+S" also match but are not listed, and the free letters after a prefix row's name do
// not appear.
std::vector<std::string> row_spellings(const CommandEntry& entry) {
  std::vector<std::string> spellings{entry.name};
  // Builds a string from the variants, so they must not be null here either.
  const std::string variants = entry.variants;
  if (variants.find('S') != std::string::npos) spellings.push_back(std::string(entry.name) + "S");
  if (variants.find('+') != std::string::npos) spellings.push_back(std::string(entry.name) + "+");
  if (variants.find('S') != std::string::npos && variants.find('+') != std::string::npos)
    spellings.push_back(std::string(entry.name) + "S+");
  return spellings;
}

// Whether the typed word may be a command with its argument written straight after it. A name with
// no row may be, and so may one that matched only by prefix. An exact row, or one matched ignoring
// case, is taken whole, which is how the rows without a handler keep "flush" from being read as
// \f.
bool may_glue_argument(const char* name) {
  const CommandEntry* entry = find_command(name);
  return entry == nullptr || entry->match == NameMatch::MatchPrefix;
}

// Fills call.scanned from call.cursor. False means that a quote was left open; arguments read
// before it remain in call.scanned, so the result must be checked before the handler runs.
bool scan_arguments(CommandCall& call) {
  ScanMode mode = scan_mode_of(call.entry);
  char quote_kind = 0;
  bool parse_error = false;
  // Only the first argument of a pattern command is read this way; the loop below reads the later
  // ones. The cursor is tested because typed_pattern reads through it at once.
  if (call.entry != nullptr && call.entry->mode == ArgumentMode::PatternArguments &&
      call.cursor != nullptr) {
    if (std::optional<std::string> typed =
            typed_pattern(call.cursor, call.terminal.session.client_encoding)) {
      // The quote kind is 0 even when the word holds double quotes: they are still in the text,
      // and the catalog reads them there.
      call.scanned.push_back({std::move(*typed), 0});
    } else {
      // Not a typed word, so the scanner resolves it: a variable, a single-quoted or back-quoted
      // text, or the end of the arguments.
      std::optional<std::string> value =
          scan_argument(call.terminal, call.cursor, mode, &quote_kind, &parse_error);
      // Leaves before the loop, which would otherwise scan again after the error.
      if (parse_error) return false;
      // The value the scanner gives, quoted so that the catalog reads it whole.
      if (value) call.scanned.push_back({sql_quoted_name(*value), quote_kind});
    }
  }
  // None ends the loop both at the end of the arguments and at an open quote; parse_error tells
  // the two apart afterwards.
  while (std::optional<std::string> argument =
             scan_argument(call.terminal, call.cursor, mode, &quote_kind, &parse_error)) {
    call.scanned.push_back({std::move(*argument), quote_kind});
    // Only the first argument can be a target, so what follows it is scanned as plain text.
    mode = ScanMode::ScanPlain;
  }
  return !parse_error;
}

// Hands out the scanned values one by one and returns a copy, leaving call.scanned as it was. With
// two values scanned, the third call gives none, and so does each later one.
std::optional<std::string> next_argument(CommandCall& call, char* quote_kind) {
  // Set first, so that a caller reusing its variable does not see the quote of an earlier argument
  // when none is left.
  if (quote_kind != nullptr) *quote_kind = 0;
  if (call.taken >= call.scanned.size()) return std::nullopt;
  // Moving the count on is what makes the value taken; there is no way back except through
  // call.taken itself.
  const ScannedArgument& argument = call.scanned[call.taken++];
  if (quote_kind != nullptr) *quote_kind = argument.quote_kind;
  return argument.value;
}

// The raw argument text without blanks at either end: "  a  b \n" gives "a  b", with the inner
// blanks kept. The view points into call.arguments and must not outlive that text.
std::string_view trimmed_arguments(const CommandCall& call) {
  constexpr std::string_view kBlanks = " \t\n\r";
  // Null arguments read as empty text, since a string_view must not be built from a null pointer.
  std::string_view text = call.arguments != nullptr ? call.arguments : "";
  const std::size_t start = text.find_first_not_of(kBlanks);
  // Nothing but blanks, or nothing at all: start is no position then and must not reach
  // remove_prefix.
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  // The text now begins with a byte that is not blank, so the search finds one and the sum is a
  // length of at least 1.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// Null means that the error has already been reported, so the caller only has to return its
// failure. The pointer still belongs to the session.
PGconn* connection_or_report(const CommandCall& call) {
  PGconn* connection = call.terminal.session.connection.get();
  // Passed through "%s" so that a percent sign in the message could not be read as a format.
  if (connection == nullptr) report_error(call.terminal, "%s", kNotConnectedMessage);
  return connection;
}

// Returns the failed status so that a handler can end with this call, as write_buffer_command
// does. The message names the command by call.name.
CommandStatus report_missing_argument(const CommandCall& call) {
  report_error(call.terminal, "\\%s: 必要な引数がありません。\n", call.name);
  return CommandStatus::CommandFailed;
}
