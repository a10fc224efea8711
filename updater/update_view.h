#pragma once
// What the update run shows: the update window's progress bar, its memo and
// its two buttons, and the busy cursor while the package is unpacked. The Qt
// window implements it; tests record the calls. Every call is made on the
// window's thread: the download thread reaches the window only through a
// QueuedView (queued_view.h).
#include <string>

namespace lingchuan {

class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void SetProgress(int value) = 0;           // 0..100
    virtual void AddLine(const std::string& line) = 0;  // one memo line
    virtual void SetOkEnabled(bool enabled) = 0;        // "下载更新"
    virtual void SetReopenEnabled(bool enabled) = 0;    // "重新打开"
    virtual void SetBusyCursor(bool busy) = 0;
};

}  // namespace lingchuan
