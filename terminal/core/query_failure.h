#pragma once
// What a failed statement or query of the terminal's own leaves to do: its
// error kept for \errverbose, and one look whether the server is still there.

#include <libpq-fe.h>

struct ServerSession;

// After a failure libpq may still call the connection good although the
// server has gone (its last words were read, its end not yet): one look at the
// socket settles it.
void probe_after_failure(const ServerSession& session);
// Every field the server sent with the error, for \errverbose.
void remember_error(ServerSession& session, const PGresult* result);
