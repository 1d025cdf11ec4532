#include "ExchangeVersionOne.h"
#include "Version1Fixtures.h"

#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ImageButtonKinds.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "RegistryValues.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "Sqlite.h"
#include "TAufnInfo.h"
#include "TFrmActionStatus.h"
#include "TFrmMenue.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TProgressLine.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char *const ConvertQuestion
    = "Die Übernahme der Daten aus einer Datenbank von\n\"Zorva's Tramvex\" der Version 1 kann einige "
      "Minuten "
      "dauern!\n\nIm Laufe der Übernahme kann es sein, dass - je nach Leistungsfähigkeit\ndes verwendeten "
      "Rechners - einige Aktion sehr zeitaufwändig sind.\nDaher kann es vorkommen, dass die angezeigten "
      "\"Fortschrittsbalken\"\nggf. für einige Minuten \"einfrieren\". Dieses Verhalten ist aber normal\nund "
      "bedeutet nicht unbedingt, dass das Programm \"abgestürzt\" ist.\n\nSoll nun mit der Übernahme der "
      "Daten "
      "begonnen werden?";

// The command in the real main window, as the user runs it from the menu.
class ConvertCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
        KnownDatabases.clear();
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        SetCurrentDatabase(QString(), QString());
        Version1Folder = temp.file("alt") + "/";
        WriteVersion1Catalogue(Version1Folder);
        InstallExchangeVersionOne();
    }
    void TearDown() override
    {
        form.reset();
        CloseDatabaseFiles();
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        KnownDatabases.clear();
        SetCurrentDatabase(QString(), QString());
        ClearShellCommands();
        Version1Folder.clear();
        TFrmActionStatus::Release();
    }

    void start(const QString &name, int media)
    {
        MakeSampleCatalogue(temp.file(name) + "/", name, media, 0);
        SetCurrentDatabase(QString(), QString());
        KnownDatabases.append({ name, temp.file(name) + "/" });
        ProgramIni->WriteString(QStringLiteral("Datenbanken"), name, temp.file(name) + "/");
        SetCurrentDatabase(temp.file(name) + "/", name);
        form = std::make_unique<TFrmMenue>();
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        ASSERT_EQ(form->OpenResult, OpenResultOK);
    }
    QAction *convert() const { return form->Action("AcDBConvertTVX1"); }

    // The database as a later start finds it.
    static QStringList MediaAndTitlesAfterFreshOpen(const QString &name, const QString &folder)
    {
        CloseDatabaseFiles();
        OpenDatabaseIni(folder, name);
        EXPECT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
        QStringList rows;
        for (int i = 0; i < MediaByLfdNr().Count(); ++i) {
            auto *medium = static_cast<TMediumInfo *>(MediaByLfdNr().Items(i));
            rows << QStringLiteral("%1%2").arg(medium->Praefix).arg(medium->Nummer);
        }
        for (int i = 0; i < RecordingsByLfdNr().Count(); ++i)
            rows << static_cast<TAufnInfo *>(RecordingsByLfdNr().Items(i))->Titel;
        return rows;
    }

    testsupport::TempFolder temp;
    std::unique_ptr<TFrmMenue> form;
};

TEST_F(ConvertCommandTest, YesImportsIntoTheEmptyDatabaseAndOpensItAgain)
{
    DialogAnswers answers;
    start("Neu", 0);
    ASSERT_TRUE(convert()->isVisible());
    ASSERT_TRUE(convert()->isEnabled()) << "an empty catalogue";
    answers.Answer(mrYes);
    convert()->trigger();

    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgDBConvert");
    EXPECT_EQ(answers.Last().title, "Daten übernehmen?");
    EXPECT_EQ(answers.Last().symbol, "confirmation");
    EXPECT_EQ(answers.Last().text, ConvertQuestion);
    EXPECT_EQ(answers.Pending(), 0);
    // The window shows the opened catalogue, which now has titles.
    EXPECT_EQ(form->StatusPanelText(1), "3");
    EXPECT_EQ(form->StatusPanelText(3), "2");
    EXPECT_FALSE(convert()->isEnabled()) << "offered only while the catalogue has no recording";

    const QString folder = temp.file("Neu") + "/";
    form.reset();
    const QStringList rows = MediaAndTitlesAfterFreshOpen("Neu", folder);
    EXPECT_EQ(rows.mid(0, 3), (QStringList { "K1", "K2", "K3" }));
    EXPECT_TRUE(rows.contains("Casablanca")) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains("Bolero live")) << rows.join(", ").toStdString();
}

// No installation of version 1 names its folder on this system: the entry
// is there all the same, asks for the folder with the folder dialog when
// none is known, keeps it for later starts and takes the data over.
TEST_F(ConvertCommandTest, WithoutAKnownFolderTheEntryAsksForItKeepsItAndTakesTheDataOver)
{
    testsupport::TempFolder registry;
    SetProgramRegistryFile(registry.file("Registry.ini"));
    const QString version1 = Version1Folder;
    Version1Folder.clear();
    QStringList titles;
    QStringList folders;
    SetVersion1FolderQuestion([&](QWidget *, const QString &title, const QString &startFolder) {
        titles << title;
        EXPECT_FALSE(startFolder.isEmpty());
        return folders.isEmpty() ? QString() : folders.takeFirst();
    });
    DialogAnswers answers;
    start("Neu", 0);
    ASSERT_TRUE(convert()->isVisible());
    ASSERT_TRUE(convert()->isEnabled()) << "an empty catalogue";
    // The user opens "Datenbank" and clicks the entry.
    const auto clickEntry = [this] {
        QMenu *menu = form->Menu("MnDatenbank");
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        const QRect place = menu->actionGeometry(convert());
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
        QApplication::processEvents();
    };

    // Cancelled: nothing else is asked, nothing kept.
    clickEntry();
    EXPECT_EQ(titles, QStringList { "Datenordner von Version 1 auswählen" });
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_TRUE(Version1Folder.isEmpty());

    // A folder without the tables of version 1: said so, nothing kept.
    const QString empty = temp.file("leer");
    ASSERT_TRUE(QDir().mkpath(empty));
    folders << empty;
    answers.Answer(mrOk);
    clickEntry();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgNoVersion1Data");
    EXPECT_EQ(answers.Last().text,
        "Im Ordner \"" + empty
            + "\"\nliegen keine Daten von \"Zorva's Tramvex\" der Version 1.\n\nWählen Sie bitte den "
              "Ordner, der die Tabellen\n\"TVX_Kassetten.DB\" und \"TVX_Aufnahme.DB\" enthält.");
    EXPECT_TRUE(Version1Folder.isEmpty());
    EXPECT_EQ(form->StatusPanelText(1), "0");

    // The folder of version 1, as the dialog gives it (no trailing "/").
    folders << QDir::cleanPath(version1);
    answers.Answer(mrYes);
    clickEntry();
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Last().name, "DlgDBConvert");
    EXPECT_EQ(answers.Pending(), 0);
    EXPECT_EQ(Version1Folder, version1);
    EXPECT_EQ(form->StatusPanelText(1), "3");
    EXPECT_EQ(form->StatusPanelText(3), "2");

    const QString folder = temp.file("Neu") + "/";
    form.reset();
    const QStringList rows = MediaAndTitlesAfterFreshOpen("Neu", folder);
    EXPECT_EQ(rows.mid(0, 3), (QStringList { "K1", "K2", "K3" }));
    EXPECT_TRUE(rows.contains("Casablanca")) << rows.join(", ").toStdString();
    // A later start knows the folder.
    CloseDatabaseFiles();
    DoneSettings();
    Version1Folder.clear();
    InitSettings();
    EXPECT_EQ(Version1Folder, version1);
    EXPECT_EQ(titles.size(), 3);
    SetVersion1FolderQuestion({});
    SetProgramRegistryFile(RegistryStore::defaultFilePath());
}

// Offscreen no window manager hands the activation back to the main
// window when a window above it (a menu, the takeover's status) goes.
class GivesActivationBack final : public QObject
{
public:
    explicit GivesActivationBack(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~GivesActivationBack() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Hide && widget && widget->isWindow() && widget != m_window)
            m_window->activateWindow();
        return false;
    }

private:
    QWidget *m_window;
};

// The takeover opens the catalogue again without the opening's status
// window: the progress of that opening must not stay drawn under the menu
// bar once the recordings are shown.
TEST_F(ConvertCommandTest, AfterTheTakeoverNoProgressLineStaysUnderTheMenuBar)
{
    InstallProgressLine();
    DialogAnswers answers;
    start("Neu", 0);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    answers.Answer(mrYes);
    // As a window manager does, the main window is active again once the
    // menu and the takeover's status window have gone.
    GivesActivationBack manager(form.get());
    QMenu *menu = form->Menu("MnDatenbank");
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(convert()).center());
    QApplication::processEvents();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(form->StatusPanelText(3), "2");
    QStringList lines;
    for (const QWidget *line : form->findChildren<QWidget *>(QStringLiteral("ProgressLineOverlay")))
        if (line->isVisible())
            lines << line->parentWidget()->objectName();
    EXPECT_TRUE(lines.isEmpty()) << "a progress line stays on " << lines.join(", ").toStdString();
    SetProgressLine(nullptr);
}

TEST_F(ConvertCommandTest, NoLeavesTheDatabaseAlone)
{
    DialogAnswers answers;
    start("Neu", 0);
    answers.Answer(mrNo);
    convert()->trigger();
    EXPECT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(form->StatusPanelText(1), "0");
    const QString folder = temp.file("Neu") + "/";
    form.reset();
    EXPECT_TRUE(MediaAndTitlesAfterFreshOpen("Neu", folder).isEmpty());
}

// Media without recordings leave the command enabled; their numbers would
// meet those of version 1, so the import refuses and changes nothing.
TEST_F(ConvertCommandTest, ADatabaseWithMediaIsRefusedWithAMessage)
{
    DialogAnswers answers;
    start("Medien", 2);
    ASSERT_TRUE(convert()->isEnabled());
    EXPECT_EQ(form->StatusPanelText(1), "2");
    answers.Answer(mrYes);
    answers.Answer(mrOk);
    convert()->trigger();
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Last().name, "MsgConvertNotEmpty");
    EXPECT_EQ(answers.Last().title, "Hinweis!");
    EXPECT_EQ(answers.Last().text,
        "Die Daten aus Version 1 können nur in eine Datenbank übernommen werden, in der noch kein Medium und "
        "keine Aufnahme angelegt wurde.");
    const QString folder = temp.file("Medien") + "/";
    form.reset();
    EXPECT_EQ(MediaAndTitlesAfterFreshOpen("Medien", folder).size(), 2) << "the two media, no recording";
}

// A failure in the last phase: the error is reported, the database is open
// again and holds nothing of the import.
TEST_F(ConvertCommandTest, AFailedImportIsReportedAndLeavesTheDatabaseEmpty)
{
    DialogAnswers answers;
    start("Neu", 0);
    ModelTable("TVX2-Musik")
        ->database()
        ->connection()
        .exec(
            "CREATE TRIGGER \"fail_it\" BEFORE INSERT ON \"TVX2-Musik\" BEGIN SELECT RAISE(ABORT, 'injected "
            "failure'); END");
    answers.Answer(mrYes);
    answers.SetAnswerer([](const AskedDialog &asked) { return DialogAnswer::Result(asked.results.first()); });
    convert()->trigger();
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_TRUE(answers.Last().text.contains("TVX2-Musik")) << answers.Last().text.toStdString();
    EXPECT_EQ(form->OpenResult, OpenResultOK);
    EXPECT_EQ(form->StatusPanelText(1), "0");
    EXPECT_TRUE(convert()->isEnabled()) << "the catalogue is still empty";
    const QString folder = temp.file("Neu") + "/";
    form.reset();
    EXPECT_TRUE(MediaAndTitlesAfterFreshOpen("Neu", folder).isEmpty());
}

// The main window's table error as the user reads it.
QString TabErrorText(const QString &message, const QString &table)
{
    return "Im Programm trat folgender Fehler auf:\n" + message + "\n\nTabelle:  " + table
        + "\n\nEventuell liegt dies an einem beschädigten Index, den Sie mit \"Index überprüfen\"\nggf. "
          "korrigieren  können.\n\nSollte der gleiche Fehler bei einem Neustart des Programms wieder "
          "auftreten, \nkönnte dies darauf hinweisen, dass die Datenbank schwerer beschädigt "
          "ist.\n\nStellen Sie in diesem Falle die Datenbank mit \"Wiederherstellen\" wieder her.";
}

// A version-1 table that is missing, empty, no Paradox table at all or cut
// short: the user reads the table error in German, naming the table, and
// no text of pxlib or of the C library; the catalogue stays empty.
TEST_F(ConvertCommandTest, AMissingOrDamagedVersion1TableIsReportedInGermanNamingIt)
{
    struct Case
    {
        const char *name;
        const char *table;
        std::function<void(const QString &path)> spoil;
        const char *message;
    };
    const QList<Case> cases = {
        { "missing", "TVX_Musik", [](const QString &path) { QFile::remove(path); },
            "Tabelle \"TVX_Musik.DB\" nicht gefunden!" },
        { "empty", "TVX_Kassetten", [](const QString &path) { testsupport::writeBytes(path, {}); },
            "Tabelle \"TVX_Kassetten.DB\" ist beschädigt!" },
        { "no Paradox table", "TVX_Standorte",
            [](const QString &path) {
                testsupport::writeBytes(path, QByteArray("kein Paradox").repeated(400));
            },
            "Tabelle \"TVX_Standorte.DB\" ist beschädigt!" },
        { "cut short", "TVX_Aufnahme",
            [](const QString &path) {
                QFile file(path);
                ASSERT_TRUE(file.resize(file.size() / 2));
            },
            "Tabelle \"TVX_Aufnahme.DB\" ist beschädigt!" },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteVersion1Catalogue(Version1Folder, 100);
        c.spoil(Version1Folder + c.table + ".db");
        const QString name = QString("Neu%1").arg(++n);
        form.reset();
        CloseDatabaseFiles();
        start(name, 0);
        DialogAnswers answers;
        answers.Answer(mrYes);
        // "Schließen": neither the index check nor the restore.
        answers.SetAnswerer(
            [](const AskedDialog &asked) { return DialogAnswer::Result(asked.results.last()); });
        convert()->trigger();
        ASSERT_EQ(answers.Asked().size(), 2);
        EXPECT_EQ(answers.Last().name, "DlgTabError");
        EXPECT_EQ(answers.Last().title, "Datenbank-Fehler!");
        EXPECT_EQ(answers.Last().buttons.last(), "&Schließen");
        EXPECT_EQ(answers.Last().text, TabErrorText(QString::fromUtf8(c.message), c.table));
        EXPECT_EQ(form->OpenResult, OpenResultOK);
        EXPECT_EQ(form->StatusPanelText(1), "0");
        const QString folder = temp.file(name) + "/";
        form.reset();
        EXPECT_TRUE(MediaAndTitlesAfterFreshOpen(name, folder).isEmpty());
    }
}

} // namespace
