#pragma once
// \copy: COPY between a table and a file on the client's side.

// arguments: the whole text after the command name, or null. True when the copy completed.
bool run_client_copy(const char* arguments);
