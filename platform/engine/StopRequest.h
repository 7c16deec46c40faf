#pragma once
// Requests from outside the program to end it, taken up by the frame loop as a quit:
// a termination signal (SIGTERM, SIGINT), or the window destroyed by another client of
// the window system. The handlers only note the request; the loop reads it once a frame
// and ends through the same path as a closed window, so that a LAN game is left with a
// goodbye and the program shuts down in order.

// Installs the handlers of SIGTERM and SIGINT (once per process). Either of them that
// comes after a request to end (an earlier SIGTERM or SIGINT, the window destroyed) or
// once the program is ending takes the default action and ends it at once.
void installStopSignals();

// The program's loop has ended and it is shutting down: a termination signal now ends it
// at once.
void noteEnding();

// The number of the first termination signal received, 0 when none came.
int stopSignal();

// The window was destroyed from outside (called from the window system's error handler).
void noteWindowDestroyed();
bool windowDestroyed();

// Either of the above: the program is to end, and nothing should wait on it.
bool stopRequested();

// Forgets every request (tests that run several engines in one process).
void clearStopRequests();
