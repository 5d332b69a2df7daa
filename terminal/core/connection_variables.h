#pragma once
// The variables that describe the current connection: DBNAME, USER, HOST, PORT
// and ENCODING.

// Sets them from the connection; a parameter the connection lacks (or no
// connection at all) leaves its variable removed.
void publish_connection_variables();
// Removes all five.
void forget_connection_variables();
