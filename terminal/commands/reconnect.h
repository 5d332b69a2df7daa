#pragma once
// Switching to another database or user, and the superuser test.

// The work behind \connect: true when the new connection is in use.
bool reconnect(const char* database, const char* user);
// Whether the server reports the user as a superuser; false without a user.
bool query_superuser(const char* user);
