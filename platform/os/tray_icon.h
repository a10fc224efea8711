#pragma once
// The desk's icon in the desktop's notification area: tip "翎川期货自动交易软件",
// a left click shows the window, a right click pops up the tray menu.
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace lingchuan {

class TrayIcon final : public QObject {
public:
    // `menu` (not owned) pops up on a right click; `onShow` runs on a left click.
    TrayIcon(QIcon icon, QString tip, QMenu* menu, std::function<void()> onShow, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Shows the icon; false when the desktop has no notification area.
    bool Add();
    // Takes the icon away (also when it was never added).
    void Remove();
    bool Shown() const;

    // What a click on the icon does: show the window (left), or nothing
    // here since the menu pops up by itself (right, middle).
    static bool ClickShowsWindow(int activationReason);

private:
    QSystemTrayIcon* icon_ = nullptr;
    std::function<void()> onShow_;
};

}  // namespace lingchuan
