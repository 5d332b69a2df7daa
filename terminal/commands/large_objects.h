#pragma once
// The large-object commands \lo_import, \lo_export, \lo_unlink and \lo_list.
// The first three run in a transaction block of their own unless LO_TRANSACTION
// is "nothing"; an open block is first committed ("commit") or rolled back.

#include <string>

struct Terminal;

// comment may be null. Sets LASTOID on success.
bool lo_import_command(Terminal& terminal, const char* file_name, const char* comment);
bool lo_export_command(Terminal& terminal, const char* object_id, const char* file_name);
bool lo_unlink_command(Terminal& terminal, const char* object_id);
bool lo_list_command(Terminal& terminal);

// Ends a transaction block that may be open, as LO_TRANSACTION says; false only
// when the ending statement fails.
bool close_open_transaction(Terminal& terminal);
// The last notice a capture kept, and the encoding its characters are cut in.
struct NoticeCapture {
  int encoding;
  std::string text;
};
// Notice processor that keeps the last notice (its first 79 bytes, whole
// characters) in the NoticeCapture its context points to, for
// close_open_transaction instead of showing it.
void capture_notice(void* capture, const char* message);
