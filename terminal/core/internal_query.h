#pragma once
// The queries the terminal builds itself, sent through the link: the catalog's
// lists, the commands' own statements, the superuser question of an adopt.

#include "terminal/core/pq_handles.h"

struct ServerLink;

// Sends a query the terminal built; null when not connected, not sent or failed.
PgResult exec_internal_query(const ServerLink& link, const char* text);
