#pragma once
// A helper program (an X server, a message bus) that a test starts and that
// prints one line telling where it listens; ended with the test.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace lingchuan::testing {

class HelperProcess {
public:
    // Starts `program` and waits up to 10 s for its first line of output.
    HelperProcess(const QString& program, const QStringList& arguments) {
        if (QStandardPaths::findExecutable(program).isEmpty()) return;
        process_.start(program, arguments);
        if (!process_.waitForStarted(10000)) return;
        while (!process_.canReadLine() && process_.state() == QProcess::Running) {
            if (!process_.waitForReadyRead(10000)) break;
        }
        if (process_.canReadLine()) line_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~HelperProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill(), process_.waitForFinished(5000);
    }
    // Empty when the program is missing or did not answer.
    const QString& FirstLine() const { return line_; }

private:
    QProcess process_;
    QString line_;
};

// Runs `program` to its end (at most 20 s); true when it succeeded.
inline bool RunToEnd(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace lingchuan::testing
