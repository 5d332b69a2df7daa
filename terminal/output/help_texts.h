#pragma once
// The help texts: usage, the backslash-command list, SQL syntax help, distribution terms.

void print_usage();
void print_command_help();
void print_sql_help(const char* topic);
void print_distribution_terms();
