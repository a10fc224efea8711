/*
 * Forwards each UpdateView call to the window's thread by posting a lambda that holds a reference
 * to the target and a copy of the arguments. The calling thread only posts.
 */
#include "updater/queued_view.h"

namespace lingchuan {

void QueuedView::SetProgress(int value) {
    post_([&target = target_, value] { target.SetProgress(value); });
}

void QueuedView::AddLine(const std::string& line) {
    // The line is copied into the lambda, so the caller's string may be gone before the post runs.
    post_([&target = target_, line] { target.AddLine(line); });
}

void QueuedView::SetOkEnabled(bool enabled) {
    post_([&target = target_, enabled] { target.SetOkEnabled(enabled); });
}

void QueuedView::SetReopenEnabled(bool enabled) {
    post_([&target = target_, enabled] { target.SetReopenEnabled(enabled); });
}

void QueuedView::SetBusyCursor(bool busy) {
    post_([&target = target_, busy] { target.SetBusyCursor(busy); });
}

}  // namespace lingchuan
