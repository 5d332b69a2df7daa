// Where the server's programs are found.

#include "manager/server_programs.h"

#include "manager/manager_texts.h"
#include "platform/process.h"

namespace {

std::optional<std::string> installation_bin_folder() {
  // Error output is discarded, so a machine without pg_config gets no shell complaint on the
  // manager's terminal.
  return command_output_line("pg_config --bindir 2>/dev/null");
}

}  // namespace

std::vector<std::string> program_search_folders() {
  std::vector<std::string> folders;
  std::string own = executable_directory();
  if (!own.empty()) folders.push_back(own);
  for (std::string& folder : path_directories()) folders.push_back(std::move(folder));
  // Each call runs pg_config again, and its folder goes last, behind the manager's own folder and
  // PATH. Without an answer the list simply ends with PATH.
  if (std::optional<std::string> bin = installation_bin_folder()) folders.push_back(*bin);
  return folders;
}

std::optional<std::string> locate_server_program() {
  if (auto found = find_executable(manager_texts::kServerProgram, program_search_folders())) {
    return found;
  }
  std::optional<std::string> bin = installation_bin_folder();
  if (!bin) return std::nullopt;
  // Only the installation's folder is searched for the fallback name, so a "postgres" that is
  // merely on PATH is not taken.
  return find_executable(manager_texts::kServerFallbackProgram, {*bin});
}

std::optional<std::string> locate_reset_program() {
  std::vector<std::string> folders = program_search_folders();
  if (auto found = find_executable(manager_texts::kResetProgram, folders)) return found;
  // The older name is tried in all folders before this one is tried in any: a pg_resetxlog on PATH
  // wins over a pg_resetwal in the manager's own folder.
  return find_executable(manager_texts::kResetFallbackProgram, folders);
}

std::vector<std::string> server_command_line(const std::string& program) {
  std::vector<std::string> command{program};
  // Each entry becomes an argument of its own, so "-h" and "localhost" must stay neighbours in the
  // table.
  for (const char* option : manager_texts::kServerOptions) command.emplace_back(option);
  return command;
}

std::vector<std::string> reset_command_line(const std::string& program,
                                            const std::string& data_directory) {
  return {program, manager_texts::kResetOption, "-D", data_directory};
}
