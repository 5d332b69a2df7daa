#pragma once
// The socket layer the library starts on load and cleans up on unload.

bool easy_sockets_start();
void easy_sockets_cleanup();
