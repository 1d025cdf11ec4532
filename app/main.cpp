// The program body: the application object, the welcome popup, the main
// window and the status popup; the message loop; the orderly end.
#include "DatabaseFolderDialogs.h"
#include "ExchangeFolders.h"
#include "ExchangeMaintenance.h"
#include "ExchangeVersionOne.h"
#include "HeapTuning.h"
#include "InstallExchangeBackup.h"
#include "InstallListPrints.h"
#include "InstallMediaLending.h"
#include "InstallMediaMedium.h"
#include "InstallMediaWindow.h"
#include "InstallPrinting.h"
#include "InstallSearchWindow.h"
#include "InstallStatisticsWindow.h"
#include "MainUnit.h"
#include "MediaEntry.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "TFrmMenue.h"
#include "TFrmOptionen.h"
#include "TFrmStatus.h"
#include "TFrmWillkommen.h"
#include "TProgressLine.h"
#include "TramvexApplication.h"
#include "TwainStuff.h"
#include "XmlCommands.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    platform::tuneHeapForCatalogue();
    TramvexApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tramvex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tramvex"));
    // Only the exit command ends the program, never a window that closes.
    QApplication::setQuitOnLastWindowClosed(false);

    InitBasics();
    // The identity texts, the command-line database, the single-instance
    // guard and the scanner sources, once.
    ProgramIdentity();
    if (SingleInstanceExiting) {
        DoneProgramIdentity();
        DoneBasics();
        return 0;
    }
    InitSettings();
    InstallProgressLine();

    auto *welcome = new TFrmWillkommen;
    welcome->show();
    welcome->repaint();

    // Views register before the main window is made: it enables the
    // actions of the views that exist when it is created.
    InstallMediaWindow();
    auto *form = new TFrmMenue;
    InstallMediaMedium();
    InstallMediaLending();
    InstallListPrints();
    InstallSearchWindow();
    InstallOptionsDialog();
    InstallStatisticsWindow();
    InstallPrinting();
    form->Willkommen = welcome;
    InstallDatabaseCommands();
    InstallExchangeFolders();
    InstallExchangeBackup();
    InstallMediaEntry();
    InstallExchangeMaintenance();
    InstallExchangeVersionOne();
    auto status = std::make_unique<TFrmStatus>();
    SetFrmStatus(status.get());
    InstallExchangeXml();
    SetSecondStartHandler([form](const QStringList &) {
        form->showNormal();
        form->raise();
        form->activateWindow();
    });

    // TVX_CLOSE_AFTER_START_MS: a close request, as the user's click on the
    // window's close button, that many milliseconds after the start-up has
    // finished (for tests and timings of the real program).
    const int closeAfter = qEnvironmentVariableIntValue("TVX_CLOSE_AFTER_START_MS");
    const bool closeRequested = qEnvironmentVariableIsSet("TVX_CLOSE_AFTER_START_MS");
    auto *closer = new QTimer(form);
    closer->setInterval(20);
    QObject::connect(closer, &QTimer::timeout, form, [form, closer, closeAfter, closeRequested] {
        if (form->StartState() != TFrmMenue::TStartState::Running)
            return;
        closer->stop();
        // TVX_REPORT_STARTED: one line on the standard output once the main
        // window shows with its database loaded (for timings of the start).
        if (qEnvironmentVariableIsSet("TVX_REPORT_STARTED")) {
            std::fputs("started\n", stdout);
            std::fflush(stdout);
        }
        if (closeRequested)
            QTimer::singleShot(closeAfter, form, [form] { form->close(); });
    });
    closer->start();

    // TVX_REPORT_SCANNER: one line on the standard output with the scanner
    // sources the program offers, once the scanner library has answered (for
    // tests of the real program).
    if (qEnvironmentVariableIsSet("TVX_REPORT_SCANNER")) {
        auto *watch = new QTimer(form);
        watch->setInterval(50);
        QObject::connect(watch, &QTimer::timeout, form, [watch] {
            TTwain32 *twain = ProgramTwain();
            if (twain && !twain->ListAnswered())
                return;
            watch->stop();
            const QStringList sources = twain ? twain->GetSources() : QStringList();
            const int current = twain ? twain->GetSourceIndex() : -1;
            std::fputs(
                qPrintable(
                    QStringLiteral("scanner: %1 [%2]\n").arg(sources.join(QLatin1Char('|'))).arg(current)),
                stdout);
            std::fflush(stdout);
        });
        watch->start();
    }

    form->StartUp();
    const int result = app.exec();

    delete form;
    SetFrmStatus(nullptr);
    status.reset();
    DoneSettings();
    DoneProgramIdentity();
    DoneBasics();
    return result;
}
