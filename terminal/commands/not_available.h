#pragma once
// Commands whose operations are not built yet say so, all in the same words.

// Reports "\name: このコマンドはまだ使えません。" and returns false.
bool report_not_available(const char* command_name);
