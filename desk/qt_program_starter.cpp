/*
 * Turns each argument string into a QStringList entry and starts the program detached, with the
 * program's own folder as its working directory; the result is whether Qt could start it.
 */
#include "desk/qt_program_starter.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace lingchuan {

bool QtProgramStarter::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& argument : arguments) args << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program.string()), args,
                                   QString::fromStdString(program.parent_path().string()));
}

}  // namespace lingchuan
