#pragma once
// The server authors' copyright notices, shared by the version text and \copyright.

extern const char* const kCopyrightNoticeLines[2];
