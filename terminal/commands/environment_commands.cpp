// The process's surroundings: \setenv \getenv \cd.

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/system_text.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

// The home folder as the system names it: HOME, else the account's.
std::string home_folder() {
  // An empty HOME counts as unset. The lookup then goes to the password entry of the real user id,
  // and to "/" when there is no such entry.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* account = getpwuid(getuid())) return account->pw_dir;
  return "/";
}

}  // namespace

// With a value this sets the variable, replacing an old one; without a value it removes it. So
// "\setenv PAGER less" sets PAGER and "\setenv PAGER" unsets it.
CommandStatus set_environment_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> name = next_argument(call);
  if (!name) return report_missing_argument(call);
  // Checked before the value argument is read, so a rejected name leaves the environment
  // untouched. An empty name is refused here too.
  if (name->empty() || name->find('=') != std::string::npos) {
    report_error(terminal, "\\%s: 環境変数名に \"=\" は使えません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  const std::string system_name = system_text_or_bytes(*name);
  const std::optional<std::string> value = next_argument(call);
  // The choice hangs on whether the argument exists, not on its text: an empty value still goes to
  // setenv, and only an absent one leads to unsetenv. The final 1 lets setenv overwrite.
  const int done = value ? setenv(system_name.c_str(), system_text_or_bytes(*value).c_str(), 1)
                         : unsetenv(system_name.c_str());
  if (done != 0) {
    report_error(terminal, "\\%s: %s\n", call.name, std::strerror(errno));
    return CommandStatus::CommandFailed;
  }
  return CommandStatus::CommandDone;
}

// The first argument is the terminal variable to fill, the second the environment variable to
// read; both must be present before either is used.
CommandStatus get_environment_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> variable = next_argument(call);
  const std::optional<std::string> name = next_argument(call);
  if (!variable || !name) return report_missing_argument(call);
  // An environment variable that is not set leaves the variable as it was.
  const char* value = std::getenv(system_text_or_bytes(*name).c_str());
  if (value == nullptr) return CommandStatus::CommandDone;
  if (!variable_set(terminal.variables.get(), variable->c_str(), sjis_or_marks(value).c_str())) {
    report_error(terminal, "\\%s: エラー\n", call.name);
    return CommandStatus::CommandFailed;
  }
  return CommandStatus::CommandDone;
}

// Without an argument the target is the home folder. With HOME=/home/a, "~/src" drops its first
// character and becomes "/home/a/src", while "~bob" matches neither form and reaches chdir
// unchanged.
CommandStatus change_folder_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> folder = next_argument(call);
  std::string target = folder ? system_text_or_bytes(*folder) : home_folder();
  // As a shell reads it: ~ alone or in front of a slash is the home folder.
  if (target == "~" || target.starts_with("~/")) target = home_folder() + target.substr(1);
  if (chdir(target.c_str()) != 0) {
    // Saved at once, because the conversion and reporting calls below may change errno before its
    // text is looked up.
    const int error = errno;
    report_error(terminal, "\\%s: フォルダ \"%s\" に移れません: %s\n", call.name,
                 folder ? folder->c_str() : sjis_or_marks(target).c_str(), std::strerror(error));
    return CommandStatus::CommandFailed;
  }
  return CommandStatus::CommandDone;
}
