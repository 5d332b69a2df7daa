#pragma once
// The help texts: usage, the backslash-command list, SQL syntax help, distribution terms.

#include <span>
#include <string>

#include "terminal/output/print_format.h"

// What the backslash-command list shows of the terminal at the moment it is printed.
struct CommandHelpState {
  const char* database;  // of the current connection; empty without one
  const TableFormatOptions& options;
  // Standard input and output were consoles at start-up: a named pager may show the list.
  bool may_page;
};

// One entry of the list. A row without a state is written as it stands; a row
// with one is a format that takes it. Every text carries its own newlines.
struct CommandHelpRow {
  const char* text;
  const char* (*state)(const CommandHelpState& state);
};

// The rows of the list, in the order they are written.
std::span<const CommandHelpRow> command_help_rows();

// Both return 0 when every byte reached standard output (or the pager), else
// the error number of the write that failed.
int print_usage();
int print_command_help(const CommandHelpState& state);
void print_sql_help(const char* topic);
// What \h without a topic writes: "Available help:" and the names in columns,
// filled column by column.
std::string sql_help_listing(std::span<const char* const> names);
void print_distribution_terms();
