// lingchuan: the trading desk.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "core/paths.h"
#include "desk/desk_app.h"
#include "desk/start_check.h"
#include "platform/os/single_instance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("lingchuan");
    app.setApplicationDisplayName(QString::fromUtf8(lingchuan::MainWindow::kTitle));

    lingchuan::SingleInstance instance(lingchuan::RuntimeDir() / "lingchuan");
    const auto decision = lingchuan::CheckSingleInstance(instance, [](const std::string& text, const std::string& caption) {
        QMessageBox::information(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
    });
    if (decision == lingchuan::StartDecision::kRefused) return 0;
    if (decision == lingchuan::StartDecision::kFailed) return 1;

    lingchuan::DeskApp desk(instance);
    desk.Start("");
    std::fprintf(stderr, "lingchuan: hot keys: %s; keep-awake: %s\n", desk.HotKeyMode().c_str(),
                 desk.Awake().Describe().c_str());
    return app.exec();
}
