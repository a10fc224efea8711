/*
 * Waits by running a local event loop until a single-shot timer quits it.
 */
#include "updater/ui/qt_message_pump.h"

#include <QEventLoop>
#include <QTimer>

namespace lingchuan {

void QtMessagePump::Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace lingchuan
