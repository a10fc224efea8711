#pragma once
// Ctrl+C and SIGTERM: the handler notes the stop and writes a byte that the
// event loop reads, which then closes the desk as its window's close does
// (the session is saved). Before the event loop runs (the start reads the
// stores) the note is what the session asks for between its steps.
#include <functional>

class QObject;

namespace lingchuan {

// Installs the handlers; `close` runs on the main thread's event loop, once
// per signal. The notifier belongs to `context`.
void CloseOnStopSignals(QObject* context, std::function<void()> close);

// Whether a stop signal came since the handlers were installed.
bool StopSignalled();

}  // namespace lingchuan
