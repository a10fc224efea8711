// What a key press in a dialog's box types: characters and Backspace do,
// shortcuts, navigation keys and Enter do not.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

#include "core/dialogs/key_filters.h"
#include "desk/dialogs/box_events.h"

namespace lingchuan {
namespace {

// Each case builds a key press from a key code, modifiers and text, then checks what TypedKey
// reports. Key code 0 with a Chinese character only in the text still types it. Plain Backspace
// types kBackspaceKey. Ctrl+Backspace, Ctrl+V, Alt+digit, Delete, Left, Tab and Enter type
// nothing.
TEST(BoxEventsTest, TypedKeys) {
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // nullopt stands for a press that types nothing.
        std::optional<char32_t> typed;
    } cases[] = {
        {"digit", Qt::Key_5, Qt::NoModifier, "5", U'5'},
        {"point", Qt::Key_Period, Qt::NoModifier, ".", U'.'},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", U'A'},
        {"Chinese character", 0, Qt::NoModifier, QString::fromUtf8("买"), U'买'},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", kBackspaceKey},
        {"ctrl+backspace", Qt::Key_Backspace, Qt::ControlModifier, "\b", std::nullopt},
        {"paste", Qt::Key_V, Qt::ControlModifier, "\x16", std::nullopt},
        {"alt+digit", Qt::Key_1, Qt::AltModifier, "1", std::nullopt},
        {"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", std::nullopt},
        {"left", Qt::Key_Left, Qt::NoModifier, "", std::nullopt},
        {"tab", Qt::Key_Tab, Qt::NoModifier, "\t", std::nullopt},
        {"enter", Qt::Key_Return, Qt::NoModifier, "\r", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(TypedKey(press), c.typed);
    }
}

TEST(BoxEventsTest, SelectionAndLeaving) {
    QLineEdit edit;
    edit.setText("3500");
    // A fresh edit that holds text has no selection until selectAll runs.
    EXPECT_FALSE(HasSelectedText(&edit));
    edit.selectAll();
    EXPECT_TRUE(HasSelectedText(&edit));

    EXPECT_TRUE(LeavesForAnotherControl(QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason)));
    EXPECT_TRUE(LeavesForAnotherControl(QFocusEvent(QEvent::FocusOut, Qt::MouseFocusReason)));
    // Only tab and mouse focus-outs count as leaving for another control; a popup or the window
    // losing activation do not.
    EXPECT_FALSE(LeavesForAnotherControl(QFocusEvent(QEvent::FocusOut, Qt::PopupFocusReason)));
    EXPECT_FALSE(LeavesForAnotherControl(QFocusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason)));
}

}  // namespace
}  // namespace lingchuan
