#pragma once
// Limits of the server the terminal is connected to.

#include <cstddef>

// Bytes a name may have on the server (max_identifier_length, 63 on today's
// servers); 32, the older servers' limit, when there is no connection or the
// server does not say. Asked once per connection, without an echo.
std::size_t identifier_limit();
