// The program body: the application object, the welcome popup, the main
// window and the status popup; the message loop; the orderly end.
#include "DatabaseFolderDialogs.h"
#include "EndSignal.h"
#include "ExchangeFolders.h"
#include "ExchangeMaintenance.h"
#include "ExchangeVersionOne.h"
#include "HeapTuning.h"
#include "InstallExchangeBackup.h"
#include "InstallListPrints.h"
#include "InstallMediaLending.h"
#include "InstallMediaMedium.h"
#include "InstallMediaPresets.h"
#include "InstallMediaWindow.h"
#include "InstallOrganizingWindow.h"
#include "InstallPrinting.h"
#include "InstallSearchWindow.h"
#include "InstallStatisticsWindow.h"
#include "MainUnit.h"
#include "MediaEntry.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "ShellCommands.h"
#include "TFrmMenue.h"
#include "TFrmOptionen.h"
#include "TFrmStatus.h"
#include "TFrmWillkommen.h"
#include "TProgressLine.h"
#include "TramvexApplication.h"
#include "TwainStuff.h"
#include "XmlCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void ReportActionStates(TFrmMenue *form)
{
    const auto report = [form](const char *when) {
        for (const QString &state : form->ActionStates())
            std::printf("%s %s\n", when, qPrintable(state));
    };
    report("start");
    if (TOpenDatabaseHandler open = OpenDatabaseHandler(); open && !CurrentDBFolder.isEmpty())
        open(CurrentDBFolder, CurrentDBName);
    report("hand");
    std::fflush(stdout);
}

// What the user reads of the language once the program runs: a date and a
// number as our code formats them, a date as Qt's own dialogs format it
// (the file dialog takes the system locale), the month a calendar shows and
// a standard button of a message box.
void ReportLocale()
{
    const QDate day(2026, 12, 17);
    std::printf("locale date %s\n", qPrintable(QLocale().toString(day, QLocale::LongFormat)));
    std::printf("locale number %s\n", qPrintable(QLocale().toString(1234.5, 'f', 1)));
    std::printf("locale system %s\n",
        qPrintable(QLocale::system().toString(QDateTime(day, QTime(14, 30)), QLocale::ShortFormat)));
    QCalendarWidget calendar;
    calendar.setSelectedDate(day);
    if (auto *month = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton")))
        std::printf("locale calendar %s\n", qPrintable(month->text()));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    std::printf("locale button %s\n", qPrintable(box.button(QMessageBox::Cancel)->text()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    // TVX_REPORT_HEAP: the glibc tunables the program runs with and the
    // process's name, then the end (for the test of the heap's huge pages).
    if (std::getenv("TVX_REPORT_HEAP")) {
        const char *tunables = std::getenv("GLIBC_TUNABLES");
        std::printf("heap %s\n", tunables ? tunables : "");
        char name[64] = {};
        if (std::FILE *comm = std::fopen("/proc/self/comm", "r")) {
            if (std::fgets(name, sizeof name, comm))
                name[std::strcspn(name, "\n")] = '\0';
            std::fclose(comm);
        }
        std::printf("name %s\n", name);
        return 0;
    }
    TramvexApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tramvex"));
    // The desktop file's name (without ".desktop"), the window's app id.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.zorva.tramvex"));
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
    InstallOrganizingWindow();
    auto *form = new TFrmMenue;
    InstallMediaMedium();
    InstallMediaLending();
    InstallMediaPresets();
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
    SetCatalogueImportedHook(PresetsCatalogueImported);

    // TVX_CLOSE_AFTER_START_MS: a close request, as the user's click on the
    // window's close button, that many milliseconds after the start-up has
    // finished, its start view shown (for tests and timings of the real program).
    const int closeAfter = qEnvironmentVariableIntValue("TVX_CLOSE_AFTER_START_MS");
    const bool closeRequested = qEnvironmentVariableIsSet("TVX_CLOSE_AFTER_START_MS");
    auto *closer = new QTimer(form);
    closer->setInterval(20);
    QObject::connect(closer, &QTimer::timeout, form, [form, closer, closeAfter, closeRequested] {
        if (!form->StartUpFinished())
            return;
        closer->stop();
        // TVX_REPORT_STARTED: one line on the standard output once the main
        // window shows with its database loaded (for timings of the start).
        if (qEnvironmentVariableIsSet("TVX_REPORT_STARTED")) {
            std::fputs("started\n", stdout);
            std::fflush(stdout);
        }
        // TVX_REPORT_ACTIONS: the state of every action once started, then
        // again after the same database was opened as the user opens one
        // (for the test that compares the ways of starting).
        if (qEnvironmentVariableIsSet("TVX_REPORT_ACTIONS"))
            ReportActionStates(form);
        // TVX_REPORT_LOCALE: the language of dates, numbers and Qt's own
        // dialog texts, as lines "locale <what> <text>" (for the test that
        // starts the program under a machine locale that is not German).
        if (qEnvironmentVariableIsSet("TVX_REPORT_LOCALE"))
            ReportLocale();
        // TVX_REPORT_STYLE: the class of the application's style, as a line
        // "style <class>" (for the test that the windows show their focus).
        if (qEnvironmentVariableIsSet("TVX_REPORT_STYLE")) {
            std::printf("style %s\n", QApplication::style()->metaObject()->className());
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

    // A logout ends the program as "Beenden" does, after the work running.
    InstallEndSignal([form] { form->EndOnRequest(); });
    form->StartUp();
    const int result = app.exec();

    delete form;
    SetFrmStatus(nullptr);
    status.reset();
    DoneSettings();
    DoneProgramIdentity();
    DoneBasics();
    EndProcessBesideScannerQuery(result);
    return result;
}
