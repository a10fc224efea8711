// lingchuan: the trading desk.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <cstdio>

#include "core/broker/gateway_bindings.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/session/desk_session.h"
#include "desk/chinese_qt_texts.h"
#include "desk/desk_app.h"
#include "desk/desk_run.h"
#include "desk/dialogs/desk_dialog_set.h"
#include "desk/dialogs/statement_form.h"
#include "desk/start_check.h"
#include "desk/stop_signals.h"
#include "platform/os/single_instance.h"

namespace {

// Start-up figures on stderr: when the window showed and when both clients
// had logged in, counted from the program's start.
void ReportStartUp(QObject* context, lingchuan::DeskApp& desk, lingchuan::DeskSession& session,
                   const QElapsedTimer& started) {
    // The timer is a child of `context`, so it is deleted with the window even if the clients
    // never both log in.
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    // `shown` stays -1 until the window is first seen visible, so that line prints once; `started`
    // is copied into the lambda.
    QObject::connect(poll, &QTimer::timeout, context, [poll, &desk, &session, started, shown = qint64(-1)]() mutable {
        if (shown < 0 && desk.Window().isVisible()) {
            shown = started.elapsed();
            std::fprintf(stderr, "lingchuan: window shown after %lld ms\n", static_cast<long long>(shown));
        }
        // Both states at 1 count as logged in; the timer then stops and deletes itself after this
        // slot returns.
        if (session.MdState() == 1 && session.TradeState() == 1) {
            std::fprintf(stderr, "lingchuan: both clients logged in after %lld ms\n",
                         static_cast<long long>(started.elapsed()));
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer started;
    // Started before QApplication, so the figures include Qt's own start-up.
    started.start();
    QApplication app(argc, argv);
    lingchuan::SetUpDeskApplication(app);

    const auto inform = [](const std::string& text, const std::string& caption) {
        std::unique_ptr<QMessageBox> box(lingchuan::MakeMessageBox(QMessageBox::Information,
                                                                   QString::fromStdString(caption),
                                                                   QString::fromStdString(text), QMessageBox::Ok, nullptr));
        box->exec();
    };
    lingchuan::SingleInstance instance(lingchuan::RuntimeDir() / "lingchuan");
    const auto decision = lingchuan::CheckSingleInstance(instance, inform);
    // A refused start ends with 0, a failed check with 1.
    if (decision == lingchuan::StartDecision::kRefused) return 0;
    if (decision == lingchuan::StartDecision::kFailed) return 1;
    // Before the gateway libraries are loaded from the program folder.
    const auto update = lingchuan::CheckCutOffUpdate(lingchuan::ProgramDir(), inform);
    // The same mapping applies: refused gives 0, and any other result but kRun gives 1.
    if (update != lingchuan::StartDecision::kRun) return update == lingchuan::StartDecision::kRefused ? 0 : 1;

    lingchuan::OrdlinkApi ordlink;
    lingchuan::QuolinkApi quolink;
    // If either gateway library fails to load, the start ends: the reason goes to the log and to
    // the trader, and the exit code is 1.
    try {
        ordlink = lingchuan::LoadOrdlinkApi(lingchuan::DefaultOrdlinkLibrary());
        quolink = lingchuan::LoadQuolinkApi(lingchuan::DefaultQuolinkLibrary());
    } catch (const lingchuan::GatewayLoadError& error) {
        lingchuan::WriteLog(error.what());
        inform(lingchuan::kCannotStartText + std::string(error.what()), lingchuan::kAlreadyRunningCaption);
        return 1;
    }

    lingchuan::DeskApp desk(instance);
    const std::unique_ptr<lingchuan::DeskRun> made = lingchuan::MakeDeskRun(desk, ordlink, quolink, inform);
    // A null run means the desk could not be set up, so the program exits with 1.
    if (!made) return 1;
    lingchuan::DeskRun& run = *made;
    // After the run: the strategy dialogs' quote workers ask its quote proxy.
    lingchuan::DeskDialogSet dialogs(desk.Window());
    run.SetDialogs(&dialogs);
    // Nothing connects and no order goes out before the trader has agreed.
    if (!lingchuan::ConfirmStatementAtStart(run.Session().SysConfig())) return 0;
    lingchuan::DeskSession& session = run.Session();
    // A stop signal closes the session without the usual prompt.
    lingchuan::CloseOnStopSignals(&desk.Window(), [&session] { session.closeAppNoPrompt(); });
    // Set up before run.Start, so the poll is already counting when the first events arrive.
    ReportStartUp(&desk.Window(), desk, session, started);
    run.Start();
    // A stop signal while the start read the stores ended the run already.
    if (session.Closing()) return 0;
    // Reached only when the start was not ended by a stop signal.
    dialogs.CheckUpdateAtStart();
    lingchuan::WriteLog("hot keys: " + desk.HotKeyMode());
    lingchuan::WriteLog("keep-awake: " + desk.Awake().Describe());
    std::fprintf(stderr, "lingchuan: hot keys: %s\n", desk.HotKeyMode().c_str());
    // Everything from here runs in Qt's event loop, whose result is the exit code.
    return app.exec();
}
