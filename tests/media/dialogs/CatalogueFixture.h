#pragma once

// A sample database in a temporary folder, opened as the program opens it,
// for the dialogs' tests; Reopen reads everything back from a fresh open.

#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleDatabaseFixture.h"
#include "Sqlite.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

class CatalogueFixture : public SampleDatabaseFixture
{
protected:
    engine::Database &Db() { return *ModelTable(QStringLiteral("TVX2-Medien"))->database(); }

    // Every later write of the kind ("INSERT", "UPDATE", "DELETE") on the
    // table fails inside the engine, as a full disk would.
    void FailOn(const QString &table, const char *operation, const QString &when = QString())
    {
        Db().connection().exec(
            QStringLiteral("CREATE TEMP TRIGGER \"fail_%2\" BEFORE %2 ON main.\"%1\" %3 BEGIN "
                           "SELECT RAISE(ABORT, 'injected failure'); END")
                .arg(table, QLatin1String(operation),
                    when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when));
    }
    void StopFailing(const char *operation)
    {
        Db().connection().exec(
            QStringLiteral("DROP TRIGGER IF EXISTS temp.\"fail_%1\"").arg(QLatin1String(operation)));
    }

    qint64 Count(const QString &sql)
    {
        engine::sqlite::Statement statement(Db().connection(), sql);
        return statement.step() ? statement.columnInt(0) : -1;
    }

    // The n-th medium of the kind in the catalogue's order.
    static TMediumInfo *MediumOfKind(int kind, int n = 0)
    {
        for (int i = 0; i < MediaInNumberOrder().Count(); ++i) {
            auto *medium = MediaInNumberOrder().Item<TMediumInfo>(i);
            if (medium->MedienArt == kind && n-- == 0)
                return medium;
        }
        return nullptr;
    }
};

// Acts on the modal dialog of the class once it is shown, while `run`
// shows it; the action must close it.
template<class Dialog> void WhenShown(const std::function<void(Dialog &)> &act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Focus moves as a user sees it only in the active window.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(*dialog);
        // A dialog the action left open would hold the test forever.
        if (QApplication::activeModalWidget() == dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
}
