#pragma once

#include <functional>

// The end the desktop asks for (SIGTERM, as at a logout) reaches the
// program as a message, never in the middle of its work: the signal
// handler only writes a byte into a pipe, and a socket notifier in the GUI
// thread calls `onRequest` among the pending messages, inside long work
// too. Installed once, before the message loop; a later call replaces the
// request's routine.
void InstallEndSignal(std::function<void()> onRequest);
