#pragma once
// Finding the server's programs and building their command lines. The manager
// looks in its own folder, then on PATH, then in the bin folder of the
// PostgreSQL installation (pg_config --bindir).

#include <optional>
#include <string>
#include <vector>

std::vector<std::string> program_search_folders();

// "postmaster"; where no folder has one, "postgres" of the installation's bin
// folder, which is the same program under its present name.
std::optional<std::string> locate_server_program();
// "pg_resetxlog" where one exists, else its present name "pg_resetwal".
std::optional<std::string> locate_reset_program();

// program -N16 -B128 -i
std::vector<std::string> server_command_line(const std::string& program);
// program -f -D data_directory (-D keeps a folder name from being read as an option)
std::vector<std::string> reset_command_line(const std::string& program,
                                            const std::string& data_directory);
