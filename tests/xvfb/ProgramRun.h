// The built program run as a player runs it: in a working folder of its own, with a fresh HOME,
// the English of the C locale, and killed at the end of the test if it is still running.
#pragma once

#include "FreshHome.h"
#include "QtScratchFolder.h"
#include "XvfbWindows.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace brisvale::test {

struct TProgramRun {
    TProgramRun()
    {
        // Qt's file dialogs follow the desktop's language; the titles looked for here are English.
        Environment.remove(QStringLiteral("LANGUAGE"));
        Environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // A fresh HOME for each run, so that nothing an earlier run left there can change this one.
        GiveFreshHome(Environment, Home.QtPath());
    }
    ~TProgramRun() { Stop(); }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    void Start(const QStringList& arguments = {})
    {
        Program.setWorkingDirectory(Folder.QtPath());
        Program.setProcessEnvironment(Environment);
        Program.start(ProgramPath, arguments);
        ASSERT_TRUE(Program.waitForStarted(WaitMs));
    }
    // Kills the program if it is still running.
    void Stop()
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(WaitMs);
        }
    }

    QString ProgramPath = QStringLiteral(BRISVALE_PROGRAM);
    TQtScratchFolder Home, Folder;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    QProcess Program;
};

} // namespace brisvale::test
