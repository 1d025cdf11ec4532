/*
 * Sets up the program-wide lending state for a test and takes it down again: the current database,
 * its tables, the clock and the lend dialog are reached through free functions, so what one test
 * leaves behind would reach the next. Medium, Borrower and Lending store test data through the
 * program's own save functions; Reopen reads it back from the files, and tests look their objects
 * up again after it. WhenShown must be armed before the call that opens a dialog, because that
 * call blocks.
 */
#pragma once

// A real database in a temporary home, opened as the program opens it, a
// fixed clock, and a way to act on a modal dialog once it shows.

#include "CreateDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "LendingData.h"
#include "LendingSupport.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "TDlgVerleih.h"
#include "TFrmVerleihVerw.h"
#include "TMyTable.h"

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class LendingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads now at each call, so a test can move the clock by assigning to it.
        SetLendingClock([this] { return now; });
        const QString folder = home.file("Filme") + "/";
        SetCurrentDatabase(folder, "Filme");
        QDir().mkpath(CurrentDBTablesFolder);
        CreateDatabaseTables(CurrentDBTablesFolder);
        CloseAllTables();
        Reopen();
    }
    void TearDown() override
    {
        // The window goes while its tables are still open, and the clock goes last because its
        // lambda points into this fixture.
        window.reset();
        FreeDlgVerleih();
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
        SetLendingClock({});
    }
    void Reopen()
    {
        // An open window is told before the files close and again once they are open. A failed
        // ASSERT below leaves only this function, not the test.
        if (window)
            window->DatabaseClosed();
        CloseDatabaseFiles();
        OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
        ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
        if (window)
            window->DatabaseOpened();
    }

    static TMediumInfo *Medium(
        int number, const QString &title = QString(), const QString &prefix = QString())
    {
        TMediumInfo *m = NewMediumInfo(MediumKindCassette);
        m->Praefix = prefix;
        m->Nummer = number;
        m->Titel = title;
        InsertMedium(m);
        return m;
    }
    static TVerlPerson *Borrower(const QString &last, const QString &first, const QString &place = QString())
    {
        TVerlPerson *b = NewBorrower();
        b->Nachname = last;
        b->Vorname = first;
        b->Ort = place;
        SaveBorrower(b);
        return b;
    }
    TVerlInfo *Lending(
        TMediumInfo *m, TVerlPerson *b, const QDate &from, const QDate &until, bool returned = false)
    {
        TVerlInfo *l = NewLending();
        l->Medium = m;
        l->Ausleiher = b;
        l->Von = LendingDays(from);
        l->Bis = LendingDays(until);
        l->Status = returned ? LendingReturned : LendingLent;
        if (returned)
            l->Rueckgabe = LendingDays(until);
        SaveLending(l);
        // An open lending also hangs on its medium; a returned one does not.
        if (!returned)
            m->Ausleihe = l;
        return l;
    }
    TFrmVerleihVerw &Window()
    {
        if (!window) {
            window = std::make_unique<TFrmVerleihVerw>();
            window->resize(1000, 640);
            window->show();
            window->ShowView();
        }
        return *window;
    }

    // Acts on the modal dialog of that type once its event loop runs; a
    // dialog still open afterwards is rejected, so a failing test never hangs.
    template<typename Dialog> void WhenShown(QTimer &timer, std::function<void(Dialog &)> user)
    {
        auto waited = std::make_shared<int>(0);
        QObject::connect(&timer, &QTimer::timeout, [&timer, user, waited] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                // At 5 ms a tick, the 501st tick without the dialog, after about 2.5 seconds,
                // gives up.
                if (++*waited > 500) {
                    ADD_FAILURE() << "the dialog is not shown";
                    timer.stop();
                }
                return;
            }
            // Stopped first, since the callback may run event loops of its own, in which the timer
            // would fire again.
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

    QDateTime now { QDate(2026, 3, 10), QTime(15, 0) };
    QDate today = QDate(2026, 3, 10);
    testsupport::TempFolder home;
    std::unique_ptr<TFrmVerleihVerw> window;
};
