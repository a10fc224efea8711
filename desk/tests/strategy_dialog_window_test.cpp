// The strategy dialog windows on the offscreen platform: each builds with
// its object names, OK through the widgets fills a task, the key filters and
// focus reach the model, the close box cancels, and the desk's message boxes
// are window-modal and return at once.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/dialogs/dialog_catalog.h"
#include "core/tasks/strategy_kinds.h"
#include "core/testing/dialog_rig.h"
#include "desk/dialogs/strategy_dialog_set.h"
#include "desk/skin.h"

namespace lingchuan {
namespace {

using testing::DialogRig;

// DialogRig supplies the services, scripted prompter, task list, grids and config. rig is declared
// first, so it is built before the dialog set that takes its services. The parent is shown and
// exposed before any test, so dialogs can open window-modal over it.
class StrategyDialogWindowTest : public ::testing::Test {
protected:
    StrategyDialogWindowTest() : set(&parent, rig.Services()) {
        parent.resize(800, 600);
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    ~StrategyDialogWindowTest() override {
        // Deletes message boxes left open at top level by a test, so none carries into the next.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget) != nullptr) delete widget;
    }

    template <typename T>
    T* Find(QWidget* dialog, const std::string& name) {
        T* child = dialog->findChild<T*>(QString::fromStdString(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Waits for the dialog to be exposed and active, so focus changes and key clicks reach its
    // widgets.
    StrategyDialog* OpenNew(int kind) {
        EXPECT_TRUE(set.OpenNewTask(kind, rig.Run()));
        StrategyDialog* dialog = set.Dialog(kind);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    // Types into a box the way a user does: focus in, keys, focus out.
    void TypeInto(QWidget* dialog, const std::string& name, const QString& keys) {
        QWidget* box = Find<QWidget>(dialog, name);
        // Editable combos take keys through their line edit.
        if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
        // Tab is a focus reason that counts as moving into the box, unlike a window activation.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, keys);
    }

    DialogRig rig;
    QWidget parent;
    StrategyDialogSet set;
};

TEST_F(StrategyDialogWindowTest, EveryDialogBuildsWithItsObjectNamesAndCaption) {
    // Every kind in the catalog must have a dialog whose object names, caption, price labels,
    // buttons and help panel follow its layout entry.
    for (int kind : DialogKinds()) {
        SCOPED_TRACE(kind);
        const StrategyDialogLayout& form = *FindDialogLayout(kind);
        StrategyDialog* dialog = set.Dialog(kind);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName().toStdString(), form.className);
        EXPECT_EQ(dialog->windowTitle().toStdString(), form.caption);
        for (const DialogControl& control : form.controls) Find<QWidget>(dialog, control.name);
        for (const PriceLabel& label : PriceBoxLabels()) Find<QLabel>(dialog, label.name);
        auto* box = Find<QGroupBox>(dialog, form.priceBoxName);
        if (box != nullptr) {
            EXPECT_EQ(box->title(), QStringLiteral("合约价格信息"));
        }
        EXPECT_EQ(Find<QPushButton>(dialog, form.okButton)->text(), QStringLiteral("确定"));
        EXPECT_EQ(Find<QPushButton>(dialog, form.cancelButton)->text(), QStringLiteral("取消"));
        EXPECT_EQ(Find<QPushButton>(dialog, "Button1")->text(), QStringLiteral("说明"));
        Find<QWidget>(dialog, "Panel1");
        EXPECT_EQ(set.Dialog(kind), dialog);  // one window per kind
    }
    // The index-watch kind has no strategy dialog.
    EXPECT_EQ(set.Dialog(kIndexWatch), nullptr);
    EXPECT_EQ(Find<QWidget>(set.Dialog(kTrailingBuy), "okBtn")->objectName(), "okBtn");
    EXPECT_EQ(Find<QRadioButton>(set.Dialog(kTrailingSale), "rb_fixedzs")->text(), QStringLiteral("固定止损"));
    EXPECT_EQ(Find<QCheckBox>(set.Dialog(kQuickBuy), "cb_instant")->text(), QStringLiteral("立即下单"));
}

TEST_F(StrategyDialogWindowTest, OnlyTheContractAndDirectionBoxesTakeTypedText) {
    // The contract box of every dialog, and the direction of the crossing
    // and stepped dialogs, whose Parts let the trader type; every other combo
    // is a drop-down list.
    const auto typed = [](int kind, const std::string& name) {
        // The contract box is editable in every dialog; the direction box only in the crossing and
        // stepped dialogs, under their differing names.
        if (name == "ccb_code") return true;
        if (name == "ccb_compare") return kind == kCrossingBuy || kind == kCrossingSale;
        if (name == "cb_compare") return kind == kSteppedBuy || kind == kSteppedSale;
        return false;
    };
    int lists = 0;
    for (int kind : DialogKinds()) {
        for (QComboBox* combo : set.Dialog(kind)->findChildren<QComboBox*>()) {
            const std::string name = combo->objectName().toStdString();
            EXPECT_EQ(combo->isEditable(), typed(kind, name)) << kind << " " << name;
            if (!combo->isEditable()) ++lists;
        }
    }
    EXPECT_GT(lists, 20);  // ccb_type and ccb_preTask of most dialogs among them

    // Typing "止赢" into the sale policy picks the item, and the policy switch
    // runs as for a click: the take-profit price is asked for.
    StrategyDialog* dialog = OpenNew(kTrailingSale);
    auto* policy = Find<QComboBox>(dialog, "ccb_salePolicy");
    policy->setFocus(Qt::TabFocusReason);
    for (const QChar typed : QStringLiteral("止赢")) {
        // Sent as text-only key presses, as keyboard input to a non-editable combo is, so the
        // combo picks the matching item itself.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(policy, &press);
    }
    StrategyDialogModel& model = *set.models().Model(kTrailingSale);
    EXPECT_EQ(policy->currentText(), QStringLiteral("止赢"));
    EXPECT_EQ(model.Text("ccb_salePolicy"), "止赢");
    // Picking take-profit through the keys runs the same switch as a click: the model follows and
    // the take-profit box is enabled.
    EXPECT_TRUE(Find<QLineEdit>(dialog, "edit_zyPrice")->isEnabled());
    TypeInto(dialog, "ccb_code", "cu1209");
    TypeInto(dialog, "edit_amount", "1");
    QTest::mouseClick(Find<QPushButton>(dialog, "okBtn"), Qt::LeftButton);
    // OK without a take-profit price is refused with a message, and no task is made.
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"止赢价格必须填写！"});
    EXPECT_TRUE(rig.tasks.empty());
    // A list shows what the model holds, or nothing.
    model.Cancel();
    // Cancel resets the model, and the lists follow it: the policy returns to stop-loss and
    // ccb_type shows no item at all (index -1).
    EXPECT_EQ(policy->currentText(), QStringLiteral("止损"));
    EXPECT_EQ(Find<QComboBox>(dialog, "ccb_type")->currentIndex(), -1);
}

TEST_F(StrategyDialogWindowTest, ConditionLabelsAndTheSkyBlueLowHighForms) {
    const auto labels = [&](int kind) {
        QStringList texts;
        for (QLabel* label : set.Dialog(kind)->findChildren<QLabel*>()) texts << label->text();
        return texts;
    };
    EXPECT_TRUE(labels(kCrossingBuy).contains(QStringLiteral("买入条件：当价格")));
    EXPECT_TRUE(labels(kCrossingSale).contains(QStringLiteral("卖出条件：当价格")));
    for (const auto& [kind, side] : {std::pair{kTimedBuy, "买入"}, std::pair{kTimedSale, "卖出"}}) {
        const QString head = QString::fromUtf8(side) + QStringLiteral("条件");
        EXPECT_TRUE(labels(kind).contains(head)) << kind;
        EXPECT_TRUE(labels(kind).contains(QStringLiteral("当价格位于以下区间时") + QString::fromUtf8(side))) << kind;
        // The timed dialogs' heading has no colon after "condition"; the crossing dialogs put the
        // condition and colon on one label.
        for (const QString& text : labels(kind)) EXPECT_FALSE(text.startsWith(head + QStringLiteral("："))) << kind;
    }

    // What is painted: the low/high forms sky blue, over the skin's dialog
    // colour, which the other forms keep.
    qApp->setStyleSheet(LoadSkinStyleSheet(LINGCHUAN_SKIN_SOURCE_DIR, Skin::kGrayWhite));
    for (const auto& [kind, colour] : {std::pair{kLowBuy, "#a6caf0"}, std::pair{kHighSale, "#a6caf0"},
                                       std::pair{kCrossingBuy, "#f4f2f6"}}) {
        StrategyDialog* dialog = OpenNew(kind);
        const QImage image = dialog->grab().toImage();
        // Pixels sampled just inside the top-left and bottom-right corners must both carry the
        // expected colour.
        EXPECT_EQ(image.pixelColor(2, 2).name(), colour) << kind;
        EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3).name(), colour) << kind;
        // Cancelling each dialog closes it, so the next kind's OpenNew starts with nothing else
        // open.
        set.models().Model(kind)->Cancel();
    }
    qApp->setStyleSheet({});
}

TEST_F(StrategyDialogWindowTest, OkThroughTheWidgetsFillsATask) {
    StrategyDialog* dialog = OpenNew(kFixedPriceBuy);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(Find<QWidget>(dialog, "Panel1")->isVisible());
    TypeInto(dialog, "ccb_code", "cu1209");
    TypeInto(dialog, "edit_price", "30a00.5");  // the letter is dropped
    // Typing the contract code fills its name label and the default float price without a separate
    // step.
    EXPECT_EQ(Find<QLabel>(dialog, "lbl_stname")->text(), QStringLiteral("沪铜"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edit_floatPrice")->text(), "20.00");
    TypeInto(dialog, "edit_amount", "2");
    QTest::mouseClick(Find<QPushButton>(dialog, "btn_ok"), Qt::LeftButton);

    EXPECT_TRUE(rig.prompter.entries().empty()) << rig.prompter.lastMessage();
    ASSERT_EQ(rig.tasks.size(), 1u);
    EXPECT_EQ(rig.tasks[0]->code, "cu1209");
    // The dropped letter leaves "3000.5", which becomes the task's buy price.
    EXPECT_FLOAT_EQ(rig.tasks[0]->buyPrice, 3000.5f);
    EXPECT_EQ(rig.tasks[0]->amount, 2);
    // The new task's id is placed in row 1, column 0 of the monitor grid.
    EXPECT_EQ(rig.monitorGrid.Cell(1, 0), rig.tasks[0]->id);
    EXPECT_FALSE(dialog->isVisible());
    // After a successful OK the dialog hides and its contract box is cleared.
    EXPECT_EQ(Find<QComboBox>(dialog, "ccb_code")->currentText(), "");
}

TEST_F(StrategyDialogWindowTest, EnterInTheContractBoxTakesTheCodeAndLeavesOkAlone) {
    StrategyDialog* dialog = OpenNew(kQuickSale);
    TypeInto(dialog, "ccb_code", "ag1212");
    // Return in the contract box resolves the code into its name; it does not press OK, so the
    // dialog stays open with no message.
    QTest::keyClick(Find<QComboBox>(dialog, "ccb_code"), Qt::Key_Return);
    EXPECT_EQ(Find<QLabel>(dialog, "lbl_stname")->text(), QStringLiteral("白银"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(rig.prompter.entries().empty());
    // The quick sale's float box: one digit, then at most three decimals.
    auto* floatBox = Find<QLineEdit>(dialog, "edit_floatPrice");
    floatBox->clear();
    // The box and its model entry are both cleared, so the float filter starts from an empty
    // value.
    set.models().Model(kQuickSale)->SetText("edit_floatPrice", "");
    TypeInto(dialog, "edit_floatPrice", "12.5799");
    // The trace is: "1" kept, "2" refused as a second digit, then ".", "5", "7", "9" kept and the
    // last "9" refused as a fourth decimal.
    EXPECT_EQ(floatBox->text(), "1.579");
}

TEST_F(StrategyDialogWindowTest, TheWorkerThreadsQuoteReachesThePriceBox) {
    DeskDialogServices services(&parent, &rig.beeper, rig.myWatch.get());
    DialogServices withThreads = services.Services();
    // The desk services deliver quotes from worker threads. The rig's scripted prompter replaces
    // theirs, so no real message box appears.
    withThreads.prompter = &rig.prompter;
    StrategyDialogSet threaded(&parent, withThreads);
    rig.PutQuote("cu1209", 3010);
    ASSERT_TRUE(threaded.OpenNewTask(kTimedSale, rig.Run()));
    StrategyDialog* dialog = threaded.Dialog(kTimedSale);
    StrategyDialogModel& model = *threaded.models().Model(kTimedSale);
    model.SetText("ccb_code", "cu1209");
    model.LeaveContract();
    auto* price = Find<QLabel>(dialog, "lbl_spprice");
    // The quote reaches the label from another thread, so it is polled for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return price->text() == "3010.00"; }, 10'000));
    EXPECT_EQ(Find<QLabel>(dialog, "lbl_sdtprice")->text(), "2800.00");
    model.Cancel();
}

TEST_F(StrategyDialogWindowTest, OnlyMovingToAnotherControlLeavesABox) {
    rig.config.trans.defaultTrackPrice = "1";
    rig.config.trans.defaultFallback = "2";
    StrategyDialog* dialog = OpenNew(kTrailingSale);
    StrategyDialogModel& model = *set.models().Model(kTrailingSale);
    auto* stop = Find<QLineEdit>(dialog, "edit_zsPrice");
    TypeInto(dialog, "edit_zsPrice", "3000");
    // A message box or another window taking the focus: no OnExit.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // A focus loss caused by window activation, such as a message box or another window, does not
    // count as leaving the box, so the derived boxes stay empty.
    QApplication::sendEvent(stop, &deactivated);
    EXPECT_EQ(model.Text("edit_trackPrice"), "");
    QFocusEvent moved(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(stop, &moved);
    // Tabbing away does count. The results match 1% and 2% of the 3000 stop price: 30.00 for the
    // tracking price and 60.00 for the fall-back.
    EXPECT_EQ(model.Text("edit_trackPrice"), "30.00");
    EXPECT_EQ(Find<QLineEdit>(dialog, "edit_fallback")->text(), "60.00");
}

TEST_F(StrategyDialogWindowTest, AFailedCheckFocusesTheBoxAndKeepsTheDialogOpen) {
    StrategyDialog* dialog = OpenNew(kCrossingBuy);
    TypeInto(dialog, "ccb_code", "cu1209");
    TypeInto(dialog, "edit_amount", "1");
    QTest::mouseClick(Find<QPushButton>(dialog, "btn_ok"), Qt::LeftButton);
    EXPECT_EQ(rig.prompter.messages(), std::vector<std::string>{"穿越价格必须填写！"});
    EXPECT_TRUE(dialog->isVisible());
    // A refused check puts the focus on the box it names and keeps the dialog open, with the
    // default start time already filled.
    EXPECT_TRUE(Find<QLineEdit>(dialog, "edit_buyPrice")->hasFocus());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edit_startTime")->text(), "09:30");
}

TEST_F(StrategyDialogWindowTest, PolicyAndRadioClicksEnableTheirBoxes) {
    StrategyDialog* dialog = OpenNew(kTrailingSale);
    auto* zy = Find<QLineEdit>(dialog, "edit_zyPrice");
    auto* track = Find<QLineEdit>(dialog, "edit_trackPrice");
    EXPECT_FALSE(zy->isEnabled());
    EXPECT_FALSE(track->isEnabled());
    // Choosing tracking stop-loss enables the tracking box.
    QTest::mouseClick(Find<QRadioButton>(dialog, "rb_trackzs"), Qt::LeftButton);
    EXPECT_TRUE(track->isEnabled());
    auto* policy = Find<QComboBox>(dialog, "ccb_salePolicy");
    policy->setCurrentIndex(1);
    // Setting the index alone does not trigger the policy switch; the activated signal is emitted
    // the way a user pick would.
    emit policy->activated(1);
    EXPECT_EQ(set.models().Model(kTrailingSale)->Text("ccb_salePolicy"), "止赢");
    EXPECT_TRUE(zy->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(dialog, "edit_zsPrice")->isEnabled());
    // The help panel shows and hides.
    auto* panel = Find<QWidget>(dialog, "Panel1");
    // The help button toggles the hidden panel: the first click shows it and the second hides it.
    QTest::mouseClick(Find<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(Find<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(StrategyDialogWindowTest, TheCloseBoxActsAsCancel) {
    const TQelDataPtr stored = rig.AddMonitoredTask(kTimedBuy, "20260310900", "cu1209", 3);
    stored->startTime = "10:00";
    // The stored task is opened for modification with its start time shown, and a second opening
    // of the same kind is refused while it is open.
    ASSERT_TRUE(set.OpenStoredTask(*stored, kModeModify, rig.Run()));
    StrategyDialog* dialog = set.Dialog(kTimedBuy);
    EXPECT_EQ(Find<QLineEdit>(dialog, "edit_time")->text(), "10:00");
    EXPECT_FALSE(set.OpenNewTask(kTimedBuy, rig.Run()));  // already open
    // Closing by the close box cancels: the model is closed, its task id is cleared and the
    // contract's subscription is dropped.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    StrategyDialogModel& model = *set.models().Model(kTimedBuy);
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.taskId(), "");  // the next opening is for a new task
    EXPECT_FALSE(rig.proxy.IsSubscriber("cu1209", "100000"));
}

TEST_F(StrategyDialogWindowTest, TheDialogsBoxesStandOverTheDialogAndDoNotBlock) {
    DeskDialogServices services(&parent, &rig.beeper, rig.myWatch.get());
    // Built from desk services, so the dialog's messages appear as real QMessageBox children of
    // the dialog.
    StrategyDialogSet desk(&parent, services.Services());
    rig.config.trans.submitPrompt = "1";
    ASSERT_TRUE(desk.OpenNewTask(kFixedPriceSale, rig.Run()));
    StrategyDialog* dialog = desk.Dialog(kFixedPriceSale);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    StrategyDialogModel& model = *desk.models().Model(kFixedPriceSale);

    // Ok returns while the message box is still open, because the box is window-modal rather than
    // run in a nested loop.
    model.Ok();  // returns at once, the box still open
    auto* box = dialog->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("合约代码必须选择！"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    box->button(QMessageBox::Ok)->click();
    // Lets the event loop run so the closed box is fully handled before the next Ok.
    QTest::qWait(0);

    model.SetText("ccb_code", "cu1209");
    model.SetText("edit_price", "3000");
    model.SetText("edit_amount", "1");
    model.Ok();
    QMessageBox* question = nullptr;
    // Searches by text, since the box from the first Ok may still be among the dialog's children.
    for (QMessageBox* candidate : dialog->findChildren<QMessageBox*>())
        if (candidate->text() == QStringLiteral("确定要提交吗？")) question = candidate;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), QStringLiteral("提示"));
    // While the submit question is open the model is busy and no task exists yet; Yes then makes
    // one task and hides the dialog.
    EXPECT_TRUE(model.Busy());
    EXPECT_TRUE(rig.tasks.empty());
    question->button(QMessageBox::Yes)->click();
    EXPECT_EQ(rig.tasks.size(), 1u);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace lingchuan
