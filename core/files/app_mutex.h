#pragma once
// The program mutex "QelMutex": created when the main window is first shown
// and closed at exit. Nothing waits on it; the single-instance rule rests on
// the platform's lock instead. On Linux it is the file "QelMutex" in the
// user's runtime folder, kept open (not locked) for the run.

namespace lingchuan {

// Creates the mutex on the first call and returns its handle (a positive
// number); 0 when it cannot be created. Later calls return the same handle.
int GetAppMutex();

// Closes the mutex when one is kept; nothing otherwise.
void CloseAppMutex();

}  // namespace lingchuan
