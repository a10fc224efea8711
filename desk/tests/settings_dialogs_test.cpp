// The settings, information and my-contract dialogs on the offscreen
// platform: each comes up with its object names and texts, opens
// window-modal without blocking, and OK through its widgets saves.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/dialogs/statement.h"
#include "core/files/file_io.h"
#include "core/files/sys_config.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/my_watch.h"
#include "core/testing/fake_platform.h"
#include "core/testing/scripted_prompter.h"
#include "core/testing/test_folders.h"
#include "core/text/gbk.h"
#include "desk/dialogs/connect_form.h"
#include "desk/dialogs/notice_form.h"
#include "desk/dialogs/settings_desk_dialogs.h"
#include "desk/dialogs/statement_form.h"
#include "desk/dialogs/stock_form.h"
#include "desk/dialogs/trans_form.h"

namespace lingchuan {
namespace {

using testing::ScopedFakePlatform;
using testing::ScopedTestFolders;
using testing::ScriptedPrompter;

// Each test gets its own folders and fake platform, a shown main window that parents the dialogs,
// and a scripted prompter that records messages instead of showing them. It also gets a URL opener
// that only records what it is asked to open. SetUp writes the disclaimer file before anything
// reads it and loads the config from the program folder.
class SettingsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is stored as GBK with CRLF line ends; the statement test expects it back as
        // "\n"-separated text, so the reader both decodes it and normalises the line ends.
        WriteTextFile(folders.programDir() / "免责声明.txt", ToGbk("免责声明\r\n投资有风险。\r\n"));
        mainWindow.resize(300, 200);
        mainWindow.show();
        // The opener records each URL and reports success, so the help and version tests can check
        // what would have been opened.
        dialogs = std::make_unique<SettingsDeskDialogs>(&mainWindow, &prompter, [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        LoadSysConfig(config);
    }
    void TearDown() override {
        // The dialogs are destroyed while mainWindow still exists. The my-contract list is reset
        // so one test's entries do not carry into the next.
        dialogs.reset();
        ResetMyWatchForTesting();
    }

    template <typename T>
    T* Find(QWidget* dialog, const char* name) {
        // When the child is missing this records a failure naming it and returns null. Click and
        // Type stop on that null through ASSERT_NE, which ends only the helper, not the test.
        T* child = dialog->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Click(QWidget* dialog, const char* name) {
        auto* button = Find<QAbstractButton>(dialog, name);
        ASSERT_NE(button, nullptr);
        // Uses click() rather than a mouse event, so it works without a visible, exposed button.
        button->click();  // also on the tab page that is not shown
    }
    void Type(QWidget* dialog, const char* name, const QString& text, bool clearFirst = true) {
        auto* box = Find<QLineEdit>(dialog, name);
        ASSERT_NE(box, nullptr);
        if (clearFirst) box->clear();
        // Typed key by key through the box's key filter; QTest types ASCII only.
        for (const QChar c : text) {
            // Characters of 0x80 and above go as text-only key events with Key_unknown, which the
            // box's filter reads from the event text. For example, "白银1212" sends two text events,
            // then four key clicks.
            if (c.unicode() < 0x80)
                QTest::keyClick(box, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Dereferences the Find result directly, so a missing box fails the test and then crashes
    // here.
    QString Text(QWidget* dialog, const char* name) { return Find<QLineEdit>(dialog, name)->text(); }
    // Reads system.ini again into a fresh config, so assertions check what was written to disk
    // rather than the fixture's in-memory copy.
    TSysConfig Reloaded() {
        TSysConfig again;
        LoadSysConfig(again);
        return again;
    }
    // Raw bytes of system.ini. Comparing them before and after a refused or cancelled dialog
    // proves nothing was written.
    std::string SettingsBytes() { return ReadFileToString(folders.programDir() / "system.ini"); }
    // Captions of the dialog's labels, in creation order.
    QStringList Labels(QWidget* dialog) {
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        return texts;
    }

    // Declared first, so these are destroyed last: the folders outlive the platform, window,
    // dialogs and config that use them.
    ScopedTestFolders folders;
    ScopedFakePlatform platform;
    ScriptedPrompter prompter;
    QWidget mainWindow;
    std::vector<QUrl> opened;
    // Built in SetUp against mainWindow and reset in TearDown ahead of the members declared above
    // it.
    std::unique_ptr<SettingsDeskDialogs> dialogs;
    TSysConfig config;
};

TEST_F(SettingsDialogsTest, TradingDefaultsDialogComesUpWithItsControls) {
    TTransForm* form = dialogs->TransForm();
    EXPECT_EQ(form->objectName(), "TTransForm");
    EXPECT_EQ(form->windowTitle(), "系统设置");
    auto* tabs = Find<QTabWidget>(form, "tabs");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "基本设置");
    EXPECT_EQ(tabs->tabText(1), "交易设置");
    // Pairs of object name and expected caption. The checkbox and line-edit loops below only check
    // that each named child exists, since Find fails on a missing one.
    const std::pair<const char*, const char*> buttons[] = {
        {"rb_closeTrans", "关闭本交易软件"}, {"rb_closeComputer", "自动关机"}, {"rb_noClose", "都不关闭"},
        {"rb_submitPrompt1", "提醒"},       {"rb_submitPrompt2", "不提醒"},   {"btn_ok", "确定"},
        {"btn_cancel", "取消"}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Find<QAbstractButton>(form, name)->text(), caption) << name;
    for (const char* name : {"cb_audio", "cb_optimize", "cb_minToTray", "cb_quickAccess", "cb_checkPrice", "cb_checkTime"})
        Find<QCheckBox>(form, name);
    for (const char* name : {"edit_floatPrice", "edit_trackPrice0", "edit_popback", "edit_trackPrice", "edit_fallback",
                             "edit_crossTime1", "edit_crossTime", "edit_popback1", "edit_fallback1"})
        Find<QLineEdit>(form, name);
    const QStringList labels = Labels(form);
    for (const char* text : {"交易结束后：", "下单时声音提示：", "自动加载上次未提交任务：", "最小化时到托盘：",
                             "生成桌面快捷方式：", "所有交易", "默认浮动差价：", "倍最小变动价格", "提交任务前提醒：",
                             "检查价格是否超范围：", "(合约交易时间段)", "检查交易时间有效性：", "跟踪买入",
                             "默认跟踪差价：", "%", "默认反弹幅度：", "跟踪卖出", "默认回跌幅度：", "默认击穿时间：",
                             "分钟", "穿越交易", "有效穿越时间：", "低位买入", "冲高卖出"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
}

TEST_F(SettingsDialogsTest, TradingDefaultsOpenWindowModalOnTheFirstTabWithTheStoredValues) {
    // A stored "3" shows as rb_closeComputer checked. The trading tab is selected before opening
    // to show that opening returns to the first tab.
    config.trans.exitPolicy = "3";
    config.trans.audioPrompt = "1";
    config.trans.submitPrompt = "1";
    config.trans.defaultFloatPrice = "2";
    config.trans.defaultCrossTime1 = "7";
    TTransForm* form = dialogs->TransForm();
    Find<QTabWidget>(form, "tabs")->setCurrentIndex(1);
    // Returns at once because the dialog is window-modal over mainWindow, not run in a nested
    // loop, so the checks below see it open.
    dialogs->OpenTransConfig(config);  // returns at once: no nested event loop
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowModality(), Qt::WindowModal);
    EXPECT_EQ(Find<QTabWidget>(form, "tabs")->currentIndex(), 0);
    EXPECT_TRUE(Find<QRadioButton>(form, "rb_closeComputer")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(form, "cb_audio")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(form, "cb_optimize")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(form, "rb_submitPrompt1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(form, "cb_checkPrice")->isChecked());  // "1" when empty at load
    EXPECT_EQ(Text(form, "edit_floatPrice"), "2");
    EXPECT_EQ(Text(form, "edit_crossTime1"), "7");
    // Closes the dialog without saving.
    form->reject();
}

TEST_F(SettingsDialogsTest, TradingDefaultsOkThroughTheWidgetsSaves) {
    TTransForm* form = dialogs->TransForm();
    dialogs->OpenTransConfig(config);
    Click(form, "rb_noClose");
    Click(form, "cb_audio");
    // Ticking cb_quickAccess makes the save also ask the fake platform for one desktop shortcut,
    // checked at the end.
    Click(form, "cb_quickAccess");
    Click(form, "rb_submitPrompt1");
    Click(form, "cb_checkTime");  // was ticked
    // The float box keeps eight characters and drops the letter: "123456789x" is saved as
    // "12345678".
    Type(form, "edit_floatPrice", "123456789x");
    // Only one character is taken: "12" is saved as "1".
    Type(form, "edit_trackPrice0", "12");
    // Two decimals at most: "1.255" is saved as "1.25".
    Type(form, "edit_popback", "1.255");
    Type(form, "edit_trackPrice", "0.5");
    Type(form, "edit_fallback", "2");
    // Three characters at most: "1234" is saved as "123".
    Type(form, "edit_crossTime1", "1234");
    Type(form, "edit_crossTime", "15");
    Type(form, "edit_popback1", "12.5");  // no filter
    Type(form, "edit_fallback1", "3");
    Click(form, "btn_ok");

    // No prompter entry means no check refused the input and no question was asked before saving.
    EXPECT_TRUE(prompter.entries().empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const TTransParam t = Reloaded().trans;
    // rb_noClose is stored as "4".
    EXPECT_EQ(t.exitPolicy, "4");
    EXPECT_EQ(t.audioPrompt, "1");
    EXPECT_EQ(t.quickAccess, "1");
    EXPECT_EQ(t.submitPrompt, "1");
    EXPECT_EQ(t.checkTime, "0");
    EXPECT_EQ(t.defaultFloatPrice, "12345678");
    EXPECT_EQ(t.defaultTrackPrice0, "1");
    EXPECT_EQ(t.defaultPopback, "1.25");
    EXPECT_EQ(t.defaultCrossTime1, "123");
    EXPECT_EQ(t.defaultCrossTime, "15");
    EXPECT_EQ(t.defaultPopback1, "12.5");
    EXPECT_EQ(platform.platform.shortcuts(), std::vector<std::string>{"翎川期货自动交易软件"});
}

TEST_F(SettingsDialogsTest, TradingDefaultsRefusedCheckShowsItsMessageAndFocusesTheBox) {
    TTransForm* form = dialogs->TransForm();
    // Every box the checks ask for is filled except the crossing time, and the config is saved so
    // the file bytes include these values.
    config.trans.defaultFloatPrice = "2";
    config.trans.defaultTrackPrice0 = "1";
    config.trans.defaultPopback = "1";
    config.trans.defaultTrackPrice = "1";
    config.trans.defaultFallback = "1";
    config.trans.defaultPopback1 = "1";
    config.trans.defaultFallback1 = "1";
    SaveSysConfig(config);
    const std::string bytes = SettingsBytes();
    dialogs->OpenTransConfig(config);  // edit_crossTime is empty
    Click(form, "btn_ok");
    // A refused check names the crossing time, keeps the dialog open, switches to the trading tab,
    // focuses the box and leaves the file untouched.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"默认有效穿越时间填写错误！"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Find<QTabWidget>(form, "tabs")->currentIndex(), 1);
    EXPECT_EQ(form->focusWidget(), Find<QLineEdit>(form, "edit_crossTime"));
    EXPECT_EQ(SettingsBytes(), bytes);
    form->reject();
}

TEST_F(SettingsDialogsTest, TradingDefaultsCancelChangesNothingAndTheNextShowingRereads) {
    // An empty exit policy matches none of the three buttons, so on this first showing none is
    // checked.
    config.trans.exitPolicy = "";
    config.trans.defaultFloatPrice = "2";
    SaveSysConfig(config);
    const std::string bytes = SettingsBytes();
    TTransForm* form = dialogs->TransForm();
    dialogs->OpenTransConfig(config);
    for (const char* name : {"rb_closeTrans", "rb_closeComputer", "rb_noClose"})
        EXPECT_FALSE(Find<QRadioButton>(form, name)->isChecked()) << name;
    Click(form, "rb_closeComputer");
    Type(form, "edit_floatPrice", "9");
    Click(form, "btn_cancel");
    EXPECT_FALSE(form->isVisible());
    // Cancel writes nothing back into the passed config or to the file, even though a radio was
    // clicked and text typed.
    EXPECT_EQ(config.trans.defaultFloatPrice, "2");
    EXPECT_EQ(config.trans.exitPolicy, "");
    EXPECT_EQ(SettingsBytes(), bytes);

    dialogs->OpenTransConfig(config);
    // Reopening rereads the config, so the typed "9" is gone and the stored "2" is shown.
    EXPECT_EQ(Text(form, "edit_floatPrice"), "2");
    // A stored exit policy that is none of the three leaves the group as the
    // last showing left it; a stored choice sets it again.
    EXPECT_TRUE(Find<QRadioButton>(form, "rb_closeComputer")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(form, "rb_closeTrans")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(form, "rb_noClose")->isChecked());
    Click(form, "btn_cancel");
    // A stored "2" checks rb_closeTrans and clears rb_closeComputer, so the group follows the
    // stored choice again.
    for (const char* stored : {"1", "2"}) {
        config.trans.exitPolicy = stored;
        dialogs->OpenTransConfig(config);
        EXPECT_EQ(Find<QRadioButton>(form, "rb_closeComputer")->isChecked(), std::string(stored) == "1") << stored;
        EXPECT_EQ(Find<QRadioButton>(form, "rb_closeTrans")->isChecked(), std::string(stored) == "2") << stored;
        Click(form, "btn_cancel");
    }
}

TEST_F(SettingsDialogsTest, ConnectionDialogComesUpWithMaskedPasswordsAndKeepsItsTab) {
    TKivConnectGonfigForm* form = dialogs->ConnectForm();
    EXPECT_EQ(form->objectName(), "TKivConnectGonfigForm");
    EXPECT_EQ(form->windowTitle(), "期货连接设置");
    auto* tabs = Find<QTabWidget>(form, "tabs");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "行情设置");
    EXPECT_EQ(tabs->tabText(1), "交易设置");
    for (const char* name : {"edit_broker", "edit_investor", "edit_broker1", "edit_investor1"})
        EXPECT_EQ(Find<QLineEdit>(form, name)->echoMode(), QLineEdit::Normal) << name;
    for (const char* name : {"edit_password", "edit_password1"}) {
        auto* box = Find<QLineEdit>(form, name);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << name;
        // Passwords are masked, and the style is expected to draw each hidden character as '*'.
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*') << name;
    }
    Find<QPlainTextEdit>(form, "memo_frontaddress");
    Find<QPlainTextEdit>(form, "memo_frontaddress1");
    EXPECT_EQ(Find<QPushButton>(form, "btn_ok")->text(), "确定");
    EXPECT_EQ(Find<QPushButton>(form, "btn_cancel")->text(), "取消");
    const QStringList labels = Labels(form);
    // The broker, investor, password and address labels appear once on each tab, so each caption
    // occurs exactly twice.
    for (const char* text : {"经纪公司代码：", "投资者代码：", "用户密码：", "前置地址："})
        EXPECT_EQ(labels.count(QString::fromUtf8(text)), 2) << text;

    dialogs->OpenConnectConfig(config);
    EXPECT_EQ(form->windowModality(), Qt::WindowModal);
    // The first opening starts on the market tab. After a Cancel with the trading tab selected,
    // the next opening keeps that tab, unlike the trading-defaults dialog, which always returns to
    // the first tab.
    EXPECT_EQ(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(1);
    Click(form, "btn_cancel");
    dialogs->OpenConnectConfig(config);
    EXPECT_EQ(tabs->currentIndex(), 1);
    form->reject();
}

TEST_F(SettingsDialogsTest, ConnectionOkThroughTheWidgetsSavesAndCancelDoesNot) {
    TKivConnectGonfigForm* form = dialogs->ConnectForm();
    dialogs->OpenConnectConfig(config);
    Type(form, "edit_broker", "9999");
    Type(form, "edit_investor", "000123");
    Type(form, "edit_password", "md-secret");
    // The address memos are filled directly, since Type handles only line edits.
    Find<QPlainTextEdit>(form, "memo_frontaddress")->setPlainText("tcp://127.0.0.1:41213");
    Type(form, "edit_broker1", "8888");
    Type(form, "edit_investor1", "000456");
    Type(form, "edit_password1", "trade-secret");
    Find<QPlainTextEdit>(form, "memo_frontaddress1")->setPlainText("tcp://127.0.0.1:41205");
    Click(form, "btn_ok");
    EXPECT_TRUE(prompter.entries().empty());
    EXPECT_FALSE(form->isVisible());

    // Each of the eight values reloaded from disk matches what was typed into its own tab.
    TSysConfig again = Reloaded();
    EXPECT_EQ(again.trans.mdBroker, "9999");
    EXPECT_EQ(again.trans.mdInvestor, "000123");
    EXPECT_TRUE(again.trans.mdPassword == "md-secret");
    EXPECT_EQ(again.trans.mdFrontAddress, "tcp://127.0.0.1:41213");
    EXPECT_EQ(again.trans.tradeBroker, "8888");
    EXPECT_EQ(again.trans.tradeInvestor, "000456");
    EXPECT_TRUE(again.trans.tradePassword == "trade-secret");
    EXPECT_EQ(again.trans.tradeFrontAddress, "tcp://127.0.0.1:41205");

    const std::string bytes = SettingsBytes();
    dialogs->OpenConnectConfig(config);
    EXPECT_EQ(Text(form, "edit_broker1"), "8888");
    Type(form, "edit_broker1", "7777");
    Click(form, "btn_cancel");
    // The passed config still carries the value the earlier OK saved; Cancel puts neither the
    // typed "7777" into it nor anything into the file.
    EXPECT_EQ(config.trans.tradeBroker, "8888");
    EXPECT_EQ(SettingsBytes(), bytes);

    // A password the file cannot hold: refused on its own tab, nothing saved.
    dialogs->OpenConnectConfig(config);
    // The market tab is made current first, so the later switch to the trading tab shows that the
    // refusal moves to the tab holding the bad box.
    Find<QTabWidget>(form, "tabs")->setCurrentIndex(0);
    // A ';' in the trade password is refused with a message naming the trading tab.
    Type(form, "edit_password1", "a;b");
    Click(form, "btn_ok");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"交易设置：用户密码不能包含“;”！"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Find<QTabWidget>(form, "tabs")->currentIndex(), 1);
    EXPECT_EQ(form->focusWidget(), Find<QLineEdit>(form, "edit_password1"));
    EXPECT_EQ(SettingsBytes(), bytes);
    form->reject();
}

TEST_F(SettingsDialogsTest, StatementShowsTheFileAndRecordsTheAnswerOfEachShowing) {
    // Built directly on mainWindow, not through SettingsDeskDialogs, so each test owns its own
    // statement form.
    TQelStatementForm form(&mainWindow, &prompter);
    EXPECT_EQ(form.objectName(), "TQelStatementForm");
    EXPECT_EQ(form.windowTitle(), "免责声明");
    EXPECT_TRUE(Labels(&form).contains("免责声明"));
    auto* memo = Find<QPlainTextEdit>(&form, "memo_statement");
    // The GBK, CRLF file comes back decoded with "\n" line ends.
    EXPECT_EQ(memo->toPlainText(), "免责声明\n投资有风险。\n");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Find<QPushButton>(&form, "btn_agree")->text(), "同意");
    EXPECT_EQ(Find<QPushButton>(&form, "btn_disagree")->text(), "不同意");
    // Result is empty until the first answer is given.
    EXPECT_EQ(form.Result(), "");

    std::vector<std::string> answers;
    // Open takes a callback that receives the answer string for that showing.
    form.Open([&](const std::string& result) { answers.push_back(result); });
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowModality(), Qt::WindowModal);
    Click(&form, "btn_disagree");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Result(), "disagree");

    form.Open([&](const std::string& result) { answers.push_back(result); });
    form.reject();  // closed without an answer: the last answer stands
    EXPECT_EQ(form.Result(), "disagree");
    form.Open([&](const std::string& result) { answers.push_back(result); });
    Click(&form, "btn_agree");
    EXPECT_EQ(form.Result(), "agree");
    // Each of the three showings reported once. The rejected one reported the standing "disagree",
    // not an empty answer.
    EXPECT_EQ(answers, (std::vector<std::string>{"disagree", "disagree", "agree"}));
    EXPECT_TRUE(prompter.entries().empty());
}

TEST_F(SettingsDialogsTest, StatementWithoutItsFileReportsTheErrorAndShowsNoText) {
    std::filesystem::remove(folders.programDir() / "免责声明.txt");
    TQelStatementForm form(&mainWindow, &prompter);
    EXPECT_EQ(Find<QPlainTextEdit>(&form, "memo_statement")->toPlainText(), "");
    // Opening with an empty callback still reports the read failure once. The rfind(…, 0) check
    // below is a prefix test on that message.
    form.Open({});
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].rfind("免责声明读取失败：", 0), 0u);
    form.reject();
}

// Answers the start-up disclaimer as soon as it shows.
void AnswerStatementWhenShown(const char* button) {
    // A zero-delay timer runs once the event loop spins. If the form is not visible yet it re-arms
    // itself, so it polls on every loop pass until it can click the button.
    QTimer::singleShot(0, [button] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "TQelStatementForm" && window->isVisible()) {
                window->findChild<QPushButton*>(button)->click();
                return;
            }
        }
        AnswerStatementWhenShown(button);  // not shown yet
    });
}

TEST_F(SettingsDialogsTest, StartUpAsksUntilTheTraderAgreesOnce) {
    AnswerStatementWhenShown("btn_disagree");
    // A disagree gives false and leaves no agreement in the saved config.
    EXPECT_FALSE(ConfirmStatementAtStart(config, &prompter));
    EXPECT_FALSE(StatementAgreed(Reloaded()));

    AnswerStatementWhenShown("btn_agree");
    EXPECT_TRUE(ConfirmStatementAtStart(config, &prompter));
    TSysConfig again = Reloaded();
    EXPECT_TRUE(StatementAgreed(again));
    // No answer is armed for this call, so it must return true without showing the form.
    EXPECT_TRUE(ConfirmStatementAtStart(again, &prompter));  // not asked again
    EXPECT_TRUE(prompter.entries().empty());
}

TEST_F(SettingsDialogsTest, VersionDialogShowsTheInstalledVersionAndTheUpdateServersAddress) {
    TVersionForm* form = dialogs->VersionForm();
    EXPECT_EQ(form->objectName(), "TVersionForm");
    EXPECT_EQ(form->windowTitle(), "版本信息");
    const QStringList labels = Labels(form);
    for (const char* text : {"翎川期货自动交易软件", "当前版本：", "发布日期：", "2017", "网址："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(Find<QPushButton>(form, "btn_close")->text(), "关闭");

    dialogs->OpenVersion();
    // With no update.ini the version and build are both empty and joined by a dot, giving ".".
    // After update.ini is written with version 3.1 and build 12, the label reads "3.1.12".
    EXPECT_EQ(Find<QLabel>(form, "lbl_version")->text(), ".");
    form->accept();
    WriteTextFile(folders.programDir() / "update.ini", "[update]\r\nversion=3.1\r\nbuildVersion=12\r\n");
    dialogs->OpenVersion();
    EXPECT_EQ(Find<QLabel>(form, "lbl_version")->text(), "3.1.12");

    // No update server in "install.ini": no address and no link at all.
    auto* link = Find<QLabel>(form, "Label5");
    EXPECT_FALSE(link->isVisible());
    EXPECT_FALSE(Find<QLabel>(form, "lbl_site")->isVisible());
    EXPECT_TRUE(link->text().isEmpty());
    form->accept();

    // The update server's address is the web page.
    WriteTextFile(folders.programDir() / "install.ini", "[update]\r\nhost=update.lingchuan.cn:8080\r\n");
    dialogs->OpenVersion();
    EXPECT_TRUE(link->isVisible());
    EXPECT_TRUE(Find<QLabel>(form, "lbl_site")->isVisible());
    EXPECT_EQ(link->text(), "http://update.lingchuan.cn:8080/");
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), "http://update.lingchuan.cn:8080/");
    Click(form, "btn_close");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SettingsDialogsTest, NoticeDialogShowsItsFourLines) {
    TQelNoticeForm* form = dialogs->NoticeForm();
    EXPECT_EQ(form->objectName(), "TQelNoticeForm");
    EXPECT_EQ(form->windowTitle(), "注意事项");
    // The exact list, in creation order, means the dialog has these five labels and no others.
    EXPECT_EQ(Labels(form), QStringList({
        "注意事项",
        "1、在使用本软件前请先配置好行情和交易参数，配置过程请参照帮助手册中的基本设置；",
        "2、在离开电脑时，为了安全保密，可以按下组合键“Win”+“L”锁定屏幕；",
        "3、在提交监控任务时，请确保合约价格、数量准确和资金足够；",
        "4、系统默认为非自动下单，用户在改成自动下单前，先人工测试一下，看能否正确连接下单软件。"}));
    dialogs->OpenNotice();
    EXPECT_TRUE(form->isVisible());
    Click(form, "btn_ok");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SettingsDialogsTest, MyContractDialogAddsAndChangesThroughTheWidgets) {
    TQelStockForm* form = dialogs->StockForm();
    EXPECT_EQ(form->objectName(), "TQelStockForm");
    EXPECT_EQ(form->windowTitle(), "我的合约");
    EXPECT_TRUE(Labels(form).contains("合约代码"));
    EXPECT_TRUE(Labels(form).contains("合约名称"));
    GridModel grid({"合约代码", "合约名称"}, 18);

    dialogs->OpenMyContract(grid, "", "");
    Type(form, "edit_code", "ag1212");
    Type(form, "edit_stname", "白银1212");
    // The first OK fills grid row 1 with code and name and adds "code|name" to the my-contract
    // list.
    Click(form, "btn_ok");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(grid.Row(1), (std::vector<std::string>{"ag1212", "白银1212"}));
    EXPECT_EQ(GetMyWatch().items(), std::vector<std::string>{"ag1212|白银1212"});

    dialogs->OpenMyContract(grid, "", "");
    // OK clears the boxes, so a new opening with empty arguments starts blank.
    EXPECT_EQ(Text(form, "edit_code"), "");  // cleared after the last OK
    Type(form, "edit_code", "ag1212");
    Click(form, "btn_ok");
    // A code already in the grid is refused with a message, and the dialog stays open.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"该合约已经存在！"});
    EXPECT_TRUE(form->isVisible());
    Click(form, "btn_cancel");
    EXPECT_EQ(Text(form, "edit_code"), "");
    // Cancel clears the box and adds no row 2.
    EXPECT_EQ(grid.Cell(2, 0), "");

    // Opening with an existing code and name fills the boxes, and OK then changes that row in
    // place instead of adding one.
    dialogs->OpenMyContract(grid, "ag1212", "白银1212");
    EXPECT_EQ(Text(form, "edit_code"), "ag1212");
    EXPECT_EQ(Text(form, "edit_stname"), "白银1212");
    Type(form, "edit_stname", "沪银");
    Click(form, "btn_ok");
    EXPECT_EQ(grid.Row(1), (std::vector<std::string>{"ag1212", "沪银"}));
    // After the reset the list still holds the new name, so the change was saved, not only kept in
    // memory.
    ResetMyWatchForTesting();
    EXPECT_EQ(GetMyWatch().items(), std::vector<std::string>{"ag1212|沪银"});
}

TEST_F(SettingsDialogsTest, HelpOpensTheShippedPageOrSaysItIsMissing) {
    dialogs->OpenHelp();
    // Without help.html in the program folder the user is told, and nothing is opened.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"找不到帮助文件“help.html”！"});
    EXPECT_TRUE(opened.empty());

    WriteTextFile(folders.programDir() / "help.html", "<html></html>");
    dialogs->OpenHelp();
    ASSERT_EQ(opened.size(), 1u);
    // With the file present it is opened once, as a local-file URL of its full path.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString((folders.programDir() / "help.html").string())));
}

TEST_F(SettingsDialogsTest, DialogsLiveUntilTheirParentGoes) {
    auto parent = std::make_unique<QWidget>();
    // Built without an opener argument. The forms are children of parent, not of this object.
    auto own = std::make_unique<SettingsDeskDialogs>(parent.get(), &prompter);
    QPointer<TTransForm> form = own->TransForm();
    // Destroying the SettingsDeskDialogs leaves its form alive. Only destroying the parent deletes
    // it, which the QPointer shows by turning null.
    own.reset();
    EXPECT_FALSE(form.isNull());
    parent.reset();
    EXPECT_TRUE(form.isNull());
}

}  // namespace
}  // namespace lingchuan
