#pragma once
// An Xvfb server of the test's own: started on a display number it picks
// itself (-displayfd), ended (by its process id) when the object goes.
#include <string>
#include <sys/types.h>

namespace lingchuan::testing {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when Xvfb is not installed or did not come up within 10 s (a
    // few tries, each with a server of its own).
    bool Start();
    // ":N" once started.
    const std::string& Display() const { return display_; }

private:
    bool StartOnce();
    // Ends the server (when one runs) and waits for it.
    void Stop();

    pid_t pid_ = -1;
    std::string display_;
};

// Whether the test program runs on its Xvfb (set by its main).
bool HaveXvfb();

}  // namespace lingchuan::testing
