// Conditionals: \if \elif \else \endif. Their arguments are read here, not by
// the dispatcher: an expression is substituted and its back quotes run only
// when the branch it decides may be taken.

#include "terminal/commands/conditional_commands.h"

#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/core/boolean_text.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

ConditionalStack& blocks(CommandCall& call) { return call.terminal.input.conditionals; }

// The expression as a boolean; a missing or unreadable one is reported and
// counts as false (and `readable` says that the command failed).
bool condition_holds(CommandCall& call, bool& readable) {
  readable = false;
  if (!scan_arguments(call)) return false;  // the scanner has reported it
  const std::optional<std::string> expression = next_argument(call);
  if (!expression) {
    report_missing_argument(call);
    return false;
  }
  const std::optional<bool> value = boolean_from_text(*expression);
  if (!value) {
    report_error(call.terminal,
                 "\\%s: \"%s\" は真偽値ではありません (true/false, on/off, yes/no, 1/0)。"
                 "偽とみなします。\n",
                 call.name, expression->c_str());
    return false;
  }
  readable = true;
  return *value;
}

// The arguments of a command whose expression is not evaluated: read over,
// nothing substituted and nothing run.
void pass_over_arguments(CommandCall& call) { skip_arguments(call.terminal, call.cursor); }

// \else and \endif take nothing; what follows them is reported as surplus
// where the line runs, and passed over where it does not.
void take_no_arguments(CommandCall& call, bool line_runs) {
  if (line_runs) {
    scan_arguments(call);
  } else {
    pass_over_arguments(call);
  }
}

CommandStatus report_no_open_block(CommandCall& call) {
  report_error(call.terminal, "\\%s: 対応する \\if がありません。\n", call.name);
  return CommandStatus::CommandFailed;
}

CommandStatus report_after_else(CommandCall& call) {
  report_error(call.terminal, "\\%s: \\else の後には置けません。\n", call.name);
  return CommandStatus::CommandFailed;
}

}  // namespace

CommandStatus if_command(CommandCall& call) {
  if (!blocks(call).active()) {
    // A block inside a branch not run: only its nesting counts.
    pass_over_arguments(call);
    blocks(call).open_block(BranchState::Passed);
    return CommandStatus::CommandDone;
  }
  bool readable = false;
  const bool holds = condition_holds(call, readable);
  blocks(call).open_block(holds ? BranchState::Taken : BranchState::Waiting);
  return status_of(readable);
}

CommandStatus elif_command(CommandCall& call) {
  if (blocks(call).empty()) {
    pass_over_arguments(call);
    return report_no_open_block(call);
  }
  OpenBlock& block = blocks(call).innermost();
  if (block.after_else) {
    pass_over_arguments(call);
    return report_after_else(call);
  }
  switch (block.state) {
    case BranchState::Taken:
    case BranchState::Passed:
      pass_over_arguments(call);
      block.state = BranchState::Passed;
      return CommandStatus::CommandDone;
    case BranchState::Waiting: break;
  }
  bool readable = false;
  if (condition_holds(call, readable)) block.state = BranchState::Taken;
  return status_of(readable);
}

CommandStatus else_command(CommandCall& call) {
  const bool line_runs = blocks(call).active();
  take_no_arguments(call, line_runs);
  if (blocks(call).empty()) return report_no_open_block(call);
  OpenBlock& block = blocks(call).innermost();
  if (block.after_else) return report_after_else(call);
  block.after_else = true;
  switch (block.state) {
    case BranchState::Waiting: block.state = BranchState::Taken; break;
    case BranchState::Taken: block.state = BranchState::Passed; break;
    case BranchState::Passed: break;
  }
  return CommandStatus::CommandDone;
}

CommandStatus endif_command(CommandCall& call) {
  take_no_arguments(call, blocks(call).active());
  if (blocks(call).empty()) return report_no_open_block(call);
  blocks(call).close();
  return CommandStatus::CommandDone;
}

bool close_open_conditionals(Terminal& terminal) {
  ConditionalStack& open = terminal.input.conditionals;
  if (open.empty()) return true;
  report_error(terminal,
               "\\endif がないまま入力が終わりました。開いていた \\if を %zu 個閉じます。\n",
               open.depth());
  open.close_all();
  return false;
}
