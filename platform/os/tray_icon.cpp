/*
 * Wraps a QSystemTrayIcon that this object owns as a Qt child. The constructor sets the tip and
 * the menu and ties activation to onShow; Add shows the icon only where a notification area
 * exists, and the destructor hides it.
 */
#include "platform/os/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace lingchuan {

TrayIcon::TrayIcon(QIcon icon, QString tip, QMenu* menu, std::function<void()> onShow, QObject* parent)
    : QObject(parent), icon_(new QSystemTrayIcon(std::move(icon), this)), onShow_(std::move(onShow)) {
    icon_->setToolTip(tip);
    icon_->setContextMenu(menu);
    // The connection is bound to this object, so the lambda cannot fire after destruction; the
    // menu needs no code here because Qt pops it up by itself.
    QObject::connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (ClickShowsWindow(reason) && onShow_) onShow_();
    });
}

TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::Add() {
    // Returning before show keeps Shown false where there is no tray.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    icon_->show();
    return true;
}

void TrayIcon::Remove() { icon_->hide(); }

bool TrayIcon::Shown() const { return icon_->isVisible(); }

bool TrayIcon::ClickShowsWindow(int activationReason) {
    return activationReason == QSystemTrayIcon::Trigger || activationReason == QSystemTrayIcon::DoubleClick;
}

}  // namespace lingchuan
