// A catalogue whose indexes were damaged behind the program's back, as the
// user meets it: the real main window with the media window, the table
// error's dialog when a title cannot be deleted, the index check window
// repairing every index, and the same title deleted afterwards.
#include "TFrmDBIdxCheck.h"

#include "CreateDatabase.h"
#include "DatabaseFolderDialogs.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ExchangeMaintenance.h"
#include "InstallMediaWindow.h"
#include "MediaModel.h"
#include "PageDamage.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingEntry.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TFrmMedienVerw.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"
#include "TView.h"
#include "TramvexApplication.h"

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class IndexRepairWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
#ifdef TVX_BITMAPS_DIR
        SetBitmapFolder(QStringLiteral(TVX_BITMAPS_DIR));
#endif
        SetCurrentDatabase(QString(), QString());
        CurrentMedium = nullptr;
        MakeSampleCatalogue(folder(), QStringLiteral("Test"), 3, 3);
        SetCurrentDatabase(QString(), QString());
        TFrmDBIdxCheck::SetModalRunner([this](TFrmDBIdxCheck &window) {
            window.show();
            QTest::mouseClick(window.BtnExecute, Qt::LeftButton);
            checkLog = window.LogLines();
            QTest::mouseClick(window.BtnClose, Qt::LeftButton);
            return int(mrCancel);
        });
    }

    void TearDown() override
    {
        if (form) {
            form->CloseDatabase(true);
            form.reset();
        }
        if (DatabaseIni)
            CloseDatabaseFiles();
        CurrentMedium = nullptr;
        TFrmDBIdxCheck::SetModalRunner({});
        RegisterView(ViewMedienVerw, {});
        CommandLineDatabaseFile.clear();
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        SetCurrentDatabase(QString(), QString());
        ClearRecordingEntryWindows();
        ClearShellCommands();
    }

    QString folder() const
    {
        return temp.file(QStringLiteral("Test")) + QLatin1Char('/');
    }
    QByteArray catalogue() const
    {
        return QFile::encodeName(folder() + QStringLiteral("DB/Katalog.DB"));
    }

    // SQL on the closed catalogue file, as another program would run it.
    void sql(const QByteArray &statements)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(catalogue().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements.constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    QStringList rows(const QByteArray &query)
    {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(catalogue().constData(), &db), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, query.constData(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        QStringList result;
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            result.append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // The first title of medium 1: its number.
    QByteArray firstTitle()
    {
        const QStringList numbers = rows("SELECT a.LfdNr FROM \"TVX2-Aufnahmen\" a JOIN \"TVX2-Medien\" m "
                                         "ON a.MediumNr = m.LfdNr WHERE m.Nummer = 1 ORDER BY a.TimeCode");
        EXPECT_FALSE(numbers.isEmpty());
        return numbers.value(0).toUtf8();
    }

    // The primary index of the recordings loses the entry of one title (its
    // row stays), built again without it while the index claims no
    // condition for a moment: what a crash amid a write leaves behind.
    void loseIndexEntry(const QByteArray &number)
    {
        const QByteArray full = "CREATE UNIQUE INDEX \"TVX2-Aufnahmen.PX\" ON \"TVX2-Aufnahmen\" (\"LfdNr\")";
        sql("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = '" + full + " WHERE \"LfdNr\" <> "
            + number + "' WHERE name = 'TVX2-Aufnahmen.PX'");
        sql("REINDEX \"TVX2-Aufnahmen.PX\"");
        sql("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = '" + full
            + "' WHERE name = 'TVX2-Aufnahmen.PX'");
        ASSERT_EQ(rows("PRAGMA integrity_check(\"TVX2-Aufnahmen\")").value(0),
            "row " + number + " missing from index TVX2-Aufnahmen.PX");
    }

    void startProgram()
    {
        CommandLineDatabaseFile = folder() + QStringLiteral("Test.tx2db");
        InstallMediaWindow();
        InstallDatabaseCommands();
        InstallExchangeMaintenance();
        form = std::make_unique<TFrmMenue>();
        form->resize(1100, 800);
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    // The delete button of the title's panel in the media window, pressed
    // and released in its middle. The events go to the button itself and
    // what escapes them to the main window's exception handler, as the
    // program's application object hands it on: Qt's own delivery is built
    // without unwinding, and an exception through it would leave its copy
    // of the event behind.
    void clickDelete(const QByteArray &number)
    {
        TFrmMedienVerw *view = FrmMedienVerw();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(MediumNumberText(CurrentMedium), "001");
        int panel = -1;
        for (int i = 0; i < view->Panels1->Count(); ++i) {
            if (view->PanelRecording(i) && view->PanelRecording(i)->LfdNr == number.toInt())
                panel = i;
        }
        ASSERT_GE(panel, 0) << "the title is shown";
        QWidget *button = view->BtnLoeschAufn->Instances().at(panel);
        const QPointF middle = QRectF(button->rect()).center();
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, middle, button->mapToGlobal(middle), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            try {
                static_cast<QObject *>(button)->event(&event);
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        }
        QApplication::processEvents();
    }

    int titlesOfFirstMedium() const
    {
        const TMediumInfo *medium = MediumByNumber(QString(), 1);
        return medium ? medium->AufnListe.Count() : -1;
    }

    testsupport::TempFolder temp;
    std::unique_ptr<TFrmMenue> form;
    QStringList checkLog;
};

} // namespace

TEST_F(IndexRepairWindowTest, ATitleWhoseIndexEntryIsLostGivesTheTableErrorAndIsDeletedOnceTheCheckRepairedIt)
{
    const QByteArray number = firstTitle();
    loseIndexEntry(number);
    sql("DROP INDEX \"TVX2-Musik.IdxAufnTime\"");
    DialogAnswers answers;
    startProgram();
    ASSERT_EQ(form->OpenResult, OpenResultOK) << "neither damage is seen at the start";
    ASSERT_EQ(answers.Asked().size(), 0);
    const int titles = titlesOfFirstMedium();

    answers.Answer(mrYes); // "Titel löschen?"
    answers.Answer(1); // "&Index überprüfen"
    {
        const testsupport::ExpectedReports damaged;
        clickDelete(number);
        EXPECT_EQ(damaged.count(), 1);
    }
    ASSERT_EQ(answers.Asked().size(), 2);
    const AskedDialog &error = answers.Asked()[1];
    EXPECT_EQ(error.name, "DlgTabError");
    EXPECT_EQ(error.title, "Datenbank-Fehler!");
    EXPECT_EQ(error.buttons, (QStringList { "&Index überprüfen", "&Wiederherstellen", "&Schließen" }));
    EXPECT_EQ(error.text.section('\n', 0, 3),
        "Im Programm trat folgender Fehler auf:\nEin Index der Tabelle \"TVX2-Aufnahmen.DB\" ist "
        "beschädigt.\n\n"
        "Tabelle:  TVX2-Aufnahmen");
    EXPECT_TRUE(error.text.contains("Eventuell liegt dies an einem beschädigten Index, den Sie mit \"Index "
                                    "überprüfen\"\nggf. korrigieren  können."))
        << error.text.toStdString();

    // The check found both and built both again.
    EXPECT_TRUE(checkLog.contains("Tabelle \"TVX2-Aufnahmen\", Index \"Primary\" ist beschädigt!"))
        << checkLog.join('\n').toStdString();
    EXPECT_TRUE(checkLog.contains("Tabelle \"TVX2-Musik\", Index \"IdxAufnTime\" ist beschädigt!"));
    EXPECT_EQ(checkLog.mid(checkLog.size() - 3),
        (QStringList { "Es wurden 2 Fehler entdeckt!", "Davon wurden 2 Fehler automatisch korrigiert!",
            "Überprüfung beendet!" }));
    EXPECT_NE(DatabaseIni, nullptr) << "the repaired database is open again";
    EXPECT_EQ(form->OpenResult, OpenResultOK);
    EXPECT_EQ(titlesOfFirstMedium(), titles) << "the title stayed";

    answers.Answer(mrYes);
    clickDelete(number);
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Last().name, "DlgTitelLoeschen") << "no error this time";
    EXPECT_EQ(titlesOfFirstMedium(), titles - 1);

    form->CloseDatabase(true);
    form.reset();
    EXPECT_EQ(rows("PRAGMA integrity_check(\"TVX2-Aufnahmen\")"), QStringList { "ok" });
    EXPECT_EQ(rows("SELECT COUNT(*) FROM \"TVX2-Aufnahmen\" WHERE LfdNr = " + number), QStringList { "0" });
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name = 'TVX2-Musik.IdxAufnTime'"),
        QStringList { "TVX2-Musik.IdxAufnTime" });
}

TEST_F(IndexRepairWindowTest, TheDatabaseMenuReachesTheCheckBesideTheMaintenanceCommands)
{
    sql("DROP INDEX \"TVX2-Musik.IdxAufnTime\"");
    DialogAnswers answers;
    startProgram();
    ASSERT_NE(DatabaseIni, nullptr);
    QMenu *menu = form->findChild<QMenu *>(QStringLiteral("MnDatenbank"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->objectName());
    const qsizetype pack = entries.indexOf("AcDBKomprimieren");
    ASSERT_GE(pack, 0);
    EXPECT_EQ(entries.value(pack + 1), "AcDBIndexCheck");
    QAction *check = form->Action("AcDBIndexCheck");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), "In&dex überprüfen ...");
    EXPECT_TRUE(check->isEnabled());

    // Alt+B opens the menu, D chooses the entry.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_D);
    QApplication::processEvents();
    ASSERT_FALSE(checkLog.isEmpty()) << "the check window ran";
    EXPECT_EQ(checkLog[1], "Datenbank-Name: Test");
    EXPECT_TRUE(checkLog.contains("Tabelle \"TVX2-Musik\", Index \"IdxAufnTime\" ist beschädigt!"));
    EXPECT_TRUE(checkLog.contains("Davon wurde 1 Fehler automatisch korrigiert!"));
    EXPECT_NE(DatabaseIni, nullptr) << "the database is open again";
    EXPECT_TRUE(answers.Asked().isEmpty());

    // Without a database there is nothing to check.
    form->CloseDatabase(false);
    EXPECT_FALSE(check->isEnabled());
    form.reset();
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name = 'TVX2-Musik.IdxAufnTime'"),
        QStringList { "TVX2-Musik.IdxAufnTime" });
}

TEST_F(IndexRepairWindowTest, AMissingIndexNamesItsTableInTheTableError)
{
    sql("DROP INDEX \"TVX2-Musik.IdxAufnTime\"");
    DialogAnswers answers;
    startProgram();
    ASSERT_EQ(form->OpenResult, OpenResultOK);
    const int titles = titlesOfFirstMedium();

    // A title's music titles are found, and deleted with it, through that index.
    answers.Answer(mrYes); // "Titel löschen?"
    answers.Answer(3); // "&Schließen"
    {
        const testsupport::ExpectedReports missing;
        clickDelete(firstTitle());
        EXPECT_EQ(missing.count(), 1);
    }
    ASSERT_EQ(answers.Asked().size(), 2);
    const AskedDialog &error = answers.Asked()[1];
    EXPECT_EQ(error.name, "DlgTabError");
    EXPECT_EQ(error.text.section('\n', 0, 3),
        "Im Programm trat folgender Fehler auf:\nIndex \"IdxAufnTime\" der Tabelle \"TVX2-Musik.DB\" nicht "
        "gefunden.\n\n"
        "Tabelle:  TVX2-Musik")
        << error.text.toStdString();
    EXPECT_NE(DatabaseIni, nullptr) << "closing the dialog leaves the database open";
    EXPECT_EQ(titlesOfFirstMedium(), titles);
}

// The check opens the repaired database again as it was opened: one named
// on the command line stays out of the known list, whether its damage
// showed when it opened or the check ran from the menu; one the user opened
// by command is known and stays first.
TEST_F(IndexRepairWindowTest, ARepairedDatabaseOpenedAgainIsKnownOnlyWhenItWasBefore)
{
    sql("DROP INDEX \"TVX2-Medien.PX\"");
    DialogAnswers answers;
    answers.Answer(1); // "&Index reparieren"
    startProgram();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Asked()[0].name, "MsgIndexError");
    EXPECT_TRUE(checkLog.contains("Index \"Primary\" wiederhergestellt!"))
        << checkLog.join('\n').toStdString();
    ASSERT_NE(DatabaseIni, nullptr) << "open again after the repair";
    EXPECT_EQ(form->OpenResult, OpenResultOK);
    EXPECT_FALSE(IsKnownDatabase("Test"));

    checkLog.clear();
    form->Action("AcDBIndexCheck")->trigger();
    ASSERT_FALSE(checkLog.isEmpty()) << "the check window ran";
    ASSERT_NE(DatabaseIni, nullptr) << "open again after the check";
    EXPECT_FALSE(IsKnownDatabase("Test"));
    QFile settings(ProgramIni->FileName());
    if (settings.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(QString::fromUtf8(settings.readAll()).contains(folder())) << "nor in the settings file";
    }

    form->OpenDatabase(folder(), "Test");
    ASSERT_TRUE(IsKnownDatabase("Test"));
    checkLog.clear();
    form->Action("AcDBIndexCheck")->trigger();
    ASSERT_FALSE(checkLog.isEmpty());
    ASSERT_NE(DatabaseIni, nullptr);
    ASSERT_FALSE(KnownDatabases.isEmpty());
    EXPECT_EQ(KnownDatabases.first().Name, "Test");
    EXPECT_EQ(answers.Asked().size(), 1) << "nothing more was asked";
}

// A page of the recordings overwritten on the disk: the opening's dialog
// names the table and its damage, "&Index reparieren" runs the check, which
// cannot mend a damaged table and leaves every index of the file as it was.
TEST_F(IndexRepairWindowTest, ADamagedTablePageIsNamedByTheDialogsAndTheCheckKeepsEveryIndex)
{
    damageLeafPage(QFile::decodeName(catalogue()), QStringLiteral("TVX2-Aufnahmen"));
    const QStringList before = rows("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
    ASSERT_TRUE(before.contains("TVX2-Aufnahmen.PX"));
    DialogAnswers answers;
    answers.Answer(1); // "&Index reparieren"
    startProgram();
    ASSERT_EQ(answers.Asked().size(), 1);
    const AskedDialog &error = answers.Asked()[0];
    EXPECT_EQ(error.name, "MsgIndexError");
    EXPECT_EQ(error.text.section('\n', 0, 2),
        "Bei Tabelle \"TVX2-Aufnahmen\" ist vermutlich eine Index-Datei beschädigt!\n\n"
        "Grund: Beschädigte Datei - anderer Typ als Tabelle: \"TVX2-Aufnahmen.DB\".")
        << error.text.toStdString();
    EXPECT_TRUE(checkLog.contains("Grund: Die Tabelle \"TVX2-Aufnahmen.DB\" ist beschädigt."))
        << checkLog.join('\n').toStdString();
    EXPECT_TRUE(checkLog.contains("Index \"Primary\" konnte NICHT wiederhergestellt werden!"));
    EXPECT_EQ(form->OpenResult, OpenResultDamaged) << "nothing was repaired, nothing opened again";
    form->CloseDatabase(true);
    form.reset();
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"), before)
        << "no index is lost";
}
