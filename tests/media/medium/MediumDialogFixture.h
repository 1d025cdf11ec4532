#pragma once

// Real databases in a temporary home, opened as the program opens them,
// with the pictogram module the main window makes, and a way to drive the
// modal medium dialog as a user would.

#include "CreateDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "MediaModel.h"
#include "MediumDrives.h"
#include "ProgramSettings.h"
#include "TDMPiktogramme.h"
#include "TDlgMedien.h"
#include "TMyTable.h"

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MediumDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pictograms = std::make_unique<TDMPiktogramme>();
        Create("Filme");
        Open("Filme");
    }
    void TearDown() override
    {
        FreeDlgMedien();
        SetMediumFolderChooser({});
        SetPictogramEditor({});
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
        pictograms.reset();
    }

    QString FolderOf(const QString &name) const { return home.file(name) + "/"; }

    void Create(const QString &name)
    {
        SetCurrentDatabase(FolderOf(name), name);
        QDir().mkpath(CurrentDBTablesFolder);
        CreateDatabaseTables(CurrentDBTablesFolder);
        CloseAllTables();
    }
    // Closes the open database (writing its settings) and opens that one.
    void Open(const QString &name)
    {
        CloseDatabaseFiles();
        SetCurrentDatabase(FolderOf(name), name);
        OpenDatabaseIni(FolderOf(name), name);
        ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    }
    void Reopen() { Open(CurrentDBName); }

    // Runs the dialog; `user` acts on the shown dialog and closes it (a
    // dialog still open afterwards is discarded, so a failing test never
    // hangs). Returns MediumAendern's result.
    // Acts on the dialog once its own event loop runs; a dialog still open
    // afterwards is discarded, so a failing test never hangs.
    void WhenShown(QTimer &timer, const std::function<void(TDlgMedien &)> &user)
    {
        auto waited = std::make_shared<int>(0);
        QObject::connect(&timer, &QTimer::timeout, [&timer, user, waited] {
            TDlgMedien *dialog = DlgMedien();
            if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog) {
                if (++*waited > 500) {
                    ADD_FAILURE() << "the dialog is not shown";
                    timer.stop();
                }
                return;
            }
            timer.stop();
            try {
                user(*dialog);
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        timer.start(5);
    }
    // Runs the dialog with `user` acting on it; MediumAendern's result.
    bool Run(TMediumInfo *&medium, const std::function<void(TDlgMedien &)> &user,
        const QString &prefix = QString(), int number = 1, quint8 kind = 0)
    {
        QTimer timer;
        WhenShown(timer, user);
        return MediumAendern(medium, prefix, number, kind);
    }
    TMediumInfo *NewMedium(const std::function<void(TDlgMedien &)> &user, const QString &prefix = QString(),
        int number = 1, quint8 kind = 0)
    {
        TMediumInfo *medium = nullptr;
        Run(medium, user, prefix, number, kind);
        return medium;
    }

    testsupport::TempFolder home;
    std::unique_ptr<TDMPiktogramme> pictograms;
};
