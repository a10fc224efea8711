#pragma once
// The desk's settings, information and my-contract dialogs, each created
// once (with the main window as parent) and kept until exit. As DeskDialogs
// they answer the main window's menus, tool bar and "我的合约" buttons:
//
//   SystemConfig      "系统设置"  menu_systemConfig, btn_systemConfig -> OpenTransConfig
//   ConnectConfig     "连接设置"  menu_clientConfig, btn_connectConfig -> OpenConnectConfig
//   Version           "版本信息"  menu_version -> OpenVersion
//   Notice            "注意事项"  menu_notice -> OpenNotice
//   Help              "帮助手册"  menu_help, "帮助信息" btn_help -> OpenHelp
//   AddMyContract     "增加"  btn_addmywatch -> OpenMyContract(grid, "", "")
//   ModifyMyContract  "修改"  btn_modmywatch -> OpenMyContract on the selected
//                     row, or "请选择一个合约！" when it holds no contract
//
// The strategy dialogs' entries (OpenStrategy, QuickBuy, ...) stay with
// DeskDialogs' defaults here; a class that adds them derives from this one.
// The disclaimer is asked at program start (ConfirmStatementAtStart in
// statement_form.h), before the main window shows and connects.
//
// Every dialog is window-modal and opened without a nested event loop: the
// Open calls return at once, and the monitoring timer and its passes run on
// while a dialog is open. What a dialog changes, it changes on OK.
#include <QPointer>
#include <memory>
#include <string>

#include "desk/desk_dialogs.h"
#include "desk/dialogs/version_form.h"

class QWidget;

namespace lingchuan {

class GridModel;
class Prompter;
class TKivConnectGonfigForm;
class TQelNoticeForm;
class TQelStockForm;
class TSysConfig;
class TTransForm;

class SettingsDeskDialogs : public DeskDialogs {
public:
    static constexpr const char* kHelpFileName = "help.html";

    // `parent`: the main window (may be null). `prompter` (not owned; null:
    // message boxes over each dialog) and `openUrl` (empty: the desktop's
    // browser) are for tests.
    explicit SettingsDeskDialogs(QWidget* parent, Prompter* prompter = nullptr, UrlOpener openUrl = {});
    ~SettingsDeskDialogs() override;
    SettingsDeskDialogs(const SettingsDeskDialogs&) = delete;
    SettingsDeskDialogs& operator=(const SettingsDeskDialogs&) = delete;

    // DeskDialogs: the session's settings object and my-contract grid.
    void SystemConfig(DeskSession& session) override;
    void ConnectConfig(DeskSession& session) override;
    void Version(DeskSession& session) override;
    void Notice(DeskSession& session) override;
    void Help(DeskSession& session) override;
    void AddMyContract(DeskSession& session) override;
    void ModifyMyContract(DeskSession& session, int row) override;

    // The same, for whoever holds the objects directly. `config` and `grid`
    // must outlive the showing; the my-contract list is GetMyWatch().
    void OpenTransConfig(TSysConfig& config);
    void OpenConnectConfig(TSysConfig& config);
    void OpenVersion();
    void OpenNotice();
    // "help.html" of the program folder in the desktop's browser (the
    // Windows help file has no viewer here); a missing file is reported.
    void OpenHelp();
    void OpenMyContract(GridModel& grid, const std::string& oldCode, const std::string& oldName);

    TTransForm* TransForm() const;
    TKivConnectGonfigForm* ConnectForm() const;
    TVersionForm* VersionForm() const;
    TQelNoticeForm* NoticeForm() const;
    TQelStockForm* StockForm() const;

private:
    QPointer<QWidget> parent_;
    Prompter* prompter_;
    std::unique_ptr<Prompter> ownPrompter_;
    UrlOpener openUrl_;
    // Owned by their parent when there is one, else by this object.
    QPointer<TTransForm> transForm_;
    QPointer<TKivConnectGonfigForm> connectForm_;
    QPointer<TVersionForm> versionForm_;
    QPointer<TQelNoticeForm> noticeForm_;
    QPointer<TQelStockForm> stockForm_;
};

}  // namespace lingchuan
