/*
 * Tests the start-up path in two parts. CheckSingleInstance turns a SingleInstance lock on a
 * runtime path into run, refused or failed, and tells the user through the given callback when it
 * does not run. Once DeskApp has started, it shows the main window in the configured skin, passes
 * hot keys to the handler set on it, pokes the keep-awake object from its timer and counts later
 * starts that were refused. The StartCheck tests use their own temporary folder. Each DeskApp test
 * first takes the lock as the first instance.
 */
#include <QSocketNotifier>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/testing/log_tail.h"
#include "core/testing/temp_dir.h"
#include "core/testing/test_folders.h"
#include "desk/desk_app.h"
#include "desk/start_check.h"
#include "desk/tests/painted_colour.h"
#include "desk/tests/recording_handler.h"
#include "platform/os/single_instance.h"
#include "platform/os/testing/fake_keep_awake.h"

namespace lingchuan {
namespace {

using testing::TempDir;

// One call to the InformUser callback, kept so the test can check its text and caption.
struct Told {
    std::string text;
    std::string caption;
};

TEST(StartCheckTest, ASecondStartIsRefusedWithTheMessage) {
    TempDir temp;
    std::vector<Told> told;
    const InformUser inform = [&](const std::string& text, const std::string& caption) {
        told.push_back({text, caption});
    };
    // The first holder of the path is told to run and nothing is shown to the user.
    SingleInstance first(temp.path() / "lingchuan");
    EXPECT_EQ(CheckSingleInstance(first, inform), StartDecision::kRun);
    EXPECT_TRUE(told.empty());

    // A second lock on the same path while the first is held is refused, with exactly one message.
    SingleInstance second(temp.path() / "lingchuan");
    EXPECT_EQ(CheckSingleInstance(second, inform), StartDecision::kRefused);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "翎川期货自动交易软件已经运行！");
    EXPECT_EQ(told[0].caption, "提示！");
}

TEST(StartCheckTest, AnUnfitRuntimeFolderStopsTheStartWithAReason) {
    TempDir temp;
    std::filesystem::create_directory(temp.path() / "real");
    // The lock path is a symlink to a real directory, and the check treats that as a failed start,
    // not as a refusal.
    std::filesystem::create_directory_symlink(temp.path() / "real", temp.path() / "lingchuan");
    std::vector<Told> told;
    SingleInstance instance(temp.path() / "lingchuan");
    EXPECT_EQ(CheckSingleInstance(instance,
                                  [&](const std::string& text, const std::string& caption) {
                                      told.push_back({text, caption});
                                  }),
              StartDecision::kFailed);
    ASSERT_EQ(told.size(), 1u);
    // This is a prefix test: the message must begin with the fixed start-up failure text and may
    // carry any reason after it.
    EXPECT_EQ(told[0].text.rfind("翎川期货自动交易软件无法启动：", 0), 0u) << told[0].text;
}

class DeskAppTest : public ::testing::Test {
protected:
    // folders_ is declared before instance_, so it is built first and runtimeDir() exists when the
    // lock path is formed.
    DeskAppTest() : instance_(folders_.runtimeDir() / "lingchuan") {}
    void SetUp() override { ASSERT_EQ(instance_.Acquire(), SingleInstance::Result::kFirst); }

    testing::ScopedTestFolders folders_;
    SingleInstance instance_;
};

TEST_F(DeskAppTest, StartsWithTheSkinOfTheSettingAndTheApplicationShortcut) {
    auto awake = std::make_unique<testing::FakeKeepAwake>();
    testing::FakeKeepAwake* pokes = awake.get();
    for (const char* skin : {"default.skn", "gray.skn"})
        std::filesystem::copy_file(std::filesystem::path(LINGCHUAN_SKIN_SOURCE_DIR) / skin, folders_.programDir() / skin);
    DeskApp desk(instance_, std::move(awake));
    testing::RecordingHandler handler;
    desk.SetHandler(&handler);
    // The skins are copied into the program folder first, and the test expects this start to come
    // up with the grey-white skin.
    desk.Start("1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk.Window()));
    EXPECT_EQ(desk.Window().CurrentSkin(), Skin::kGrayWhite);
    // The skin's colour is what the tree and the grids paint.
    const QString grey = LookOf(Skin::kGrayWhite).background.name();
    EXPECT_EQ(testing::PaintedBackground(desk.Window().findChild<QTreeWidget*>("operateTree")), grey);
    EXPECT_EQ(testing::PaintedBackground(desk.Window().Grid(DeskGrid::kMonitor)), grey);
    EXPECT_EQ(desk.HotKeyMode(), "application shortcut");
    // The first showing reports OnFirstShow exactly once.
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"OnFirstShow"});

    // Hot keys reach the session's handler; other combinations do not.
    desk.Window().activateWindow();
    QTest::keyClick(&desk.Window(), Qt::Key_F11, Qt::ControlModifier);
    // Ctrl+Alt+F12 is not a registered combination, so only the two Ctrl presses appear in the
    // recorded handler calls.
    QTest::keyClick(&desk.Window(), Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&desk.Window(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"OnHotKey 2 122", "OnHotKey 2 123"}));
    desk.UnregisterHotKeys();
    // After UnregisterHotKeys the same Ctrl+F11 reaches no handler.
    QTest::keyClick(&desk.Window(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(handler.Take().empty());

    // Without a session the keep-awake timer still keeps the desktop awake.
    desk.SetHandler(nullptr);
    // timeout is emitted directly so the test need not wait for the timer, which gives exactly one
    // poke.
    QMetaObject::invokeMethod(desk.Window().DameonTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(pokes->Pokes(), 1);
    // Clears the application-wide style sheet the skin set, so later tests in the process start
    // unstyled.
    qApp->setStyleSheet({});
}

TEST_F(DeskAppTest, RefusedStartsAreCountedByTheRunningDesk) {
    testing::LogTail log(folders_.logFile());
    DeskApp desk(instance_, std::make_unique<testing::FakeKeepAwake>());
    SingleInstance second(folders_.runtimeDir() / "lingchuan");
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::kAlreadyRunning);
    // The running desk notices the refused second start asynchronously, so the count is polled for
    // up to five seconds; it also logs exactly one line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.RefusedStarts() == 1; }, 5000));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"another start refused: already running"});
}

}  // namespace
}  // namespace lingchuan
