// brannock's command line.

#include "manager/manager_options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "manager/manager_texts.h"
#include "platform/system_text.h"

namespace {

constexpr ManagerOptionRow kRows[] = {
    {'D', "data", "DIR", "サーバのデータフォルダ (PGDATA より先に使います)"},
    {'\0', "help", nullptr, "この説明を表示して終了します"},
};

// The row of "-X" or "--name" (the part before a "=" of a long option).
const ManagerOptionRow* row_named(const std::string& argument, std::size_t& value_at) {
  if (argument.size() >= 2 && argument[0] == '-' && argument[1] != '-') {
    for (const ManagerOptionRow& row : kRows) {
      if (row.short_name != '\0' && argument[1] == row.short_name) {
        value_at = 2;  // -DDIR
        return &row;
      }
    }
    return nullptr;
  }
  if (argument.rfind("--", 0) != 0) return nullptr;
  const std::size_t equals = argument.find('=');
  const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
  for (const ManagerOptionRow& row : kRows) {
    if (name == row.long_name) {
      value_at = equals == std::string::npos ? argument.size() : equals + 1;
      return &row;
    }
  }
  return nullptr;
}

// "-D, --data DIR" as the usage text writes it.
std::string spelled(const ManagerOptionRow& row) {
  std::string text = row.short_name != '\0' ? std::string("-") + row.short_name + ", " : "";
  text += std::string("--") + row.long_name;
  if (row.value_name != nullptr) text += std::string(" ") + row.value_name;
  return text;
}

}  // namespace

std::span<const ManagerOptionRow> manager_option_rows() { return kRows; }

ManagerOptions parse_manager_options(int argc, const char* const* argv) {
  ManagerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::size_t value_at = 0;
    const ManagerOptionRow* row = row_named(argument, value_at);
    if (row == nullptr || (row->value_name == nullptr && value_at != argument.size())) {
      options.action = ManagerOptions::Action::Refused;
    } else if (row->value_name == nullptr) {
      options.action = ManagerOptions::Action::Usage;  // --help
      continue;
    } else if (value_at < argument.size() || argument.find('=') != std::string::npos) {
      if (value_at < argument.size()) {
        options.data_folder = argument.substr(value_at);
        continue;
      }
      options.action = ManagerOptions::Action::NoValue;  // --data=
    } else if (i + 1 < argc) {
      options.data_folder = argv[++i];
      continue;
    } else {
      options.action = ManagerOptions::Action::NoValue;
    }
    // Shown in the messages' Shift_JIS.
    options.refused_argument = sjis_from_system_text(argument).value_or(argument);
    break;
  }
  return options;
}

std::string manager_usage() {
  std::string usage = manager_texts::kUsageHead;
  std::size_t widest = 0;
  for (const ManagerOptionRow& row : kRows) widest = std::max(widest, spelled(row).size());
  for (const ManagerOptionRow& row : kRows) {
    const std::string name = spelled(row);
    usage += "  " + name + std::string(widest - name.size() + 2, ' ') + row.help + "\n";
  }
  return usage;
}

int report_manager_options(const ManagerOptions& options) {
  const char* message = nullptr;
  switch (options.action) {
    case ManagerOptions::Action::Run: return 0;
    case ManagerOptions::Action::Usage: std::fputs(manager_usage().c_str(), stdout); return 0;
    case ManagerOptions::Action::Refused: message = manager_texts::kUnknownArgument; break;
    case ManagerOptions::Action::NoValue: message = manager_texts::kOptionWithoutValue; break;
  }
  std::fprintf(stderr, message, options.refused_argument.c_str());
  std::fputs(manager_usage().c_str(), stderr);
  return 1;
}
