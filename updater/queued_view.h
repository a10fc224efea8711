#pragma once
// An UpdateView for the download thread: each call is handed, with a copy of
// its arguments, to the window's thread, which applies it to the real view.
// The download thread never touches the window itself.
#include <functional>

#include "updater/update_view.h"

namespace lingchuan {

// Runs a callable on the window's thread, later and in the order posted.
using MainThreadPost = std::function<void(std::function<void()>)>;

class QueuedView final : public UpdateView {
public:
    // `target` must outlive every call that `post` has yet to run.
    QueuedView(UpdateView& target, MainThreadPost post) : target_(target), post_(std::move(post)) {}

    void SetProgress(int value) override;
    void AddLine(const std::string& line) override;
    void SetOkEnabled(bool enabled) override;
    void SetReopenEnabled(bool enabled) override;
    void SetBusyCursor(bool busy) override;

private:
    UpdateView& target_;
    MainThreadPost post_;
};

}  // namespace lingchuan
