#pragma once
// Whether a failed connection attempt failed for want of a password.

#include <libpq-fe.h>

// libpq now puts the server it tried in front of "fe_sendauth: no password
// supplied\n", so only the end of its message is compared.
bool server_wants_password(PGconn* connection);
