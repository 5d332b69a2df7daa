// brannock's command line.

#include "manager/manager_options.h"

#include <cstdio>
#include <cstring>

#include "manager/manager_texts.h"
#include "platform/system_text.h"

// Reading goes on after the help option, so an unknown argument behind it still wins: "--help x"
// ends as Refused with x. The first unknown argument ends the reading, and one that cannot be
// converted is kept in its own bytes.
ManagerOptions parse_manager_options(int argc, const char* const* argv) {
  ManagerOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], manager_texts::kHelpOption) == 0) {
      options.action = ManagerOptions::Action::Usage;
      continue;
    }
    options.action = ManagerOptions::Action::Refused;
    // Shown in the messages' Shift_JIS.
    options.refused_argument = sjis_from_system_text(argv[i]).value_or(argv[i]);
    break;
  }
  return options;
}

int report_manager_options(const ManagerOptions& options) {
  switch (options.action) {
    case ManagerOptions::Action::Run: break;
    case ManagerOptions::Action::Usage: std::fputs(manager_texts::kUsage, stdout); return 0;
    case ManagerOptions::Action::Refused:
      // The message text is itself the printf format, so it must take exactly one string.
      std::fprintf(stderr, manager_texts::kUnknownArgument, options.refused_argument.c_str());
      std::fputs(manager_texts::kUsage, stderr);
      return 1;
  }
  return 0;
}
