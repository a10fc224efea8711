// lingchuan: the trading desk.
#include <QApplication>
#include <QMessageBox>

#include "core/errors.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/sys_config.h"
#include "desk/desk_app.h"
#include "desk/start_check.h"
#include "platform/os/single_instance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("lingchuan");
    app.setApplicationDisplayName(QString::fromUtf8(lingchuan::MainWindow::kTitle));

    std::filesystem::path runtimeDir;
    try {
        runtimeDir = lingchuan::RuntimeDir();
    } catch (const lingchuan::Error& error) {
        QMessageBox::critical(nullptr, QString::fromUtf8("提示！"),
                              QString::fromUtf8("翎川期货自动交易软件无法启动：") + QString::fromStdString(error.what()));
        return 1;
    }
    lingchuan::SingleInstance instance(runtimeDir / "lingchuan");
    const auto decision =
        lingchuan::CheckSingleInstance(instance, [](const std::string& text, const std::string& caption) {
            QMessageBox::information(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
        });
    if (decision == lingchuan::StartDecision::kRefused) return 0;
    if (decision == lingchuan::StartDecision::kFailed) return 1;

    lingchuan::TSysConfig config;
    lingchuan::LoadSysConfig(config);
    lingchuan::DeskApp desk(instance);
    desk.Start(config.trans.colorPolicy);
    lingchuan::WriteLog("hot keys: " + desk.HotKeyMode());
    lingchuan::WriteLog("keep-awake: " + desk.Awake().Describe());
    return app.exec();
}
