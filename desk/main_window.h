#pragma once
// The trading desk's main window (object name "TMainForm"): tool bar, task
// tree, the tab control with the seven grids and their buttons, the detail
// pages, the status bar, the menus, the tray menu and the three timers. It
// shows the core's models and forwards every event to a MainWindowHandler.
#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>

#include "desk/main_window_handler.h"
#include "desk/skin.h"

class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace lingchuan {

struct DeskModels;
class TrayIcon;

enum class DeskGrid { kMonitor, kSubmit, kCancel, kMyWatch, kHistory, kPosition, kAccount };

// Grid rows of a selection (row 1 is the first data row); 0 and 0 for none.
struct RowRange {
    int top = 0;
    int bottom = 0;
};

class MainWindow final : public QMainWindow {
public:
    // The caption of the window, the tray tip and the desktop shortcut.
    static constexpr const char* kTitle = "翎川期货自动交易软件";
    static constexpr int kClientWidth = 857;
    static constexpr int kClientHeight = 518;

    // `models` must outlive the window.
    explicit MainWindow(DeskModels& models, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Not owned; null: the window forwards to a handler that does nothing.
    void SetHandler(MainWindowHandler* handler);

    // The status bar: the connection state, and beside it a note to the
    // trader in a part of its own.
    void SetStatusText(const QString& text);
    QString StatusText() const;
    void SetStatusNote(const QString& note);
    QString StatusNote() const;

    QTimer* PriceMonitor() const { return priceMonitor_; }
    QTimer* SystemTimer() const { return systemTimer_; }
    QTimer* DameonTimer() const { return dameonTimer_; }

    // Applies a skin: style sheet from `programDir`, colours, menu captions.
    void ApplySkin(Skin skin, const std::filesystem::path& programDir);
    Skin CurrentSkin() const { return skin_; }

    QTableView* Grid(DeskGrid grid) const;
    RowRange Selection(DeskGrid grid) const;

    // Writes a value label of the detail pages ("lbl_code", ...); false when
    // there is no such label.
    bool SetDetailValue(const QString& labelName, const QString& text);

    // Ticks or unticks "自动下单"; the handler hears of it either way.
    void SetTransMode(bool ticked);
    bool TransMode() const;

    // Tray icon: shown when the desktop has a notification area (true);
    // from then on minimizing hides the window, which the icon brings back.
    bool AddTrayIcon();
    void RemoveTrayIcon();
    // Shows the window again, in front (tray "打开", a left click on the icon,
    // the end of the start-up and of a connect), and with it every dialog
    // and box left open over it: un-minimized and in front, once the window
    // is on the screen again.
    void ShowFromTray();
    // The shown modal windows owned by this one, directly or through another
    // (a box over a dialog), owners first.
    QList<QWidget*> ModalWindows() const;
    QMenu* TrayMenu() const { return trayMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MainWindowHandler& Handler() const;
    void BuildToolBar();
    void BuildMenus();
    QWidget* BuildCentre();
    QWidget* BuildMonitorTab();
    QWidget* BuildGridTab(DeskGrid grid, const std::vector<std::pair<const char*, const char*>>& buttons);
    QTableView* MakeGrid(DeskGrid grid, const char* name, bool rowSelection);
    void BuildDetailPages();
    void BuildTimers();
    void ConnectButton(const char* name, void (MainWindowHandler::*method)());
    void OnTreeClicked();
    void CentreOnScreen();
    void ApplySkinLook(Skin skin);
    void RestoreModalWindows(bool returning);

    DeskModels& models_;
    MainWindowHandler* handler_ = nullptr;
    Skin skin_ = Skin::kSteelBlue;
    std::filesystem::path skinFolder_;
    bool shownOnce_ = false;
    bool hideOnMinimize_ = false;

    QTreeWidget* operateTree_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QTabWidget* detailPages_ = nullptr;
    QTableView* grids_[7] = {};
    QLabel* statusText_ = nullptr;
    QLabel* statusNote_ = nullptr;
    QCheckBox* transMode_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer* priceMonitor_ = nullptr;
    QTimer* systemTimer_ = nullptr;
    QTimer* dameonTimer_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
};

}  // namespace lingchuan
