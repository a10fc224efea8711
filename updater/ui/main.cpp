// update: fetches and installs a new build of the trading desk, then offers
// to start it again. Arguments: client type and update status (each "1" when
// missing); a non-empty first argument starts the update at once.
#include <QApplication>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "core/files/logger.h"
#include "updater/ui/update_form.h"
#include "updater/update_command_line.h"

int main(int argc, char** argv) {
    lingchuan::SetLogFileName("update.log");
    QApplication app(argc, argv);

    std::vector<std::string> args;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

    int result = 0;
    {
        lingchuan::UpdateEnvironment environment;
        environment.startProgram = lingchuan::StartDetachedProgram;
        lingchuan::TForm1 form(lingchuan::ParseUpdateCommandLine(args), std::move(environment));
        form.show();
        result = QApplication::exec();
    }
    return result;
}
