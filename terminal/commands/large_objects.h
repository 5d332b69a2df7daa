#pragma once
// The large-object commands \lo_import, \lo_export, \lo_unlink and \lo_list.

// comment may be null. Sets LASTOID on success.
bool lo_import_command(const char* file_name, const char* comment);
bool lo_export_command(const char* object_id, const char* file_name);
bool lo_unlink_command(const char* object_id);
bool lo_list_command();
