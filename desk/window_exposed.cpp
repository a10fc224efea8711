/*
 * Defers calls until a widget's top-level window is exposed. WhenExposed runs a call at once on an
 * exposed window; otherwise it makes the native window when needed and appends the call to that
 * window's queue, a direct child found by object name. The queue watches the window handle and, at
 * the first expose, runs its calls in order, then deletes itself.
 */
#include "desk/window_exposed.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace lingchuan {
namespace {

constexpr const char* kQueueName = "lingchuan_exposeQueue";

// The calls waiting for one window's expose, run first in, first out.
class ExposeQueue final : public QObject {
public:
    // Parented to the window, so the queue and its waiting calls are destroyed with it.
    ExposeQueue(QWidget* window, QWindow* handle) : QObject(window), handle_(handle) {
        setObjectName(kQueueName);
        handle_->installEventFilter(this);
    }
    void Add(std::function<void()> then) { waiting_.push_back(std::move(then)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
            handle_->removeEventFilter(this);
            std::vector<std::function<void()>> ready = std::move(waiting_);
            waiting_.clear();
            deleteLater();
            setObjectName({});  // a call made from here waits in a queue of its own
            for (auto& call : ready) call();
        }
        // Always false, so the expose still reaches the window.
        return false;
    }

private:
    QWindow* handle_;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace

bool WindowExposed(const QWidget* widget) {
    if (widget == nullptr) return false;
    const QWindow* handle = widget->window()->windowHandle();
    return handle != nullptr && handle->isExposed();
}

void WhenExposed(QWidget* widget, std::function<void()> then) {
    QWidget* window = widget->window();
    if (WindowExposed(window)) {
        then();
        return;
    }
    QWindow* handle = window->windowHandle();
    if (handle == nullptr) {
        window->winId();  // makes the native window and its handle
        handle = window->windowHandle();
    }
    // A queue that has already fired has cleared its name, so only one still waiting is found.
    auto* queue = window->findChild<ExposeQueue*>(kQueueName, Qt::FindDirectChildrenOnly);
    if (queue == nullptr) queue = new ExposeQueue(window, handle);
    queue->Add(std::move(then));
}

}  // namespace lingchuan
