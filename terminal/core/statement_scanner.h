#pragma once
// Splits input lines into statement text and backslash commands. The scanner
// only finds the places where something happens; the input loop decides what
// to do there and then resumes the scan.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/text/shift_jis.h"

// What stays open from one line to the next.
struct StatementScanState {
  char quote = 0;             // the open quote byte ("'", the double quote, "$"), or 0
  bool quote_escapes = true;  // a backslash inside the open quote protects the next byte
  // After a closed '...': 1 only blanks since, 2 a line end among them too; a
  // quote then continues the same string, with the same escape rule.
  char string_continuation = 0;
  bool continued_escapes = false;
  std::string dollar_tag;     // the delimiter of the open "$tag$" quote
  bool in_comment = false;    // inside a "/*" comment
  int comment_depth = 0;      // further "/*" met inside the open comment
  int parenthesis_depth = 0;  // "(" not yet closed
  // Open "BEGIN ATOMIC" bodies and the "CASE" inside them, each closed by its
  // "END"; a ";" ends no statement while one is open.
  int block_depth = 0;
  // How far the statement's first words have come towards a routine's header
  // ("CREATE [OR REPLACE] FUNCTION|PROCEDURE"), the one place a body can open.
  enum class Header : char { Start, Create, Or, Replace, Routine, Other };
  Header header = Header::Start;
  // The token before the current one outside quotes and comments, as far as
  // the body rule needs it: after "AS" or "." any key word is a name.
  enum class Previous : char { Other, Begin, As, Dot };
  Previous previous = Previous::Other;
  int backslash_run = 0;  // backslashes directly before the current character
  // The server reads '...' without backslash escapes (standard_conforming_strings
  // on); set by the input loop before each line and after a statement that
  // more text of its line follows.
  bool standard_strings = false;
};

// One line and the scan's place in it. Positions are byte offsets into text.
// The scanned text is [0, written); the text still to scan is [position, end).
// Removals and substitutions only move these two marks, so every edit costs
// what it inserts, never a rewrite of the rest of the line.
struct LineScan {
  std::string text;
  int encoding = 0;
  std::size_t position = 0;     // first byte of the current character
  std::size_t written = 0;      // end of the scanned text
  std::size_t consumed = 0;     // start of the scanned text not yet handed on
  std::size_t char_length = 0;  // of the current character, cut at the line end
  char previous_byte = 0;       // first byte of the previous character, 0 at the start
  int word_run = 0;  // the identifier before the current character: 0 none, 1 one character, 2 more
  // The ASCII word being read outside quotes, as typed; kNotAKeyword once it
  // is longer than any keyword the scan looks for or holds other characters.
  char word[9] = {};
  std::size_t word_length = 0;
  // Ends of the substituted values that enclose the position, innermost last:
  // a reference inside a value is scanned again, so the nesting must be bounded.
  std::vector<std::size_t> substituted_ends;
  bool substitution_stopped = false;  // a runaway was cut; references inside values wait
  std::string runaway_name;           // the reference that hit a bound
  std::size_t substituted_bytes = 0;  // value bytes brought into the line so far
};

inline constexpr std::size_t kNotAKeyword = 10;

// Substituted values may refer to further variables this deep, no deeper.
inline constexpr std::size_t kMaxSubstitutionDepth = 16;
// Values brought into one line by substitution, counted each time they are
// brought in; past this the rest of the line is refused. Keeps a fan of
// references within seconds and far below the server's 1 GB statement limit.
inline constexpr std::size_t kMaxSubstitutedBytes = std::size_t{256} << 20;

enum class ScanStop {
  LineEnd,            // the scan of the line is over; remaining_text() is left
  StatementEnd,       // a top-level ";" is at position
  BackslashCommand,   // a command starts at position (just after its backslash)
  SubstitutionLimit,  // runaway_name was left as typed; scan_line may go on
  LineTooLong,        // runaway_name would pass kMaxSubstitutedBytes; the rest is dropped
};

using VariableLookup = std::function<const char*(const std::string& name)>;
// The value of :'name' (quote '\'') as a string literal or of :"name" (quote
// '"') as an identifier, quoted for the server; none to leave it as typed.
using QuotedVariableLookup =
    std::function<std::optional<std::string>(const std::string& name, char quote)>;

LineScan start_line_scan(std::string text, int encoding);
// Scans on to the next place where the caller has to act.
ScanStop scan_line(StatementScanState& state, LineScan& line, const VariableLookup& lookup,
                   const QuotedVariableLookup& quoted_lookup = nullptr);

// Text that belongs to the statement before the stop (without the ";" or the backslash).
std::string_view text_before_stop(const LineScan& line, ScanStop stop);
// The command's text: from position to the end of the line, NUL-terminated.
const char* command_text(const LineScan& line);
// Unconsumed text; a scan stopped early ends here, the rest of the line kept as typed.
std::string_view remaining_text(LineScan& line);

void resume_after_statement(LineScan& line);
// Ends the scan of the line here: nothing after the position is run or kept.
void drop_rest_of_line(LineScan& line);
// At a statement end: the text before the ";" and the ";", then resumes after
// it. A statement that starts the line is moved out rather than copied.
std::string take_statement(LineScan& line);
// end: offset where the command's text stopped; that character is not examined.
void resume_after_command(LineScan& line, std::size_t end);

// The statement is over (sent or emptied by a command): what it left open
// outside quotes and comments (parentheses, a body, its first words) goes.
void forget_statement(StatementScanState& state);

// Whether the text holds a byte other than blank, tab, newline and carriage return.
bool has_visible_text(std::string_view text);
