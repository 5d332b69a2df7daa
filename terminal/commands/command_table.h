#pragma once
// The terminal's command vocabulary: one row per command name, read by the
// dispatcher to find a command, to scan its arguments and to report surplus ones.

#include <libpq-fe.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/commands/argument_scanner.h"
#include "terminal/commands/command_status.h"

// How a command's row matches the typed name.
enum class NameMatch {
  MatchExact,       // byte for byte
  MatchIgnoreCase,  // "copy" in any letter case
  MatchPrefix,      // families, and the 2001 \d members: every name that begins
                    // with the row's name (\dtv is \dt's row; the handler reads the letters)
};

// What the pattern of a \d row names, for completion of its argument.
enum class PatternNames {
  NoNames,
  Relations,  // of ArgumentNames::relation_kinds
  Functions,
  Schemas,
};

struct ArgumentNames {
  PatternNames kind = PatternNames::NoNames;
  const char* relation_kinds = "";  // pg_class.relkind letters
};

// How a command reads the text after its name. The modes other than plain and
// raw apply to the first argument (such commands take one); later ones are plain.
enum class ArgumentMode {
  NoArguments,
  PlainArguments,    // ScanMode::ScanPlain
  PatternArguments,  // a catalog pattern as typed: quotes kept, so that a quoted
                     // part may hold a dot or a blank ("販売"."顧客")
  TargetArguments,   // ScanMode::ScanTarget (a file or "|command")
  RawArguments,      // the whole text, unscanned; nothing is left for surplus scanning
  // Read by the command itself (\if and its kin), which alone knows whether
  // its expression is to be substituted and run; they run in a branch not taken too.
  ConditionArguments,
};

struct CatalogList;
struct CommandEntry;
struct Terminal;

// One argument as the scanner gave it.
struct ScannedArgument {
  std::string value;
  char quote_kind;
};

// One run of one command. Its arguments are all scanned before it runs (so that
// a parse error anywhere on the line stops it before it does anything); the
// command takes them in turn and the rest are surplus.
struct CommandCall {
  Terminal& terminal;  // the state the command reads and changes
  const CommandEntry* entry;
  const char* name;       // as typed: messages and families read it
  const char* arguments;  // start of the private copy, or null when there is no text
  const char* cursor;
  std::string* query_buffer;
  bool quiet;
  std::vector<ScannedArgument> scanned;
  std::size_t taken = 0;
};

using CommandHandler = CommandStatus (*)(CommandCall& call);

struct CommandEntry {
  const char* name;
  NameMatch match;
  ArgumentMode mode;
  // Null for a word that other terminals run and this one does not: it is
  // reported as unknown and does nothing, and its row keeps the one-letter
  // rule from reading it as a shorter command with a glued argument.
  CommandHandler handler;
  // A family row's members (null-ended), the names completion offers for it.
  const char* const* family_members = nullptr;
  // A \d row: the letters that may follow its name, each once, in any order
  // ("+" the verbose form, "S" the server's own objects as well); an exact row
  // takes its name with them, and completion and \? spell them.
  const char* variants = "";
  // A \d row that is a catalog list: its row of data (catalog/list_rows.h).
  const CatalogList* list = nullptr;
  ArgumentNames names{};  // what its pattern completes to
};

// The names a row is typed as: its name, then with each variant ("dx", "dx+").
std::vector<std::string> row_spellings(const CommandEntry& entry);

// The row for a typed name, or null when the name is not a command.
const CommandEntry* find_command(const char* name);
// Whether the one-letter rule (\ofile is \o file) may read the typed name as
// its first letter and a glued argument: not when the name has a row of its
// own. A family row claims no name, as its unknown members fall back so
// (\dx describes x).
bool may_glue_argument(const char* name);
// Every row, in the order they are tried.
std::span<const CommandEntry> command_table_rows();

// Scans every argument of the call's text into call.scanned, the way the
// command's row says (plain when the call has no row). False when the scan
// stopped at a parse error, which the scanner has reported.
bool scan_arguments(CommandCall& call);

// The next argument the call has not taken yet.
std::optional<std::string> next_argument(CommandCall& call, char* quote_kind = nullptr);
// The command's whole text, without the blanks around it (for a command that
// reads its text unscanned: a function with its argument list, a key).
std::string_view trimmed_arguments(const CommandCall& call);
// The connection the command works on; null after the design's "not
// connected" message when there is none.
PGconn* connection_or_report(const CommandCall& call);

// The status of a command whose result is its operation's success.
inline CommandStatus status_of(bool succeeded) {
  return succeeded ? CommandStatus::CommandDone : CommandStatus::CommandFailed;
}

// "\name: 必要な引数がありません。" and CommandStatus::CommandFailed.
CommandStatus report_missing_argument(const CommandCall& call);

// Handlers, one family per file.
CommandStatus quit_command(CommandCall& call);
CommandStatus conninfo_command(CommandCall& call);
CommandStatus print_buffer_command(CommandCall& call);
CommandStatus reset_buffer_command(CommandCall& call);
CommandStatus send_buffer_command(CommandCall& call);
CommandStatus write_buffer_command(CommandCall& call);
CommandStatus edit_buffer_command(CommandCall& call);

CommandStatus set_command(CommandCall& call);
CommandStatus unset_command(CommandCall& call);
CommandStatus echo_command(CommandCall& call);
CommandStatus query_echo_command(CommandCall& call);
CommandStatus encoding_command(CommandCall& call);

CommandStatus output_command(CommandCall& call);
CommandStatus toggle_aligned_command(CommandCall& call);
CommandStatus title_command(CommandCall& call);
CommandStatus field_separator_command(CommandCall& call);
CommandStatus toggle_html_command(CommandCall& call);
CommandStatus tuples_only_command(CommandCall& call);
CommandStatus table_attributes_command(CommandCall& call);
CommandStatus expanded_command(CommandCall& call);
CommandStatus pset_command(CommandCall& call);

CommandStatus command_help_command(CommandCall& call);
CommandStatus sql_help_command(CommandCall& call);
CommandStatus copyright_command(CommandCall& call);

CommandStatus timing_command(CommandCall& call);

CommandStatus include_command(CommandCall& call);
CommandStatus save_history_command(CommandCall& call);
CommandStatus restrict_command(CommandCall& call);
CommandStatus unrestrict_command(CommandCall& call);

CommandStatus if_command(CommandCall& call);
CommandStatus elif_command(CommandCall& call);
CommandStatus else_command(CommandCall& call);
CommandStatus endif_command(CommandCall& call);

CommandStatus describe_command(CommandCall& call);
CommandStatus list_relations_command(CommandCall& call);
CommandStatus catalog_list_command(CommandCall& call);
CommandStatus describe_large_objects_command(CommandCall& call);
CommandStatus list_databases_command(CommandCall& call);
CommandStatus list_permissions_command(CommandCall& call);

CommandStatus connect_command(CommandCall& call);
CommandStatus client_copy_command(CommandCall& call);
CommandStatus shell_command(CommandCall& call);
CommandStatus large_object_family_command(CommandCall& call);

CommandStatus send_expanded_command(CommandCall& call);
CommandStatus send_into_variables_command(CommandCall& call);
CommandStatus send_and_run_cells_command(CommandCall& call);
CommandStatus describe_buffer_command(CommandCall& call);
CommandStatus watch_command(CommandCall& call);
CommandStatus bind_command(CommandCall& call);

CommandStatus warn_command(CommandCall& call);
CommandStatus prompt_command(CommandCall& call);

CommandStatus set_environment_command(CommandCall& call);
CommandStatus get_environment_command(CommandCall& call);
CommandStatus change_folder_command(CommandCall& call);

CommandStatus error_verbose_command(CommandCall& call);
CommandStatus password_command(CommandCall& call);

CommandStatus show_function_command(CommandCall& call);
CommandStatus edit_function_command(CommandCall& call);
CommandStatus show_view_command(CommandCall& call);
CommandStatus edit_view_command(CommandCall& call);
