/*
 * Creates the five settings and information dialogs once and routes the DeskDialogs entries to
 * them. Each session entry takes the settings object or the my-contract grid from the session and
 * calls the matching Open*, which shows its dialog and returns. Help opens no dialog: it hands the
 * help file to the URL opener. The dialogs are held through QPointer, so a dialog already
 * destroyed with its parent reads as null.
 */
#include "desk/dialogs/settings_desk_dialogs.h"

#include <QDesktopServices>
#include <QWidget>
#include <filesystem>

#include "core/dialogs/my_contract_entry.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/session/desk_session.h"
#include "desk/dialogs/connect_form.h"
#include "desk/dialogs/notice_form.h"
#include "desk/dialogs/stock_form.h"
#include "desk/dialogs/trans_form.h"
#include "desk/qt_ports.h"

namespace lingchuan {

SettingsDeskDialogs::SettingsDeskDialogs(QWidget* parent, Prompter* prompter, UrlOpener openUrl)
    : parent_(parent), prompter_(prompter), openUrl_(std::move(openUrl)) {
    // The facade's own prompter is used only for its own messages: help-file errors and "choose a
    // contract".
    if (!prompter_) {
        ownPrompter_ = std::make_unique<QtPrompter>(parent);
        prompter_ = ownPrompter_.get();
    }
    // An empty opener is replaced by the desktop's default handler before the version form
    // receives it.
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // With no prompter given each dialog shows its messages over itself.
    transForm_ = new TTransForm(parent, prompter);
    connectForm_ = new TKivConnectGonfigForm(parent, prompter);
    versionForm_ = new TVersionForm(parent, openUrl_);
    noticeForm_ = new TQelNoticeForm(parent);
    stockForm_ = new TQelStockForm(parent, prompter);
}

SettingsDeskDialogs::~SettingsDeskDialogs() {
    // If the parent is already gone, parent_ reads null, but so do the dialog pointers, and
    // deleting null does nothing.
    if (parent_) return;  // the parent deletes them
    delete transForm_.data();
    delete connectForm_.data();
    delete versionForm_.data();
    delete noticeForm_.data();
    delete stockForm_.data();
}

TTransForm* SettingsDeskDialogs::TransForm() const { return transForm_; }
TKivConnectGonfigForm* SettingsDeskDialogs::ConnectForm() const { return connectForm_; }
TVersionForm* SettingsDeskDialogs::VersionForm() const { return versionForm_; }
TQelNoticeForm* SettingsDeskDialogs::NoticeForm() const { return noticeForm_; }
TQelStockForm* SettingsDeskDialogs::StockForm() const { return stockForm_; }

void SettingsDeskDialogs::SystemConfig(DeskSession& session) { OpenTransConfig(session.SysConfig()); }

void SettingsDeskDialogs::ConnectConfig(DeskSession& session) { OpenConnectConfig(session.SysConfig()); }

void SettingsDeskDialogs::Version(DeskSession&) { OpenVersion(); }

void SettingsDeskDialogs::Notice(DeskSession&) { OpenNotice(); }

void SettingsDeskDialogs::Help(DeskSession&) { OpenHelp(); }

void SettingsDeskDialogs::AddMyContract(DeskSession& session) {
    OpenMyContract(session.Models().mywatchGrid, "", "");
}

void SettingsDeskDialogs::ModifyMyContract(DeskSession& session, int row) {
    GridModel& grid = session.Models().mywatchGrid;
    // A row without a contract gets the message and no dialog.
    const std::optional<MyContract> contract = MyContractAt(grid, row);
    if (!contract) {
        prompter_->ShowMessage(kChooseContractText, {});
        return;
    }
    OpenMyContract(grid, contract->code, contract->name);
}

void SettingsDeskDialogs::OpenTransConfig(TSysConfig& config) { transForm_->Open(config); }

void SettingsDeskDialogs::OpenConnectConfig(TSysConfig& config) { connectForm_->Open(config); }

void SettingsDeskDialogs::OpenVersion() { versionForm_->Open(); }

void SettingsDeskDialogs::OpenNotice() { noticeForm_->Open(); }

void SettingsDeskDialogs::OpenHelp() {
    // The help file is looked up only in the program's folder.
    const std::filesystem::path file = ProgramDir() / kHelpFileName;
    std::error_code error;
    // The error_code overload throws nothing, so a failed existence check is treated like a
    // missing file.
    if (!std::filesystem::exists(file, error)) {
        WriteLog("Help file missing: " + file.string());
        prompter_->ShowMessage("找不到帮助文件“help.html”！", {});
        return;
    }
    // The file exists here, so a false from the opener is logged and reported separately as
    // "cannot open".
    if (!openUrl_(QUrl::fromLocalFile(QString::fromStdString(file.string())))) {
        WriteLog("Help file not opened: " + file.string());
        prompter_->ShowMessage("无法打开帮助文件“help.html”！", {});
    }
}

void SettingsDeskDialogs::OpenMyContract(GridModel& grid, const std::string& oldCode, const std::string& oldName) {
    // Empty old code and name make the form an addition. A filled pair edits that entry.
    stockForm_->Open(grid, oldCode, oldName);
}

}  // namespace lingchuan
