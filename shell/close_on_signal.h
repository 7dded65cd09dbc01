// close_on_signal.h — ending the editor by signal as closing its frame does.
#pragma once

// Makes SIGTERM, SIGHUP and SIGINT close the frame as its close box does (the last
// autosave is written), after which the event loop ends with status 128 + the signal's
// number. The handler only writes the signal's number into a pipe; the frame is
// closed from the event loop, which watches the pipe. A second signal while the frame
// is closing ends the event loop at once; a failed last autosave is then told on
// standard error. SIGPIPE is ignored, so that a write into a
// closed pipe fails as any other write does. Call once, after the application object
// exists.
void CloseFrameOnSignals();
