/*
 * Runs the export and import of a whole database through the program's commands, and the exchange
 * of single recordings through the media window's calls. AnswerFile answers the file dialog and
 * DialogAnswers the message boxes, so a test can check which questions came up and with what text.
 * Open replaces the current database, which lets a test export from one and import into another.
 * The second fixture adds the real main window, started on an empty database, to see what an
 * import does to a running program. Commands, hooks and settings are global and are undone in
 * TearDown, the window before the things it uses.
 */
#include "XmlCommands.h"

#include "CommandLineDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "FullDisk.h"
#include "ImageButtonKinds.h"
#include "InstallMediaWindow.h"
#include "MediaModel.h"
#include "MediaWindowCalls.h"
#include "NumEdit.h"
#include "OrganizingCalls.h"
#include "PendingMessages.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TFrmMedienVerw.h"
#include "TFrmMenue.h"
#include "TFrmStatus.h"
#include "TMediumInfo.h"
#include "TProgressLine.h"
#include "TView.h"
#include "XMLExport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class XmlCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallExchangeXml(); }

    void TearDown() override
    {
        // The function set by AnswerFile holds a pointer to this fixture, so it has to go before
        // the fixture does.
        SetXmlFileQuestion({});
        ClearShellCommands();
        SetXMLStatusPopup({});
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
    }

    // Each medium gets 3 recordings, so 5 media make 15, the count the imports below are checked
    // against.
    void Open(const QString &name, int media)
    {
        CloseDatabaseFiles();
        const QString databaseFolder = folder.filePath(name) + QLatin1Char('/');
        MakeSampleCatalogue(databaseFolder, name, media, 3);
        const QString tables = CurrentDBTablesFolder;
        OpenDatabaseIni(databaseFolder, name);
        ASSERT_EQ(OpenDatabaseFiles(tables), OpenResultOK);
    }

    // Answers the file dialog with the file and remembers what it was asked.
    void AnswerFile(const QString &file)
    {
        // The same file answers both saving and opening, and an empty name counts as a cancelled
        // dialog. Each call adds one line such as "save|title|name" to asked, which grows until a
        // test clears it.
        SetXmlFileQuestion([this, file](bool save, const QString &title, const QString &name) {
            asked << QStringLiteral("%1|%2|%3")
                         .arg(save ? QStringLiteral("save") : QStringLiteral("open"), title, name);
            return file;
        });
    }

    QTemporaryDir folder;
    QStringList asked;
};

TEST_F(XmlCommandsTest, TheMenuCommandsAreInstalled)
{
    EXPECT_TRUE(CommandInstalled(QStringLiteral("AcDBExportieren")));
    EXPECT_TRUE(CommandInstalled(QStringLiteral("AcDBImportieren")));
    // The organizing window's exchange, which cannot reach this library.
    const TOrganizingCalls &organizing = OrganizingCalls();
    // A call that is not set converts to false, so this fails as soon as one of the five is
    // missing.
    EXPECT_TRUE(organizing.exportMediumXml && organizing.exportMediaXml && organizing.exportRecordingXml
        && organizing.importMediaXml && organizing.importRecordingXml);
}

TEST_F(XmlCommandsTest, ExportThenImportIntoAnEmptyDatabase)
{
    Open(QStringLiteral("Quelle"), 5);
    const QString file = folder.filePath(QStringLiteral("alles.xml"));
    AnswerFile(file);
    Command(QStringLiteral("AcDBExportieren"))();
    // The first dialog starts in the documents folder, the next where the
    // last file was chosen.
    ASSERT_EQ(asked,
        QStringList({ QStringLiteral("save|Komplette Datenbank exportieren ...|") + GetDocumentsFolder()
            + QStringLiteral("Quelle.xml") }));
    ASSERT_TRUE(QFile::exists(file));

    // The source database is closed here, so the recordings counted at the end can have come from
    // the file alone.
    Open(QStringLiteral("Leer"), 0);
    asked.clear();
    // Both windows that reload after an import are told, in slot order.
    QList<int> reloaded;
    // Registered in the reverse of the expected order, 7 before 2, so the result 2, 7 shows that
    // the slots decide and not the order of registration.
    SetCatalogueImportedHook(CatalogueImportedSlot::PresetsWindow, [&] { reloaded.append(7); });
    SetCatalogueImportedHook(CatalogueImportedSlot::OrganizingWindow, [&] { reloaded.append(2); });
    DialogAnswers answers;
    answers.Answer(1);
    Command(QStringLiteral("AcDBImportieren"))();
    // The hooks refer to the local list, so they are removed before the first ASSERT that could
    // end the test early.
    SetCatalogueImportedHook(CatalogueImportedSlot::PresetsWindow, {});
    SetCatalogueImportedHook(CatalogueImportedSlot::OrganizingWindow, {});
    EXPECT_EQ(reloaded, QList<int>({ 2, 7 }));
    // The import proposes the folder of the file exported before, with no file name after the
    // slash.
    EXPECT_EQ(asked,
        QStringList({ QStringLiteral("open|Komplette Datenbank importieren ...|") + folder.path()
            + QLatin1Char('/') }));
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgImportOK"));
    EXPECT_EQ(answers.Last().title, QStringLiteral("Fertig!"));
    EXPECT_EQ(answers.Last().text, QStringLiteral("Der Import der Daten wurde erfolgreich beendet!"));
    EXPECT_EQ(RecordingsByLfdNr().Count(), 15);
}

// The media window exports and imports single recordings through the
// exchange library once it is installed.
TEST_F(XmlCommandsTest, TheMediaWindowsRecordingExportAndImportAreInstalled)
{
    Open(QStringLiteral("Einzeln"), 2);
    const TMediaWindowCalls &calls = MediaWindowCalls();
    ASSERT_TRUE(calls.exportRecordingXml);
    ASSERT_TRUE(calls.importRecordingsXml);
    TMediumInfo *medium = MediaByLfdNr().Item<TMediumInfo>(0);
    TAufnInfo *recording = medium->AufnListe.Item<TAufnInfo>(0);
    const QString title = recording->Titel;
    const QString file = folder.filePath(QStringLiteral("titel.xml"));
    // The recording goes back into the medium it came from, so the import has to add a second one
    // with the same title: from 6 recordings to 7.
    calls.exportRecordingXml(recording, file);
    ASSERT_TRUE(QFile::exists(file));
    const int before = RecordingsByLfdNr().Count();
    QString error;
    TAufnInfo *imported = calls.importRecordingsXml(file, medium, error);
    ASSERT_NE(imported, nullptr) << error.toStdString();
    EXPECT_EQ(imported->Titel, title);
    EXPECT_EQ(RecordingsByLfdNr().Count(), before + 1);
    // A missing file gives a null pointer and a reason in error, not a half-made recording.
    EXPECT_EQ(
        calls.importRecordingsXml(folder.filePath(QStringLiteral("fehlt.xml")), medium, error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // The fixture's TearDown does not clear these calls, so the test does it.
    ClearMediaWindowCalls();
}

TEST_F(XmlCommandsTest, AFailedImportNamesTheFileAndTheReason)
{
    Open(QStringLiteral("Leer"), 0);
    const QString file = folder.filePath(QStringLiteral("kaputt.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A well-formed file of the wrong kind: its root tag belongs to a media export. The tag is 13
    // characters long, so the expected position 14 in the message is the one right after it.
    out.write("<tvx2-medien>\r\n</tvx2-medien>\r\n");
    // QFile buffers what is written; closing puts the bytes on disk before the import reads them.
    out.close();
    AnswerFile(file);
    DialogAnswers answers;
    answers.Answer(1);
    Command(QStringLiteral("AcDBImportieren"))();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgImportError"));
    EXPECT_EQ(answers.Last().title, QStringLiteral("Fehler!"));
    EXPECT_EQ(answers.Last().text,
        QStringLiteral(
            "Beim Überprüfen der Datei \"%1\" trat folgender Fehler auf:\n\nFehler in Zeile 1 an Position "
            "14\nGrund: Es wurde der Identifikations-Tag <tvx2-datenbank> erwartet,\nes wurde aber der Tag "
            "<tvx2-medien> gefunden.\n\nEs wurden keine Daten importiert!")
            .arg(file));
    EXPECT_EQ(MediaByLfdNr().Count(), 0);
}

// A file that checked well and failed while its data went in (a full
// disk) is not blamed on the check: the message says the importing.
TEST_F(XmlCommandsTest, AnImportThatFailsWhileImportingSaysSo)
{
    Open(QStringLiteral("Quelle"), 2);
    const QString file = folder.filePath(QStringLiteral("alles.xml"));
    AnswerFile(file);
    Command(QStringLiteral("AcDBExportieren"))();
    Open(QStringLiteral("Leer"), 0);
    DialogAnswers answers;
    answers.Answer(1);
    {
        // The disk counts as full just inside this block. The export and the new database before
        // it still have to be written.
        testsupport::ScopedFullDisk full(0);
        Command(QStringLiteral("AcDBImportieren"))();
    }
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgImportError"));
    const QString text = answers.Last().text;
    // The text is checked in three parts, its beginning, the reason and its end, so that whatever
    // else the message says in between is left open.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Beim Importieren der Datei \"%1\" trat folgender Fehler auf:\n\nFehler beim Importieren "
        "der Daten:")
                                    .arg(file)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("der Datenträger ist voll."))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Es wurden keine Daten importiert!"))) << text.toStdString();
    EXPECT_EQ(MediaByLfdNr().Count(), 0);
}

// Both commands get an empty file name. They ask for the file, hence the two entries, and then
// stop without a message box.
TEST_F(XmlCommandsTest, CancelledDialogsDoNothing)
{
    Open(QStringLiteral("Quelle"), 1);
    AnswerFile(QString());
    DialogAnswers answers;
    Command(QStringLiteral("AcDBExportieren"))();
    Command(QStringLiteral("AcDBImportieren"))();
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(asked.size(), 2);
}

} // namespace

namespace {

// The media window on the real main window, started on a new database.
class XmlImportMediaWindowTest : public XmlCommandsTest
{
protected:
    void SetUp() override
    {
        // The basics and settings come first, so that they are there when the commands are
        // installed and the main window is built.
        InitBasics(QStringList());
        InitSettings();
        XmlCommandsTest::SetUp();
    }

    void TearDown() override
    {
        // Null when the test ran to its end, since both tests reset the window themselves; still
        // set when an ASSERT left early. It is closed here before the settings it works with are
        // taken down.
        if (form) {
            form->CloseDatabase(true);
            form.reset();
        }
        RegisterView(ViewMedienVerw, {});
        CommandLineDatabaseFile.clear();
        XmlCommandsTest::TearDown();
        // The name is read while ProgramIni is still in use. Removing the file afterwards keeps
        // one test's settings out of the next.
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
    }

    std::unique_ptr<TFrmMenue> form;
};

} // namespace

// A catalogue whose media carry the prefix "ÖZ", imported into a new
// database: the media window shows the prefix at once, and it is stored.
TEST_F(XmlImportMediaWindowTest, TheImportedPrefixShowsInTheMediaWindowAtOnce)
{
    Open(QStringLiteral("Quelle"), 2);
    for (int i = 0; i < MediaByLfdNr().Count(); ++i) {
        auto *medium = MediaByLfdNr().Item<TMediumInfo>(i);
        medium->Praefix = QStringLiteral("ÖZ");
        // Saved one by one, so the new prefix is in the tables as well as in memory before the
        // export.
        SaveMedium(medium);
    }
    const QString file = folder.filePath(QStringLiteral("alles.xml"));
    ExportDatenbankXML(file);
    CloseDatabaseFiles();
    SetCurrentDatabase(QString(), QString());

    const QString target = folder.filePath(QStringLiteral("Neu")) + QLatin1Char('/');
    MakeSampleCatalogue(target, QStringLiteral("Neu"), 0, 0);
    // With no current database, it is the window's own start that has to open the new one, by way
    // of CommandLineDatabaseFile.
    SetCurrentDatabase(QString(), QString());
    CommandLineDatabaseFile = target + QStringLiteral("Neu.tx2db");
    InstallMediaWindow();
    form = std::make_unique<TFrmMenue>();
    form->resize(1100, 800);
    // The two start-up steps are called by hand and in this order, so the test does not have to
    // wait for an idle event loop.
    form->StartUpFirstIdle();
    form->StartUpSecondIdle();
    form->show();
    QApplication::processEvents();
    // The media window must already be on show, because the point is that a visible window takes
    // up the new prefix without being opened again.
    ASSERT_EQ(form->ShownView, int(ViewMedienVerw));
    TFrmMedienVerw *view = FrmMedienVerw();
    ASSERT_NE(view, nullptr);

    AnswerFile(file);
    DialogAnswers answers;
    answers.Answer(1);
    QAction *import = form->Action(QStringLiteral("AcDBImportieren"));
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    // The command runs the import to its end before trigger returns, so the message and the
    // controls can be checked at once.
    ASSERT_EQ(answers.Last().name, QStringLiteral("MsgImportOK"));
    EXPECT_EQ(view->CBMediumPraefix->currentText(), QStringLiteral("ÖZ"));
    EXPECT_EQ(view->NEMediumNr->text(), QStringLiteral("001"));
    // findText gives -1 for an entry that is not there, so the prefix must be in the list too and
    // not merely in the text field.
    EXPECT_GE(view->CBMediumPraefix->findText(QStringLiteral("ÖZ")), 0);

    // The window and its database are closed and the files opened anew, so the last checks see
    // what was stored.
    form->CloseDatabase(true);
    form.reset();
    SetCurrentDatabase(target, QStringLiteral("Neu"));
    OpenDatabaseIni(target, QStringLiteral("Neu"));
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    ASSERT_NE(MediumByNumber(QStringLiteral("ÖZ"), 1), nullptr);
    EXPECT_EQ(MediumPrefixes(), QStringList({ QStringLiteral("ÖZ") }));
}

// The end of the program asked for in the middle of the import, by the
// window's close button and by "Programm › Beenden", is refused with a
// word: the main window stays, the import finishes as it would have, and
// the program goes on; the imported catalogue reads back whole.
TEST_F(XmlImportMediaWindowTest, EndingTheProgramDuringTheImportIsRefusedAndTheImportFinishes)
{
    Open(QStringLiteral("Quelle"), 5);
    const QString file = folder.filePath(QStringLiteral("alles.xml"));
    ExportDatenbankXML(file);
    CloseDatabaseFiles();
    const QString target = folder.filePath(QStringLiteral("Neu")) + QLatin1Char('/');
    MakeSampleCatalogue(target, QStringLiteral("Neu"), 0, 0);
    SetCurrentDatabase(QString(), QString());
    CommandLineDatabaseFile = target + QStringLiteral("Neu.tx2db");
    // The status popup and the progress line let messages run, as in the program.
    InstallProgressLine();
    TFrmStatus status;
    SetFrmStatus(&status);
    bool terminated = false;
    TFrmMenue::SetTerminateHook([&terminated] { terminated = true; });
    // Runs even when an ASSERT leaves the test early. It is declared after status and terminated
    // and so runs before they are destroyed, which leaves no hook or global pointer to a dead
    // local while TearDown closes the window.
    const auto restore = qScopeGuard([] {
        TFrmMenue::SetTerminateHook({});
        SetFrmStatus(nullptr);
        SetProgressLine(nullptr);
    });
    ProgramOptions.ConfirmExit = true;
    InstallMediaWindow();
    form = std::make_unique<TFrmMenue>();
    form->StartUpFirstIdle();
    form->StartUpSecondIdle();
    form->show();
    QApplication::processEvents();

    AnswerFile(file);
    DialogAnswers answers;
    // The exit question would get a yes, so if the program goes on, that cannot be because the
    // question was answered with no.
    answers.SetAnswerer([](const AskedDialog &asked) {
        return DialogAnswer::Result(asked.name == QLatin1String("DlgExitProgram") ? mrYes : mrOk);
    });
    // The three flags start with the values that fail the checks, so a timer that does not fire
    // cannot pass as a refusal.
    bool asked = false;
    bool runningThen = false;
    bool closeAccepted = true;
    // Nothing fires yet: a timer of 0 waits until events are next processed, which is while the
    // import below lets messages run. Should the import not do so, asked stays false. With the
    // window as context, the call is dropped if the window is gone.
    QTimer::singleShot(0, form.get(), [&] {
        asked = true;
        runningThen = LongWorkRunning();
        closeAccepted = form->close();
        form->Action(QStringLiteral("AcProgExit"))->trigger();
    });
    form->Action(QStringLiteral("AcDBImportieren"))->trigger();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(runningThen);
    EXPECT_FALSE(closeAccepted);
    EXPECT_FALSE(terminated);
    EXPECT_TRUE(form->isVisible());
    QStringList names;
    for (const AskedDialog &a : answers.Asked())
        names << a.name;
    // One refusal for the close button, one for the exit command, then the import's own success.
    // The exit question is not among them, so the refusal comes before it.
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("MsgNichtBeenden"), QStringLiteral("MsgNichtBeenden"),
            QStringLiteral("MsgImportOK") }));
    EXPECT_EQ(answers.Asked().value(0).text,
        QStringLiteral(
            "Das Programm kann erst beendet werden,\nwenn der laufende Vorgang abgeschlossen ist."));
    // The refusal holds just for the running work; afterwards the program can be ended again.
    EXPECT_TRUE(form->Action(QStringLiteral("AcProgExit"))->isEnabled());

    form->CloseDatabase(true);
    form.reset();
    SetCurrentDatabase(target, QStringLiteral("Neu"));
    OpenDatabaseIni(target, QStringLiteral("Neu"));
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    // All of the 5 times 3 recordings are read back from the files, so the attempts to quit cost
    // the import nothing.
    EXPECT_EQ(RecordingsByLfdNr().Count(), 15);
}
