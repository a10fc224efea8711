// The windows of the condition dialogs, the condition picker and the
// emergency clearing on the offscreen platform, and what the low-buy,
// alert, stepped and index-watching members add to the strategy dialog
// window (the alert note, the direction switch and the index choice through
// the widgets).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/dialogs/condition_dialog.h"
#include "core/dialogs/emergency_dialog.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/dialog_rig.h"
#include "desk/dialogs/condition_dialog_window.h"
#include "desk/dialogs/emergency_dialog_window.h"
#include "desk/dialogs/strategy_dialog_set.h"

namespace lingchuan {
namespace {

using testing::DialogRig;

// Each test gets a dialog rig whose watch list holds two contracts, and a shown 800 by 600 parent
// for the dialogs.
class MoreDialogWindowsTest : public ::testing::Test {
protected:
    MoreDialogWindowsTest() {
        parent.resize(800, 600);
        // The parent is shown and waited for before a test starts, so that dialogs parented to it
        // can be exposed and activated.
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // Two contracts give the code combo and the emergency dialog two entries each.
        rig.myWatch->Add("ag1212", "白银1212");
        rig.myWatch->Add("cu1209", "沪铜1209");
    }
    ~MoreDialogWindowsTest() override {
        // Message boxes left open as top-level widgets are deleted, so none carries over into the
        // next test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget) != nullptr) delete widget;
    }

    template <typename T>
    T* Find(QWidget* dialog, const QString& name) {
        T* child = dialog->findChild<T*>(name);
        // A missing child fails the test and names it, but still returns null, so callers that go
        // on must check.
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    void Activate(QWidget* dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // Types into a box the way a user does: focus in, then keys.
    void TypeInto(QWidget* dialog, const QString& name, const QString& keys) {
        QWidget* box = Find<QWidget>(dialog, name);
        // An editable combo takes its typing in its line edit, so keys and commits go there.
        if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
        // Focus arrives with the tab reason, as when the user tabs in.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, keys);
    }
    // Chinese comes through the input method, not as key presses.
    void Compose(QWidget* dialog, const QString& name, const QString& text) {
        QWidget* box = Find<QWidget>(dialog, name);
        if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
        box->setFocus(Qt::TabFocusReason);
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
    }
    // Returns the text of a label, a line edit or a combo's current item, and an empty string for
    // any other widget.
    static QString Text(QWidget* widget) {
        if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
        if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
        return {};
    }

    DialogRig rig;
    QWidget parent;
};

TEST_F(MoreDialogWindowsTest, TheConditionDialogsAndThePickerBuildWithTheirObjectNames) {
    // Both directions are checked against one window class; the object name and the title follow
    // the direction.
    for (const bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "sale");
        ConditionDialogModel model(buy, rig.Services());
        ConditionDialogWindow window(model, &parent);
        EXPECT_EQ(window.objectName(), buy ? "TConditionBuyForm" : "TConditionSaleForm");
        EXPECT_EQ(window.windowTitle(), buy ? QStringLiteral("条件买入") : QStringLiteral("条件卖出"));
        for (const char* name : {"ccb_code", "lbl_stname", "lbl_condition", "edit_floatPrice", "edit_amount"})
            Find<QWidget>(&window, name);
        EXPECT_EQ(Find<QPushButton>(&window, "btn_select")->text(), QStringLiteral("选择条件"));
        EXPECT_EQ(Find<QPushButton>(&window, "btn_ok")->text(), QStringLiteral("确定"));
        EXPECT_EQ(Find<QPushButton>(&window, "btn_cancel")->text(), QStringLiteral("取消"));
        EXPECT_EQ(Find<QGroupBox>(&window, "GroupBox1")->title(), QStringLiteral("合约价格信息"));
        for (const PriceLabel& label : ConditionDialogModel::PriceLabels()) Find<QLabel>(&window, label.name);
        EXPECT_EQ(window.findChild<QLabel*>("lbl_sztPrice"), nullptr);  // no limits here
        EXPECT_EQ(window.findChild<QWidget*>("ccb_type"), nullptr);
        EXPECT_EQ(window.findChild<QWidget*>("Panel1"), nullptr);

        ConditionPickerWindow* picker = window.picker();
        EXPECT_EQ(picker->objectName(), "TSelectConditionForm");
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择条件"));
        // Picker rows are numbered from 1 to kRows. Each row has a condition combo, a compare
        // combo, a value box and a select check box, all named by the model.
        for (int row = 1; row <= ConditionPickerModel::kRows; ++row) {
            Find<QComboBox>(picker, QString::fromStdString(ConditionPickerModel::ConditionBox(row)));
            Find<QComboBox>(picker, QString::fromStdString(ConditionPickerModel::CompareBox(row)));
            Find<QLineEdit>(picker, QString::fromStdString(ConditionPickerModel::ValueBox(row)));
            Find<QCheckBox>(picker, QString::fromStdString(ConditionPickerModel::SelectBox(row)));
        }
        // The condition combo offers 11 choices, and item 1 of a compare combo is "小于".
        EXPECT_EQ(Find<QComboBox>(picker, "ccb_condition1")->count(), 11);
        EXPECT_EQ(Find<QComboBox>(picker, "ccb_compare5")->itemText(1), QStringLiteral("小于"));
    }
}

TEST_F(MoreDialogWindowsTest, AConditionTaskThroughTheWidgets) {
    ConditionDialogModel model(true, rig.Services());
    ConditionDialogWindow window(model, &parent);
    ASSERT_TRUE(window.OpenFor(rig.Run()));
    Activate(&window);
    // OpenFor shows the dialog window-modal to its parent.
    EXPECT_EQ(window.windowModality(), Qt::WindowModal);
    auto* code = Find<QComboBox>(&window, "ccb_code");
    // Items read "code|name"; after activation the combo shows only the code, and the name goes to
    // lbl_stname.
    EXPECT_EQ(code->itemText(0), QStringLiteral("cu1209|沪铜1209"));
    code->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the test emits it the way a user's pick
    // would.
    emit code->activated(0);
    EXPECT_EQ(code->currentText(), "cu1209");
    EXPECT_EQ(Text(Find<QLabel>(&window, "lbl_stname")), QStringLiteral("沪铜1209"));

    QTest::mouseClick(Find<QPushButton>(&window, "btn_select"), Qt::LeftButton);
    ConditionPickerWindow* picker = window.picker();
    ASSERT_TRUE(picker->isVisible());
    Activate(picker);
    Compose(picker, "ccb_condition2", QStringLiteral("合约涨幅"));
    Compose(picker, "ccb_compare2", QStringLiteral("大于"));
    TypeInto(picker, "edit_value2", "2.555x");  // the third decimal and the letter are dropped
    EXPECT_EQ(Text(Find<QLineEdit>(picker, "edit_value2")), "2.55");
    // Ticking row 2's select box makes its condition part of the task, which is why
    // conditions.size() below is 1.
    Find<QCheckBox>(picker, "cb_select2")->click();
    QTest::mouseClick(Find<QPushButton>(picker, "btn_ok"), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    // The dialog shows the chosen condition as its name, the comparison, the value and a percent
    // sign.
    EXPECT_EQ(Text(Find<QLabel>(&window, "lbl_condition")), QStringLiteral("合约涨幅:大于 2.55%"));

    Activate(&window);
    TypeInto(&window, "edit_floatPrice", "0.5");
    TypeInto(&window, "edit_amount", "3");
    QTest::mouseClick(Find<QPushButton>(&window, "btn_ok"), Qt::LeftButton);
    // No prompt may have been shown; on failure the last message is printed.
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->kind, kConditionBuy);
    EXPECT_EQ(rig.tasks[0]->conditions.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->amount, 3);
    EXPECT_FALSE(window.isVisible());
    // Once the task is made the window hides, and its condition label is emptied for the next
    // opening.
    EXPECT_EQ(Text(Find<QLabel>(&window, "lbl_condition")), "");
}

TEST_F(MoreDialogWindowsTest, TheEmergencyDialogBuildsItsRowsAtTheFirstShowing) {
    EmergencyDialogModel model(rig.Services());
    EmergencyDialogWindow window(model, &parent);
    EXPECT_EQ(window.objectName(), "TEmergencySaleForm");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("紧急清仓"));
    Find<QLineEdit>(&window, "edit_floatPrice");
    Find<QCheckBox>(&window, "cb_instant");
    Find<QPushButton>(&window, "btn_ok");
    Find<QPushButton>(&window, "btn_cancel");
    // Before the first opening no row controls exist; they are built from the watch list when
    // OpenFor runs.
    EXPECT_EQ(window.findChild<QCheckBox*>("cb_select1"), nullptr);

    ASSERT_TRUE(window.OpenFor(rig.Run()));
    Activate(&window);
    auto* select2 = Find<QCheckBox>(&window, "cb_select2");
    // Row 1 holds cu1209 and row 2 holds ag1212 (白银1212), the same order the condition combo
    // shows.
    EXPECT_EQ(Text(Find<QLabel>(&window, "lbl_code1")), "cu1209");
    EXPECT_EQ(Text(Find<QLabel>(&window, "lbl_name2")), QStringLiteral("白银1212"));
    auto* amount1 = Find<QLineEdit>(&window, "edit_amount1");
    ASSERT_NE(select2, nullptr);
    // Row 1's amount box sits at y 65 and row 2's select box at y 87, 22 pixels lower.
    EXPECT_EQ(select2->geometry(), QRect(50, 87, 50, 20));
    EXPECT_EQ(amount1->geometry(), QRect(384, 65, 140, 18));
    // Two watched contracts give two rows, so there is no third one.
    EXPECT_EQ(window.findChild<QCheckBox*>("cb_select3"), nullptr);

    select2->click();  // the box has no caption: its indicator is all there is to click
    TypeInto(&window, "edit_amount2", "4");
    TypeInto(&window, "edit_floatPrice", "12");  // one digit before the point
    EXPECT_EQ(Text(Find<QLineEdit>(&window, "edit_floatPrice")), "1");
    QTest::mouseClick(Find<QPushButton>(&window, "btn_ok"), Qt::LeftButton);
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.tasks.size(), 1u);
    // The task lists only the ticked row, as "code=amount", so ag1212 with an amount of 4 gives
    // "ag1212=4".
    EXPECT_EQ(rig.tasks[0]->items, std::vector<std::string>{"ag1212=4"});
    EXPECT_FALSE(window.isVisible());
    // OK also clears the row's tick.
    EXPECT_FALSE(select2->isChecked());
}

TEST_F(MoreDialogWindowsTest, TheMembersOwnControlsInTheStrategyWindow) {
    // The set builds the strategy dialogs under the fixture's parent, and Dialog looks one up by
    // its strategy kind.
    StrategyDialogSet set(&parent, rig.Services());
    // The alert dialogs carry their note below the buttons.
    bool noteFound = false;
    // The note is found by its exact text among all the labels of the alert sale dialog.
    for (QLabel* label : set.Dialog(kAlertSale)->findChildren<QLabel*>())
        noteFound |= label->text() == QStringLiteral("只支持通达信预警，使用该功能时，必须先打开通达信行情软件，并开启条件预警。");
    EXPECT_TRUE(noteFound);
    EXPECT_EQ(Find<QRadioButton>(set.Dialog(kLowBuy), "rb_type1")->text(), QStringLiteral("股价从最低点反弹"));
    // The high-sale dialog starts with its first type option checked and its time box at 0.
    EXPECT_TRUE(Find<QRadioButton>(set.Dialog(kHighSale), "rb_type1")->isChecked());
    EXPECT_EQ(Text(Find<QLineEdit>(set.Dialog(kHighSale), "edit_time")), "0");

    // Typing a direction switches the step lines.
    ASSERT_TRUE(set.OpenNewTask(kSteppedBuy, rig.Run()));
    StrategyDialog* step = set.Dialog(kSteppedBuy);
    Activate(step);
    EXPECT_EQ(Text(Find<QLabel>(step, "lbl_interval")), QStringLiteral("每跌"));
    auto* compare = Find<QComboBox>(step, "cb_compare");
    // The edit is emptied first, so that the committed "向上" makes up the whole text.
    compare->lineEdit()->clear();
    Compose(step, "cb_compare", QStringLiteral("向上"));
    // Typing the direction alone, without picking an item, switches both the interval caption and
    // the popup line.
    EXPECT_EQ(Text(Find<QLabel>(step, "lbl_interval")), QStringLiteral("每涨"));
    EXPECT_EQ(Text(Find<QLabel>(step, "lbl_popup")), QStringLiteral("当价格向下回落超过起始价"));
    compare->setCurrentIndex(0);  // "向下"
    emit compare->activated(0);
    EXPECT_EQ(Text(Find<QLabel>(step, "lbl_interval")), QStringLiteral("每跌"));
    // The stepped-buy model is cancelled before another task is opened.
    set.models().Model(kSteppedBuy)->Cancel();

    // The index combo chooses the task's code; the price box has no quote.
    const TQelDataPtr task = rig.AddMonitoredTask(kIndexBuy, "20260310900", "000001", 100);
    task->name = "上证指数";
    task->buyPrice = 3200;
    task->stockCode = "600000";
    ASSERT_TRUE(set.OpenStoredTask(*task, kModeModify, rig.Run()));
    StrategyDialog* index = set.Dialog(kIndexBuy);
    Activate(index);
    EXPECT_EQ(index->objectName(), "TTrendBuyForm");
    auto* indexBox = Find<QComboBox>(index, "ccb_code");
    // The index combo has four entries and starts on the task's name.
    EXPECT_EQ(indexBox->count(), 4);
    EXPECT_EQ(indexBox->currentText(), QStringLiteral("上证指数"));
    indexBox->setCurrentIndex(1);
    emit indexBox->activated(1);
    // Picking entry 1 sets the model's current code to 399001.
    EXPECT_EQ(set.models().Model(kIndexBuy)->currentCode(), "399001");
    // The buy price shows with two decimals, so 3200 reads "3200.00", and the index dialog has no
    // type combo.
    EXPECT_EQ(Text(Find<QLineEdit>(index, "edit_buyPrice")), "3200.00");
    EXPECT_EQ(index->findChild<QWidget*>("ccb_type"), nullptr);
    QTest::mouseClick(Find<QPushButton>(index, "btn_ok"), Qt::LeftButton);
    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    // OK writes the picked index into the stored task: code 399001 and name 深证成指.
    EXPECT_EQ(task->code, "399001");
    EXPECT_EQ(task->name, QStringLiteral("深证成指").toStdString());
}

}  // namespace
}  // namespace lingchuan
