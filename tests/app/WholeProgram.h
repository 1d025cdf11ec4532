#pragma once

// The program as its body starts it, in the test's own process: every
// library installs its part in the order app/main.cpp keeps, the main
// window opens the database named as on the command line and runs its
// start-up steps. EndWholeProgram takes back what the parts installed.

#include "DatabaseFolderDialogs.h"
#include "DatabaseSession.h"
#include "ExchangeFolders.h"
#include "ExchangeMaintenance.h"
#include "ExchangeVersionOne.h"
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
#include "MediaEntry.h"
#include "RecordingEntry.h"
#include "ShellCommands.h"
#include "TFrmMenue.h"
#include "TFrmOptionen.h"
#include "TFrmStatus.h"
#include "TView.h"
#include "XmlCommands.h"

#include <QApplication>
#include <QSize>

#include <memory>

// The main window with every library's part installed around it, in the
// program's order; the status popup, where one is given, comes before the
// XML exchange as in the program.
inline std::unique_ptr<TFrmMenue> MakeProgramWindows(TFrmStatus *status = nullptr)
{
    // Views register before the main window is made: it enables the
    // actions of the views that exist when it is created.
    InstallMediaWindow();
    InstallOrganizingWindow();
    auto form = std::make_unique<TFrmMenue>();
    InstallMediaMedium();
    InstallMediaLending();
    InstallMediaPresets();
    InstallListPrints();
    InstallSearchWindow();
    InstallOptionsDialog();
    InstallStatisticsWindow();
    InstallPrinting();
    InstallDatabaseCommands();
    InstallExchangeFolders();
    InstallExchangeBackup();
    InstallMediaEntry();
    InstallExchangeMaintenance();
    InstallExchangeVersionOne();
    if (status)
        SetFrmStatus(status);
    InstallExchangeXml();
    return form;
}

inline std::unique_ptr<TFrmMenue> StartWholeProgram(const QString &databaseFile, QSize size)
{
    CommandLineDatabaseFile = databaseFile;
    auto form = MakeProgramWindows();
    form->resize(size);
    form->show();
    form->StartUpFirstIdle();
    form->StartUpSecondIdle();
    QApplication::processEvents();
    return form;
}

inline void EndWholeProgram(std::unique_ptr<TFrmMenue> &form)
{
    if (form) {
        form->CloseDatabase(true);
        form.reset();
    }
    // What the windows gave away to be deleted later goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int n = 1; n <= ViewCount; ++n)
        RegisterView(n, {});
    CommandLineDatabaseFile.clear();
    ClearShellCommands();
    SetRecordingEntryWindows({});
}
