#pragma once
// The server authors' copyright notices, shared by the version text and \copyright.

extern const char* const copyright_notice_lines[2];
