// The desk's message boxes: the caption is exactly the one asked for (the
// application's title for a plain message), the buttons read Chinese, every
// box is window-modal and returns at once; and Qt's own texts are Chinese.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "desk/chinese_qt_texts.h"
#include "desk/main_window.h"
#include "desk/qt_ports.h"
#include "desk/tests/message_boxes.h"

namespace lingchuan {
namespace {

using testing::ButtonTexts;
using testing::VisibleBox;

TEST(QtPrompterTest, CaptionsAreTheBoxesOwnAndTheButtonsReadChinese) {
    QWidget parent;
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QtPrompter prompter(&parent);
    struct Case {
        const char* name;
        std::function<void(std::optional<bool>&)> open;
        QString caption;
        QStringList buttons;  // sorted
        QMessageBox::StandardButton click;
        std::optional<bool> answer;
    };
    const Case cases[] = {
        {"message", [&](std::optional<bool>& answer) { prompter.ShowMessage("请选择一行交易任务！", [&] { answer = true; }); },
         QString::fromUtf8(MainWindow::kTitle), {QStringLiteral("确定")}, QMessageBox::Ok, true},
        {"question", [&](std::optional<bool>& answer) {
             prompter.Ask("真的要退出本系统吗？", "提示", [&](bool yes) { answer = yes; });
         },
         QStringLiteral("提示"), QStringList{QStringLiteral("否"), QStringLiteral("是")}, QMessageBox::Yes, true},
        {"confirmation", [&](std::optional<bool>& answer) {
             prompter.Confirm("发现新版本，是否更新？", "更新提示", [&](bool ok) { answer = ok; });
         },
         QStringLiteral("更新提示"), QStringList{QStringLiteral("取消"), QStringLiteral("确定")}, QMessageBox::Cancel,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> answer;
        c.open(answer);  // returns at once
        QMessageBox* box = VisibleBox(parent);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(answer.has_value());
        EXPECT_EQ(box->windowTitle(), c.caption);
        EXPECT_EQ(ButtonTexts(*box), c.buttons);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        box->button(c.click)->click();
        EXPECT_EQ(answer, c.answer);
        QTest::qWait(0);
    }
}

TEST(ChineseQtTextsTest, QtsOwnTextsAreChineseOnceInstalled) {
    ASSERT_TRUE(InstallChineseQtTexts(*qApp)) << "Qt's zh_CN translations (qt6-translations-l10n) are missing";
    // The edit boxes' context menu, for one.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("复制(&C)"));
}

}  // namespace
}  // namespace lingchuan
