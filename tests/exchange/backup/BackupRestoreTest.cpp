/*
 * Checks manual backups and restores, above all that a failure at any point leaves the existing
 * data as it was. Most tests write an archive of the sample database, change the live data or the
 * surroundings, restore, and compare hashes, rows or folder states taken before and after. Trouble
 * comes from write-protected folders, full disks, aborts, cancelled disk requests and prepared
 * damaged archives. Each DialogAnswers supplies the replies in the order the dialogs come and
 * records what was asked, so the tests also fix the order of questions. A restore that goes wrong
 * has to leave no staging folder behind.
 */
#include "ArchiveErrors.h"
#include "BackupFixture.h"
#include "FullDisk.h"
#include "ImageButtonKinds.h"
#include "MountedDisk.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRadioButton>

TEST_F(BackupTest, ABackupHoldsManifestSettingsAndTablesUnderNamesRelativeToTheDatabase)
{
    const QString target = temp.file("Sicherungen/Filme.tx2bk");
    // The backup refuses a folder that does not exist, so it is created first.
    QDir().mkpath(temp.file("Sicherungen"));
    ASSERT_TRUE(backupTo(target));
    // The archive is built under the target's name with the ending .~tx; that file must be gone
    // after success.
    EXPECT_FALSE(QFile::exists(temp.file("Sicherungen/Filme.~tx")));
    TYsflCompress archive;
    archive.SetCompressedFile(target);
    QStringList names;
    for (int i = 0; i < archive.FileCount(); ++i)
        names << archive.Headers().Items(i).FileName();
    // The order matters, because the manifest refers to entries by position.
    EXPECT_EQ(names, QStringList({ "TVX2-Backup.txt", "TVX2_Main.inf", "Filme.tx2db", "DB/Katalog.DB" }));
    archive.ExtractDirectory = temp.file("x");
    archive.Extract(0, 1);
    QFile manifest(temp.file("x/TVX2-Backup.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    // DB-Start and DB-Ende count entries from 0, so 3 to 3 is just DB/Katalog.DB. The entry names
    // are relative and BasisPfad holds the folder they belong to.
    EXPECT_EQ(QString::fromUtf8(manifest.readAll()),
        "Programm=6\r\nMajor=2\r\nMinor=15\r\nIdent=1\r\nBasisPfad=" + folder
            + "\r\nDB-Name=Filme\r\nDB-Start=3\r\nDB-Ende=3\r\n");
    // The manual backup is recorded with digit 0 and the time.
    EXPECT_EQ(ProgramIni->ReadString("Backups-Filme", target, QString()), "046000,50000000");
}

TEST_F(BackupTest, ARoundTripGivesTheSameRowsAndSettings)
{
    // Something in every kind of place: a picture blob, database settings,
    // program settings, and the known-database list.
    modify("INSERT INTO \"TVX2-Piktogramme\" (\"Bitmap\") VALUES (x'89504e470d0a1a0a0000')");
    DatabaseIni->WriteBool("Anzeige", QString::fromUtf8("Kapazität"), true);
    ProgramIni->WriteInteger("Optionen", "Ansicht", 4);
    RememberDatabase("Alt", temp.file("Alt") + "/");
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    const QByteArray rows = catalogueRows(catalogue());
    // Proves that rows were really read: the marker for an unreadable file would compare equal to
    // itself.
    ASSERT_TRUE(rows.contains("TVX2-Medien:"));

    // Everything changes after the backup; the database settings change
    // only in memory, as an open database has them when it is closed.
    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    DatabaseIni->WriteBool("Anzeige", QString::fromUtf8("Kapazität"), false);
    ProgramIni->WriteInteger("Optionen", "Ansicht", 2);
    RememberDatabase("Neu", temp.file("Neu") + "/");
    ForgetDatabase("Alt");
    // Without a real difference here the comparison after the restore would prove nothing.
    ASSERT_NE(catalogueRows(catalogue()), rows);

    DialogAnswers answers;
    // Yes to the restore question, then OK to the success message.
    answers.Answer(mrYes).Answer(mrOk);
    restoreFrom(target, answers);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(answers.Asked().value(0).name, "DlgRestore");
    EXPECT_EQ(answers.Last().text, "Die Wiederherstellung der Datenbank \nwurde erfolgreich beendet!");
    EXPECT_EQ(catalogueRows(catalogue()), rows);
    ASSERT_TRUE(DatabaseIni);
    // The default is false, so a missing key fails as well as the value set after the backup.
    EXPECT_TRUE(DatabaseIni->ReadBool("Anzeige", QString::fromUtf8("Kapazität"), false));
    EXPECT_EQ(ProgramIni->ReadInteger("Optionen", "Ansicht", 0), 4);
    // The known-database list is this installation's, not the archive's.
    EXPECT_TRUE(ProgramIni->ValueExists("Datenbanken", "Neu"));
    // Forgotten after the backup was made: the list saved in the archive must not bring it back.
    EXPECT_FALSE(ProgramIni->ValueExists("Datenbanken", "Alt"));
    EXPECT_FALSE(DatabaseOpenFailed());
    // No staging folder stays behind.
    EXPECT_TRUE(QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(BackupTest, TheRestoreQuestionNamesThePartsAndTheArchiveDate)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The question takes its date from the file's modification time, so a fixed one gives a text
    // that can be compared in full.
    f.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime);
    f.close();
    DialogAnswers answers;
    // Answering No stops the restore after the question, whose text is all that matters here.
    answers.Answer(mrNo);
    configure = [](TDlgBackup &d) {
        // Unticking the database leaves two parts, which the question has to join with "und".
        d.CBDatenbank->setChecked(false);
        d.CBOptsGlobal->setChecked(true);
        d.CBOptsDatabase->setChecked(true);
    };
    restoreFrom(target, answers, false);
    EXPECT_EQ(answers.Last().text,
        "Sind Sie sicher, dass Sie die\nProgramm-Optionen und Datenbank-Optionen\nmit dem Stand vom "
        "04.03.2025 "
        "05:06:07\nwiederherstellen möchten.\nAlle Änderungen, die nach der Erzeugung\nder Sicherung "
        "erfolgten, "
        "werden damit verworfen!\n\nMit dem Wiederherstellen fortfahren?");
    // The second button is preselected, so pressing Enter by reflex does not discard data.
    EXPECT_EQ(answers.Last().defaultButton, 2);
    EXPECT_FALSE(accepted);
}

TEST_F(BackupTest, APartialRestoreOfTheProgramOptionsLeavesTheDatabaseAlone)
{
    ProgramIni->WriteInteger("Optionen", "Ansicht", 5);
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    ProgramIni->WriteInteger("Optionen", "Ansicht", 1);
    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    // Writes pending settings to disk first; a later flush would change the file's hash for
    // reasons unrelated to the restore.
    DatabaseIni->UpdateFile();
    const QByteArray db = fileHash(catalogue());
    const QByteArray settings = fileHash(settingsFile());
    int closed = 0;
    // Both handlers raise the same counter, so 0 at the end means the database was neither closed
    // nor opened again.
    SetRestoreDatabaseHandlers([&] { ++closed; }, [&](const QString &, const QString &) { ++closed; });
    DialogAnswers answers;
    answers.Answer(mrYes).Answer(mrOk);
    configure = [](TDlgBackup &d) {
        d.CBDatenbank->setChecked(false);
        d.CBOptsGlobal->setChecked(true);
    };
    restoreFrom(target, answers, false);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(ProgramIni->ReadInteger("Optionen", "Ansicht", 0), 5);
    EXPECT_EQ(fileHash(catalogue()), db);
    EXPECT_EQ(fileHash(settingsFile()), settings);
    EXPECT_EQ(closed, 0);
}

// A folder this program may not write (root included) takes no backup: a
// German message names it and says what it is (write-protected, not
// there, on a read-only disk) before anything is closed or written, and
// no file appears there. A catalogue made read-only while open is backed
// up all the same, and only read: every file and folder of it stays as
// stat and md5sum saw them.
TEST_F(BackupTest, ABackupSaysAFolderItCannotWriteAndOnlyReadsAReadOnlyCatalogue)
{
    const QString locked = temp.file("Gesperrt");
    QDir().mkpath(locked);
    const QString mounted = temp.file("Nurlesen");
    QDir().mkpath(mounted);
    // Tries one backup into the folder and packs the outcome into a single string, because the run
    // on the mounted disk hands its result back as text.
    const auto refusal = [this](const QString &where) -> std::string {
        DialogAnswers answers;
        answers.Answer(mrOk);
        auto d = dialog();
        const bool written = d->WriteBackup(where + "/sicherung.tx2bk", "sicherung", colDefault, 0, false);
        // A refusal needs all three: no archive, Refused set and exactly one message.
        if (written || !d->Refused || answers.Asked().size() != 1)
            return "not refused";
        // A folder that does not exist counts as empty, which the case "Fehlt" relies on.
        const bool empty = !QFileInfo(where).isDir()
            || QDir(where).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
        // The suffix makes the comparison with the expected message fail if anything was left in
        // the folder.
        return (answers.Last().name + ": " + answers.Last().text).toStdString() + (empty ? "" : " (written)");
    };
    const auto said = [](const QString &where, const char *cause) {
        return ("MsgZielGeschuetzt: In das Verzeichnis\n\"" + where
            + "\"\nkann nicht geschrieben werden: " + QString::fromUtf8(cause)
            + ".\n\nDie Sicherung wurde nicht angelegt. Bitte wählen Sie ein anderes Verzeichnis aus.")
            .toStdString();
    };
    {
        // Holds the folder read-only for this block alone.
        testsupport::ReadOnlyFolder readOnly(locked);
        EXPECT_EQ(refusal(locked), said(locked, "das Verzeichnis ist schreibgeschützt"));
    }
    EXPECT_EQ(refusal(temp.file("Fehlt")), said(temp.file("Fehlt"), "das Verzeichnis gibt es nicht"));
    const testsupport::FullDiskRun run = testsupport::RunOnMountedDisk(
        mounted, testsupport::MountedDisk::ReadOnly, [] {}, [&] { return refusal(mounted); });
    EXPECT_TRUE(run.ended);
    // Noted here and reported at the end, so that the catalogue part below still runs on a machine
    // that cannot mount.
    const bool noMount = run.report == testsupport::NoMountReport;
    if (!noMount) {
        EXPECT_EQ(run.report, said(mounted, "der Datenträger ist schreibgeschützt"));
    }

    DatabaseIni->UpdateFile();
    // Leaves a change that is only in memory. Writing it to the settings file during the backup
    // would alter the folder and show in the comparison below.
    DatabaseIni->WriteInteger("Eigen", "Wert", 1);
    const QString target = temp.file("Filme.tx2bk");
    // The target lies outside this folder, so only the source is read-only.
    testsupport::ReadOnlyFolder readOnly(folder);
    const QString before = testsupport::folderState(folder);
    DialogAnswers answers;
    ASSERT_TRUE(backupTo(target));
    // No dialog at all: a read-only source is no reason for a message when backing up.
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(testsupport::folderState(folder), before);
    TYsflCompress archive;
    archive.SetCompressedFile(target);
    // Asserted because entry 3 is read next.
    ASSERT_EQ(archive.FileCount(), 4);
    EXPECT_EQ(archive.Headers().Items(3).FileName(), "DB/Katalog.DB");
    if (noMount)
        GTEST_SKIP() << "this machine mounts no read-only disk in a namespace: that case was not tried";
}

// A catalogue without write permission, found so at the start (it never
// opened) or made so while it was open: a restore of its database, its
// pictures or its settings is refused before anything is staged beside
// it, and every file and folder of it stays as stat and md5sum saw them;
// the program's own settings alone are still restored.
TEST_F(BackupTest, ARestoreIntoAReadOnlyCatalogueIsRefusedBeforeAnythingIsStaged)
{
    ProgramIni->WriteInteger("Optionen", "Ansicht", 5);
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    ProgramIni->WriteInteger("Optionen", "Ansicht", 1);
    // Covers both ways into the state: first a database opened read-only, then one that was
    // writable when it was opened.
    for (const bool openBefore : { false, true }) {
        SCOPED_TRACE(openBefore ? "made read-only while open" : "read-only at the start");
        CloseDatabaseFiles();
        if (openBefore)
            openDatabase();
        // Created anew in each pass and released at its end, which lets the second pass open the
        // database writable.
        testsupport::ReadOnlyFolder readOnly(folder);
        if (!openBefore) {
            SetCurrentDatabase(folder, "Filme");
            OpenDatabaseIni(folder, "Filme");
            ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultReadOnly);
        }
        const QString before = testsupport::folderState(folder);
        DialogAnswers answers;
        agreeToEverything(answers);
        // The partial choice made further down would otherwise still apply in the second pass.
        configure = [](TDlgBackup &) {};
        restoreFrom(target, answers);
        EXPECT_TRUE(refused);
        EXPECT_FALSE(accepted);
        ASSERT_FALSE(answers.Asked().isEmpty());
        // The first dialog is already the refusal, so the user is not asked for a confirmation
        // that could lead nowhere.
        EXPECT_EQ(answers.Asked().first().name, "MsgRestoreFehler");
        EXPECT_EQ(answers.Asked().first().text,
            "Die Wiederherstellung ist fehlgeschlagen:\nDie Datenbank \"Filme\" im Verzeichnis \"" + folder
                + "\" ist schreibgeschützt und kann daher nicht wiederhergestellt werden.\n\nDie vorhandenen "
                  "Daten wurden nicht verändert.");
        EXPECT_EQ(testsupport::folderState(folder), before);

        // Forgets the refusal before the second restore, which takes only the program options and
        // so touches nothing in the folder.
        answers.ClearAsked();
        configure = [](TDlgBackup &d) {
            d.CBDatenbank->setChecked(false);
            d.CBOptsGlobal->setChecked(true);
        };
        restoreFrom(target, answers, false);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(ProgramIni->ReadInteger("Optionen", "Ansicht", 0), 5);
        EXPECT_EQ(testsupport::folderState(folder), before);
        // Back to the value that differs from the archive; otherwise the second pass would find 5
        // without having restored it.
        ProgramIni->WriteInteger("Optionen", "Ansicht", 1);
    }
}

TEST_F(BackupTest, ABackupOfAnotherDatabaseAsksAndTakesTheCurrentName)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    // The catalogue is held exclusively while open, so it is closed before it is copied.
    CloseDatabaseFiles();
    // The same files as another database "Kopie".
    const QString other = temp.file("Kopie") + "/";
    QDir().mkpath(other + "DB");
    QFile::copy(catalogue(), other + "DB/Katalog.DB");
    // catalogue(), settingsFile() and openDatabase() build their paths from this member.
    folder = other;
    SetCurrentDatabase(folder, "Kopie");
    OpenDatabaseIni(folder, "Kopie");
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    // A setting the archive does not have; it must be gone once the settings are replaced.
    DatabaseIni->WriteInteger("Eigen", "Wert", 1);
    DialogAnswers answers;
    // Yes to the restore, Yes to the differing name, OK to the success message.
    answers.Answer(mrYes).Answer(mrYes).Answer(mrOk);
    restoreFrom(target, answers);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(answers.Asked().value(1).name, "DlgAndererDBName");
    EXPECT_EQ(answers.Asked().value(1).text,
        "Dies ist eine Sicherungs-Datei der Datenbank mit dem Namen \"Filme\".\n\nDie aktuelle Datenbank hat "
        "aber "
        "den Namen \"Kopie\"!\n\nSollen die gesicherten Daten dennoch, trotz der unterschiedlichen\n"
        "Datenbank-Namen wiederhergestellt werden?");
    // The entry Filme.tx2db from the archive is stored under the current database's name, and no
    // file of the old name appears beside it.
    EXPECT_TRUE(QFile::exists(other + "Kopie.tx2db"));
    EXPECT_FALSE(QFile::exists(other + "Filme.tx2db"));
    EXPECT_EQ(CurrentDBName, "Kopie");
    EXPECT_FALSE(DatabaseIni->ValueExists("Eigen", "Wert"));
}

// Each hostile backup of tests/data with the message it gets; the live
// database and its settings stay byte for byte as they were.
struct RefusedCase
{
    // Relative to the backup data folder; one case leads out of it into the neighbouring archive
    // folder.
    const char *file;
    const char *dialog; // the message shown, or "" for an error raised
    // A characteristic piece of the message, enough to tell the reasons for a refusal apart.
    const char *textPart;
    // Replies in the order of the dialogs; the first confirms the restore, the second answers the
    // refusal.
    QList<int> answers;
};

class RefusedRestore : public BackupTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedRestore, LeavesTheLiveDatabaseByteIdentical)
{
    const RefusedCase c = GetParam();
    // Both settings are written out before hashing, so that only the restore could change the
    // files afterwards.
    DatabaseIni->UpdateFile();
    ProgramIni->UpdateFile();
    const QByteArray db = fileHash(catalogue());
    const QByteArray settings = fileHash(settingsFile());
    const QByteArray program = fileHash(ProgramIni->FileName());
    // The listing of the parent folder reveals a file written beside the database, not just inside
    // it.
    const QStringList before
        = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    DialogAnswers answers;
    for (int a : c.answers)
        answers.Answer(a);
    QString error;
    // Catches a raised error, so that the checks on the live files run in this case too.
    try {
        restoreFrom(backupData(QString::fromLatin1(c.file)), answers);
    } catch (const Exception &e) {
        error = e.message();
    }
    if (*c.dialog) {
        EXPECT_EQ(answers.Last().name, QString::fromLatin1(c.dialog));
        EXPECT_TRUE(answers.Last().text.contains(QString::fromUtf8(c.textPart)))
            << answers.Last().text.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    } else {
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.textPart))) << error.toStdString();
    }
    EXPECT_FALSE(accepted);
    EXPECT_EQ(fileHash(catalogue()), db);
    EXPECT_EQ(fileHash(settingsFile()), settings);
    EXPECT_EQ(fileHash(ProgramIni->FileName()), program);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // Parts of names to look for in the database folder, in case an entry of a prepared archive
    // was written there.
    EXPECT_EQ(QDir(folder).entryList({ "*boese*", "*Fremd*" }, QDir::AllEntries | QDir::Hidden).size(), 0);
    EXPECT_EQ(CurrentDBFolder, folder);
    EXPECT_EQ(CurrentDBName, "Filme");
}

// The manifest of the current program says 2.15. So 3.07 is refused outright as a newer major
// version, while 2.16 only brings a question, which is why that case answers it with No.
INSTANTIATE_TEST_SUITE_P(Archives, RefusedRestore,
    ::testing::Values(RefusedCase { "no-manifest.tx2bk", "MsgInfoFehlt",
                          "keine Sicherungs-Datei dieses Programms", { mrYes, mrOk } },
        RefusedCase { "other-program.tx2bk", "MsgProgIdentError", "anderen\nProgramm", { mrYes, mrOk } },
        RefusedCase { "old-major.tx2bk", "MsgAlteTVX", "Version 1 erstellt", { mrYes, mrOk } },
        RefusedCase { "new-major.tx2bk", "MsgMajorError", "(3.07)", { mrYes, mrOk } },
        RefusedCase { "new-minor.tx2bk", "DlgMinorError", "(2.16)", { mrYes, mrNo } },
        RefusedCase { "name-elsewhere.tx2bk", "MsgManifestFehler", "../../Fremd", { mrYes, mrOk } },
        RefusedCase {
            "base-elsewhere.tx2bk", "MsgManifestFehler", "kein gültiges Verzeichnis", { mrYes, mrOk } },
        RefusedCase {
            "base-relative.tx2bk", "MsgManifestFehler", "kein gültiges Verzeichnis", { mrYes, mrOk } },
        RefusedCase { "range-settings.tx2bk", "MsgManifestFehler", "Einträge 1 bis 3", { mrYes, mrOk } },
        RefusedCase { "range-beyond.tx2bk", "MsgManifestFehler", "Einträge 3 bis 40", { mrYes, mrOk } },
        RefusedCase { "not-a-table.tx2bk", "MsgManifestFehler", "keine Tabellen-Datei", { mrYes, mrOk } },
        RefusedCase {
            "not-a-catalogue.tx2bk", "MsgRestoreFehler", "keinen gültigen Katalog", { mrYes, mrOk } },
        RefusedCase { "damaged-table.tx2bk", "MsgRestoreFehler", "fehlerhaft", { mrYes, mrOk } },
        RefusedCase { "bomb-table.tx2bk", "MsgRestoreFehler", "Katalog.DB", { mrYes, mrOk } },
        RefusedCase { "../archive/bad-loop.tx2bk", "MsgRestoreFehler", "beschädigt", { mrYes, mrOk } }),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names:
        // "../archive/bad-loop.tx2bk" loses its folder, then its ending, then the hyphen, and
        // becomes "badloop".
        QString n = QString::fromLatin1(info.param.file)
                        .section(QLatin1Char('/'), -1)
                        .section(QLatin1Char('.'), 0, 0);
        n.remove(QLatin1Char('-'));
        return n.toStdString();
    });

TEST_F(BackupTest, AnotherDatabaseNameRefusedLeavesEverything)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    // Only the global name changes while the files stay open, which is enough to make the
    // archive's "Filme" differ.
    CurrentDBName = "Anders";
    DialogAnswers answers;
    // Yes to the restore itself, No to the question about the differing name.
    answers.Answer(mrYes).Answer(mrNo);
    restoreFrom(target, answers);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(accepted);
    // Puts the name back before the fixture closes the database.
    CurrentDBName = "Filme";
}

// A full disk is said in German and names the backup: when the archive
// does not fit, and when the settings written first do not. No archive is
// left, neither the target nor its temporary, an existing backup of the
// name stays as it was, and the tables are open again.
TEST_F(BackupTest, ABackupOnAFullDiskIsSaidInGermanAndLeavesNoArchive)
{
    const QString first = temp.file("Erste.tx2bk");
    ASSERT_TRUE(backupTo(first));
    // The size of a successful backup of the same data, from which the limit for the first case is
    // derived.
    const rlim_t archiveSize = rlim_t(QFileInfo(first).size());
    const QString target = temp.file("Filme.tx2bk");
    {
        // Stands in for an earlier backup of the same name; its content need not be an archive,
        // since only its hash is compared.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alte Sicherung");
    }
    struct Case
    {
        // Largest size in bytes while the disk counts as full.
        rlim_t limit;
        QString cause;
    };
    // One byte less than the archive needs lets the settings through and fails on the archive. A
    // limit of 0 already fails on the settings file, so the message names that file instead.
    for (const Case &c : { Case { archiveSize - 1, "Der Datenträger ist voll." },
             Case { 0,
                 "Die Einstellungsdatei \"" + ProgramIni->FileName()
                     + "\" kann nicht geschrieben werden: der Datenträger ist voll." } }) {
        SCOPED_TRACE(c.limit);
        DialogAnswers answers;
        answers.Answer(mrOk);
        auto d = dialog();
        bool ok = true;
        {
            // Limited to the one call, so that the checks afterwards are not disturbed by it.
            testsupport::ScopedFullDisk full(c.limit);
            ok = d->WriteBackup(target, target, colDefault, 0, false);
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(d->Refused);
        // One message and nothing after it, neither a second error nor a success.
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgSicherungFehler");
        EXPECT_EQ(answers.Last().title, "Problem beim Sichern!");
        EXPECT_EQ(answers.Last().text,
            "Die Sicherung \"" + target + "\" konnte nicht angelegt werden:\n" + c.cause
                + "\n\nEs wurde keine Sicherungs-Datei angelegt; eine vorhandene blieb unverändert.")
            << answers.Last().text.toStdString();
        EXPECT_EQ(
            fileHash(target), QCryptographicHash::hash("alte Sicherung", QCryptographicHash::Sha256).toHex());
        EXPECT_FALSE(QFile::exists(temp.file("Filme.~tx")));
        // The backup closes the tables; active ones show that they were opened again despite the
        // failure.
        QList<TMyTable *> active;
        GetActiveTables(active);
        EXPECT_FALSE(active.isEmpty());
    }
    // The failures must not block a later backup to the same target.
    ASSERT_TRUE(backupTo(target)) << "once there is room";
}

// A restore onto a disk that is full (a real one: a small file system of
// its own, filled to the last byte) names the folder the data was to go
// to, and changes nothing there.
TEST_F(BackupTest, ARestoreOnAFullDiskNamesTheFolder)
{
    const QString archive = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(archive));
    CloseDatabaseFiles();
    // A copy outside the database folder, because a disk mounted over that folder hides what is in
    // it.
    const QString kept = temp.file("Vorher");
    QDir().mkpath(kept);
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    for (const QString &file : std::as_const(files)) {
        // Creates subfolders such as DB first, since QFile::copy does not.
        QDir().mkpath(QFileInfo(kept + "/" + file).absolutePath());
        ASSERT_TRUE(QFile::copy(folder + file, kept + "/" + file));
    }
    // The first function fills the small disk and opens the database there; the second does the
    // restore and returns a report. All findings go into that one string, which is compared after
    // the run.
    const testsupport::FullDiskRun run = testsupport::RunOnMountedDisk(
        folder, testsupport::MountedDisk::Full,
        [&] {
            for (const QString &file : std::as_const(files)) {
                QDir().mkpath(QFileInfo(folder + file).absolutePath());
                QFile::copy(kept + "/" + file, folder + file);
            }
            openDatabase();
        },
        [&]() -> std::string {
            const QByteArray before = fileHash(catalogue());
            DialogAnswers answers;
            // Replies by the kind of dialog instead of by order, so an unexpected extra dialog
            // cannot use up a queued answer.
            agreeToEverything(answers);
            restoreFrom(archive, answers);
            QFile::remove(folder + "Füllung");
            const QString left
                = QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).join(' ');
            // A changed catalogue or a leftover staging folder lengthens the report and so breaks
            // the comparison with the plain message.
            return (answers.Last().name + ": " + answers.Last().text).toStdString()
                + (fileHash(catalogue()) == before ? "" : " (changed)") + (left.isEmpty() ? "" : " left: ")
                + left.toStdString();
        },
        8 << 20);
    // Opens the original database again, which was closed before the files were copied.
    openDatabase();
    ASSERT_TRUE(run.ended);
    if (run.report == testsupport::NoMountReport)
        GTEST_SKIP() << "this machine mounts no small disk in a namespace";
    EXPECT_EQ(run.report,
        ("MsgRestoreFehler: Die Wiederherstellung ist fehlgeschlagen:\nIn das Verzeichnis \"" + folder
            + "\" kann nicht wiederhergestellt werden: der Datenträger ist voll.\n\nDie vorhandenen Daten "
              "wurden "
              "nicht verändert.")
            .toStdString());
}

TEST_F(BackupTest, AbortDuringBackupLeavesNeitherTargetNorTemporary)
{
    const QString target = temp.file("Filme.tx2bk");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alte Sicherung");
    old.close();
    // Calls the archive writer directly, without a dialog, and aborts from its progress callback.
    const bool ok = WriteBackupArchive(target, colDefault,
        [](TYsflCompress &a, const TlzhFileStats &s) {
            // The catalogue is the last entry, so the manifest and both settings files are already
            // in the temporary archive when the abort comes.
            if (s.FileName == "DB/Katalog.DB")
                a.Abort = true;
        },
        {});
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(temp.file("Filme.~tx")));
    // No new target appears, but the file that was there before keeps its content.
    EXPECT_EQ(
        fileHash(target), QCryptographicHash::hash("alte Sicherung", QCryptographicHash::Sha256).toHex());
    // The tables closed for the backup are open again.
    QList<TMyTable *> active;
    GetActiveTables(active);
    EXPECT_FALSE(active.isEmpty());
}

TEST_F(BackupTest, AbortDuringRestoreLeavesTheLiveDatabase)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    // Makes the live catalogue differ from the archive, so a restore that went through in spite of
    // the abort would change the hash.
    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    const QByteArray db = fileHash(catalogue());
    DialogAnswers answers;
    // Yes to the restore question, OK to the message about the abort.
    answers.Answer(mrYes).Answer(mrOk);
    // The user presses "Abbrechen" while the catalogue is being extracted.
    QTimer watcher;
    // Captures the timer by reference, which is why it is declared in the test and outlives the
    // dialog made inside restoreFrom.
    configure = [&watcher](TDlgBackup &d) {
        watcher.setInterval(0);
        // The dialog is the context object, so the connection ends with it and the lambda cannot
        // touch a destroyed window.
        QObject::connect(&watcher, &QTimer::timeout, &d, [&d] {
            // While restoring, the entry's name is looked for in the target label; the backup
            // tests watch the source label.
            if (d.FrmDBKopieren->LbZiel->text() == "DB/Katalog.DB")
                d.FrmDBKopieren->BtnAbbruch->click();
        });
        watcher.start();
    };
    restoreFrom(target, answers);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(answers.Last().name, "MsgRestoreAbbruch");
    EXPECT_EQ(fileHash(catalogue()), db);
    // The database must be usable after the abort, not merely unchanged on disk.
    EXPECT_FALSE(DatabaseOpenFailed());
    EXPECT_TRUE(QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(BackupTest, AbortFromTheProgressWindowDuringBackup)
{
    // A catalogue big enough for several progress steps.
    CloseDatabaseFiles();
    folder = temp.file("Gross") + "/";
    // 150 and 20 in place of the fixture's 6 and 4.
    MakeSampleCatalogue(folder, "Gross", 150, 20);
    SetCurrentDatabase(folder, "Gross");
    OpenDatabaseIni(folder, "Gross");
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    const QString target = temp.file("Gross.tx2bk");
    auto d = dialog();
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, d.get(), [&d] {
        if (d->FrmDBKopieren->LbQuelle->text() == "DB/Katalog.DB")
            d->FrmDBKopieren->BtnAbbruch->click();
    });
    // Started before WriteBackup, which does not return until the backup has ended; the timer gets
    // its turn when events are processed meanwhile.
    watcher.start();
    DialogAnswers answers;
    answers.Answer(mrOk);
    EXPECT_FALSE(d->WriteBackup(target, target, colDefault, 0, false));
    EXPECT_EQ(answers.Last().name, "MsgSicherungAbbruch");
    // There was no earlier file of this name, so an abort must leave none at all.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(temp.file("Gross.~tx")));
}

TEST_F(BackupTest, ABackupOnARemovableDriveIsSpreadOverVolumesAndRestoredFromThem)
{
    // Replaces the fixture's answer, so that every path counts as a removable drive.
    SetRemovableCheck([](const QString &) { return true; });
    const QString disk = temp.file("diskette");
    QDir().mkpath(disk);
    const QString target = disk + "/Filme.tx2bk";
    const QByteArray rows = catalogueRows(catalogue());
    DialogAnswers answers;
    answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrOk); });
    {
        auto d = dialog();
        // Small enough for the sample archive to need at least a second volume.
        d->VolumeSize = 6000;
        ASSERT_TRUE(d->WriteBackup(target, target, colDefault, 0, false));
    }
    // Asserted before the first two requests are read by index.
    ASSERT_GE(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Asked()[0].name, "DlgNeueDiskette");
    EXPECT_EQ(answers.Asked()[0].text, "Bitte legen Sie die Diskette #1\nin das Laufwerk " + disk + " ein!");
    EXPECT_EQ(answers.Asked()[1].text, "Bitte legen Sie die Diskette #2\nin das Laufwerk " + disk + " ein!");
    // Later volumes keep the base name and take their number as the ending.
    EXPECT_TRUE(QFile::exists(disk + "/Filme.2"));
    // An interim file in the program's temporary folder, which must be gone when the volumes are
    // written.
    EXPECT_FALSE(QFile::exists(TempFolder + "~bkup.~tx"));
    TYsflCompress check;
    // Set before the archive is opened, as in the other test that reads volumes.
    check.FileSuffix = "tx2bk";
    check.SetCompressedFile(target);
    EXPECT_EQ(check.Headers().DirectoryFlag, 1);

    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    answers.ClearAsked();
    // Disk requests may come during the restore as well, so everything except the restore question
    // is answered with OK.
    answers.SetAnswerer(
        [](const AskedDialog &a) { return DialogAnswer::Result(a.name == "DlgRestore" ? mrYes : mrOk); });
    restoreFrom(target, answers);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(catalogueRows(catalogue()), rows);
}

TEST_F(BackupTest, ACancelledDiskRequestRefusesTheBackup)
{
    SetRemovableCheck([](const QString &) { return true; });
    const QString target = temp.file("d/Filme.tx2bk");
    QDir().mkpath(temp.file("d"));
    DialogAnswers answers;
    // OK for the first disk, Cancel for the second, then OK for one dialog after the cancellation.
    answers.Answer(mrOk).Answer(mrCancel).Answer(mrOk);
    auto d = dialog();
    d->VolumeSize = 6000;
    EXPECT_FALSE(d->WriteBackup(target, target, colDefault, 0, false));
    EXPECT_TRUE(d->Refused);
    EXPECT_FALSE(QFile::exists(TempFolder + "~bkup.~tx"));
    // A backup that did not come about must not be listed in ProgramIni.
    EXPECT_FALSE(ProgramIni->ValueExists("Backups-Filme", target));
}

TEST_F(BackupTest, ATableFileWhoseNameCannotBeStoredRefusesTheBackup)
{
    // An empty file is enough, since the name alone causes the refusal.
    QFile odd(folder + QString::fromUtf8("DB/日本.DB"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();
    const QString target = temp.file("Filme.tx2bk");
    try {
        backupTo(target);
        // Reached only if the backup returns normally; this case has to raise an exception, not
        // just return false.
        FAIL();
    } catch (const EYCNameNotStorable &e) {
        // The message names the file, so the user knows which one to rename.
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("DB/日本.DB"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(temp.file("Filme.~tx")));
    // The tables have to be open again even when the backup is left through an exception.
    QList<TMyTable *> active;
    GetActiveTables(active);
    EXPECT_FALSE(active.isEmpty());
}

TEST_F(BackupTest, ADatabaseWhoseFolderIsLostComesBackWhereItWas)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    const QByteArray rows = catalogueRows(catalogue());
    CloseDatabaseFiles();
    // Removes the settings and the catalogue together, so everything has to come from the archive.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // As the main window leaves it when the start database is not found.
    SetCurrentDatabase(QString(), "Filme");
    DialogAnswers answers;
    answers.Answer(mrYes).Answer(mrOk);
    restoreFrom(target, answers);
    EXPECT_TRUE(accepted);
    // Only the name was known before; the folder comes from the manifest's BasisPfad.
    EXPECT_EQ(CurrentDBFolder, folder);
    EXPECT_EQ(catalogueRows(catalogue()), rows);
    EXPECT_TRUE(QFile::exists(settingsFile()));
    EXPECT_FALSE(DatabaseOpenFailed());
    // With no database folder to stage in, the program's temporary folder is where leftovers are
    // looked for.
    EXPECT_TRUE(QDir(TempFolder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
}

// With no database open, the folder the backup names is known only once
// its manifest was read: a read-only one there is refused then, before
// anything is staged in it, and stays as it was.
TEST_F(BackupTest, ARestoreWithNoDatabaseOpenIntoAReadOnlyFolderIsRefused)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    CloseDatabaseFiles();
    SetCurrentDatabase(QString(), "Filme");
    // Locked after the database was closed, so only the restore could try to write there.
    testsupport::ReadOnlyFolder readOnly(folder);
    const QString before = testsupport::folderState(folder);
    DialogAnswers answers;
    // Here the restore question comes first and the refusal second, unlike with an open database,
    // whose folder is known beforehand.
    answers.Answer(mrYes).Answer(mrOk);
    restoreFrom(target, answers);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(answers.Last().name, "MsgRestoreFehler");
    EXPECT_EQ(answers.Last().text,
        "Die Wiederherstellung ist fehlgeschlagen:\nDie Datenbank \"Filme\" im Verzeichnis \"" + folder
            + "\" ist schreibgeschützt und kann daher nicht wiederhergestellt werden.\n\nDie vorhandenen "
              "Daten wurden nicht verändert.");
    EXPECT_EQ(testsupport::folderState(folder), before);
    // Entries may have been staged in the temporary folder to read the manifest, and nothing of
    // that may remain.
    EXPECT_TRUE(QDir(TempFolder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(BackupTest, TheFirstDiskIsAskedForOnceMoreToRewriteTheDirectory)
{
    // Disks swapped in one drive: once disk 2 is in, disk 1's file is gone
    // until the user puts it back for the directory.
    SetRemovableCheck([](const QString &) { return true; });
    const QString drive = temp.file("laufwerk");
    const QString shelf = temp.file("regal");
    QDir().mkpath(drive);
    QDir().mkpath(shelf);
    const QString target = drive + "/Filme.tx2bk";
    DialogAnswers answers;
    // Plays the user's part by moving the first volume while the request is open, before the
    // backup goes on.
    answers.SetAnswerer([&](const AskedDialog &a) {
        if (a.text.contains("#2"))
            QFile::rename(target, shelf + "/Filme.tx2bk");
        // This request names disk #1, so the condition above does not apply to it.
        if (a.text.contains("NOCH EINMAL"))
            QFile::rename(shelf + "/Filme.tx2bk", target);
        return DialogAnswer::Result(mrOk);
    });
    auto d = dialog();
    d->VolumeSize = 6000;
    ASSERT_TRUE(d->WriteBackup(target, target, colDefault, 0, false));
    // Disk 1, disk 2 and disk 1 again are the least that can be asked.
    ASSERT_GE(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Last().text,
        "Bitte legen Sie NOCH EINMAL die Diskette #1\nin das Laufwerk " + drive + " ein!");
    TYsflCompress check;
    check.FileSuffix = "tx2bk";
    check.SetCompressedFile(target);
    // The directory on the first disk must list all four entries, although the data goes on to
    // other volumes.
    ASSERT_EQ(check.FileCount(), 4);
    check.ExtractDirectory = temp.file("zurueck");
    // Takes out the whole archive, across the volumes left in the drive.
    check.Extract(0, -1);
    // The catalogue lands directly in the target folder, without its DB part. An equal hash shows
    // that the pieces from the volumes were joined without loss.
    EXPECT_EQ(fileHash(temp.file("zurueck/Katalog.DB")), fileHash(catalogue()));
}
