// Restores of archives made here to be hostile or damaged, through the real
// restore page: each is refused with a German message before anything
// live moves, and the live database stays byte for byte as it was.
#include "ArchiveBuilder.h"
#include "ArchiveErrors.h"
#include "BackupCore.h"
#include "BackupFixture.h"
#include "CatalogueCheck.h"
#include "EngineError.h"
#include "ImageButtonKinds.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::readBytes;

using archivebuilder::Entry;

// Held as qint64, so products such as 32 * MB are worked out in 64 bits. 16 * MB is 16777216, the
// figure the refusal messages quote.
constexpr qint64 MB = 1 << 20;

// Linux gives ru_maxrss in kilobytes and as a high-water mark: it doesn't fall when memory is
// freed. The difference between two calls therefore shows how far a step went beyond the earlier
// peak, even if the memory is long released.
qint64 peakMemoryKB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A process id that is certainly gone: a child that has ended.
pid_t deadProcess()
{
    const pid_t child = fork();
    // _exit ends the child without running exit handlers or flushing stdio buffers it inherited,
    // which would otherwise repeat the test process's own output.
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child stays a zombie and its id still counts as existing.
    // The wait is what makes the id a dead one.
    waitpid(child, nullptr, 0);
    return child;
}

// Adds two steps to the backup fixture: craft() builds an archive entry by entry, and
// expectRefused() restores it and compares the live files before and after. A test normally swaps
// one entry for a bad one and leaves the rest valid, so the refusal can be traced to that entry.
class HostileRestore : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        // craft() copies both settings files from disk and expectRefused() hashes them there, so
        // what is held in memory has to be written out first.
        DatabaseIni->UpdateFile();
        ProgramIni->UpdateFile();
    }

    // A backup of this database as the writer would make it, but with the
    // entries given (null ones replaced by this database's own files).
    QString craft(const QList<Entry> &tables, Entry programSettings = {}, Entry databaseSettings = {},
        Entry manifest = {})
    {
        TBackupManifest m;
        m.Program = BackupProgramKind;
        m.Major = BackupMajor;
        m.Minor = BackupMinor;
        m.BasisPfad = folder;
        m.DBName = "Filme";
        // Positions count from 0 in the order written below: manifest 0, program settings 1,
        // database settings 2, first table 3. One table gives 3 to 3, two give 3 to 4. Another
        // entry put before the tables would shift both numbers.
        m.DBStart = 3;
        m.DBEnde = 3 + int(tables.size()) - 1;
        // An empty name marks an entry as not given. That lets a test pass {} for the entries it
        // doesn't care about and still replace a later one.
        if (manifest.name.isEmpty())
            manifest = archivebuilder::entry("TVX2-Backup.txt", ManifestText(m));
        if (programSettings.name.isEmpty())
            programSettings = archivebuilder::entry("TVX2_Main.inf", readBytes(ProgramIni->FileName()));
        if (databaseSettings.name.isEmpty())
            databaseSettings = archivebuilder::entry("Filme.tx2db", readBytes(settingsFile()));
        // The counter gives each archive of a test its own name, beginning with Probe1.tx2bk, so a
        // loop of cases doesn't write over an earlier archive.
        const QString path = temp.file(QStringLiteral("Probe%1.tx2bk").arg(++crafted));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The order has to agree with DBStart and DBEnde in the manifest. The file is closed when
        // f goes out of scope, so the archive is complete on disk once the path is returned.
        f.write(
            archivebuilder::chained(QList<Entry> { manifest, programSettings, databaseSettings } + tables));
        return path;
    }
    Entry catalogueEntry(const QByteArray &bytes) { return archivebuilder::entry("DB/Katalog.DB", bytes); }

    // Restores the archive and expects the restore's failure message with
    // the text, and every live file as it was.
    void expectRefused(const QString &archive, const QString &textPart, DialogAnswers &answers)
    {
        // The hashes are taken before the restore starts. Taken later, they would match even if
        // the restore had changed a file.
        const QByteArray db = fileHash(catalogue());
        const QByteArray settings = fileHash(settingsFile());
        const QByteArray program = fileHash(ProgramIni->FileName());
        restoreFrom(archive, answers);
        // Last() needs at least one recorded dialog. A failed ASSERT leaves just this helper, and
        // the calling test goes on with its next case.
        ASSERT_FALSE(answers.Asked().isEmpty());
        EXPECT_EQ(answers.Last().name, "MsgRestoreFehler");
        EXPECT_TRUE(answers.Last().text.startsWith("Die Wiederherstellung ist fehlgeschlagen:\n"))
            << answers.Last().text.toStdString();
        // The reason may be given in part, since the opening and closing sentences are checked
        // separately around it.
        EXPECT_TRUE(answers.Last().text.contains(textPart)) << answers.Last().text.toStdString();
        EXPECT_TRUE(answers.Last().text.endsWith("\n\nDie vorhandenen Daten wurden nicht verändert."))
            << answers.Last().text.toStdString();
        EXPECT_TRUE(refused);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(fileHash(catalogue()), db);
        EXPECT_EQ(fileHash(settingsFile()), settings);
        EXPECT_EQ(fileHash(ProgramIni->FileName()), program);
        EXPECT_NO_THROW(engine::VerifyCatalogue(catalogue()));
        EXPECT_FALSE(DatabaseOpenFailed());
        // Staging folders have names that begin with a dot, so without QDir::Hidden the list would
        // be empty even if one had been left behind.
        EXPECT_TRUE(QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
    }
    void expectRefused(const QString &archive, const QString &textPart)
    {
        DialogAnswers answers;
        // Yes to the question before the restore, then OK to the failure message. Tests that meet
        // other dialogs hand in their own answers through the other overload.
        answers.Answer(mrYes).Answer(mrOk);
        expectRefused(archive, textPart, answers);
    }

    int crafted = 0;
};

} // namespace

TEST_F(HostileRestore, EveryKindOfDamagedCatalogueIsRefusedBeforeAnythingMoves)
{
    // The catalogue is read and copied while it is closed, and opened again before the first
    // restore, so that each refusal happens with a live database in use.
    CloseDatabaseFiles();
    const QByteArray real = readBytes(catalogue());
    // A catalogue of the right id with an empty schema, and one that lacks
    // a table the program opens.
    const QString empty = temp.file("leer/Katalog.DB");
    QDir().mkpath(temp.file("leer"));
    sqlExec(empty,
        "PRAGMA application_id=1414944818; PRAGMA user_version=1; CREATE TABLE tvx_tables (name TEXT "
        "PRIMARY KEY COLLATE NOCASE, definition TEXT NOT NULL, salt BLOB, hash BLOB)");
    const QString lacking = temp.file("ohne/Katalog.DB");
    QDir().mkpath(temp.file("ohne"));
    QFile::copy(catalogue(), lacking);
    // The table and its row in tvx_tables go together. With one of them left, the copy would also
    // contradict itself, and the missing table would no longer be the single thing wrong.
    sqlExec(lacking, "DROP TABLE \"TVX2-Szenen\"; DELETE FROM tvx_tables WHERE name = 'TVX2-Szenen'");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *reason;
    };
    QList<Case> cases;
    for (const testsupport::DamagedCopy &copy : testsupport::damagedCopies(real))
        cases.append({ copy.what, copy.bytes, "" });
    cases.append({ "empty schema", readBytes(empty), "die Tabelle \"TVX2-Artikel\" fehlt." });
    cases.append({ "a table missing", readBytes(lacking), "die Tabelle \"TVX2-Szenen\" fehlt." });
    openDatabase();
    // Checked while it is extracted, and from its file when it is too
    // large to hold in memory meanwhile.
    const qint64 streamedLimit = TRestoreStage::StreamedCheckLimit;
    // No file is smaller than -1 bytes, so the second pass sends even these small catalogues down
    // the path for large ones. Both paths have to give the same message for the same bytes.
    for (const qint64 limit : { streamedLimit, qint64(-1) }) {
        TRestoreStage::StreamedCheckLimit = limit;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (limit < 0 ? " (from the file)" : " (streamed)"));
            expectRefused(craft({ catalogueEntry(c.bytes) }),
                QString::fromUtf8("Die Sicherungs-Datei enthält keinen gültigen Katalog (\"Katalog.DB\"): ")
                    + QString::fromUtf8(c.reason));
        }
    }
    // The limit is a static member and outlives this test, so later tests would run with -1 if it
    // were not put back. Failed expectations in the loop don't leave the test, so this line is
    // still reached.
    TRestoreStage::StreamedCheckLimit = streamedLimit;
    // The real catalogue in the same kind of archive is restored.
    DialogAnswers answers;
    // The counter-check: an archive built the same way with sound bytes is accepted, so the
    // refusals above come from the catalogue and not from how craft() builds. It comes last
    // because it does replace the live database.
    answers.Answer(mrYes).Answer(mrOk);
    restoreFrom(craft({ catalogueEntry(real) }), answers);
    EXPECT_TRUE(accepted) << answers.Last().text.toStdString();
}

TEST_F(HostileRestore, AnArchiveWithTheCatalogueTwiceIsRefused)
{
    CloseDatabaseFiles();
    const QByteArray real = readBytes(catalogue());
    openDatabase();
    // The first of the two is the real catalogue and would be accepted alone. The expected text
    // names the repeated entry, not the content of the second one.
    expectRefused(craft({ catalogueEntry(real), catalogueEntry("SQLite format 3") }),
        "der Eintrag \"DB/Katalog.DB\" kommt zweimal vor.");
}

TEST_F(HostileRestore, BombsOfEveryEntryKindAreRefusedWithinTheirBound)
{
    using archivebuilder::zeroStream;
    CloseDatabaseFiles();
    const QByteArray real = readBytes(catalogue());
    openDatabase();
    // Measured after the real catalogue has been read, so that its bytes don't count as growth.
    const qint64 memoryBefore = peakMemoryKB();
    // The manifest and both settings files have limits of their kind; the
    // catalogue may be as large as the free space, but never larger than
    // its header says.
    expectRefused(
        craft({ catalogueEntry(real) }, {}, {}, { "TVX2-Backup.txt", zeroStream(16 * MB), 16 * MB }),
        "Der Eintrag \"TVX2-Backup.txt\" der Sicherungs-Datei ist beschädigt: er soll 16777216 Bytes groß "
        "sein, höchstens 1048576 sind möglich.");
    // The declared size alone is enough to refuse here: 32 * MB is 33554432, above the 4194304
    // allowed for settings. The manifest's bound is lower, 1048576.
    expectRefused(craft({ catalogueEntry(real) }, { "TVX2_Main.inf", zeroStream(32 * MB), 32 * MB }),
        "Der Eintrag \"TVX2_Main.inf\" der Sicherungs-Datei ist beschädigt: er soll 33554432 Bytes groß "
        "sein, höchstens 4194304 sind möglich.");
    expectRefused(craft({ catalogueEntry(real) }, {}, { "Filme.tx2db", zeroStream(32 * MB), 32 * MB }),
        "Der Eintrag \"Filme.tx2db\" der Sicherungs-Datei ist beschädigt: er soll 33554432 Bytes groß "
        "sein, höchstens 4194304 sind möglich.");
    // The real catalogue, whose first page fits its entry, then zeros.
    expectRefused(
        craft({ { "DB/Katalog.DB", archivebuilder::paddedZeroStream(real, 32 * MB), real.size() } }),
        QStringLiteral("Der Eintrag \"DB/Katalog.DB\" der Sicherungs-Datei ist beschädigt: er ergibt mehr "
                       "als die angegebenen %1 Bytes.")
            .arg(real.size()));
    // None of them was ever held in memory.
    EXPECT_LT(peakMemoryKB() - memoryBefore, 128 * 1024);
}

namespace {

// What this process has handed to the system to write so far.
qint64 bytesWrittenSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // Six characters are the length of "wchar:". A line "wchar: 4096" leaves " 4096", which is
        // trimmed and read as 4096.
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

TEST_F(HostileRestore, ACatalogueThatCannotBeWhatItsEntryDeclaresIsRefusedAtItsFirstPage)
{
    CloseDatabaseFiles();
    const QByteArray real = readBytes(catalogue());
    openDatabase();
    // If the figure could not be read, both later readings would be -1, their difference 0, and
    // the bound on written bytes would hold without proving anything.
    ASSERT_GE(bytesWrittenSoFar(), 0);
    // SQLite keeps its page size in bytes 16 and 17 of the header, high byte first: 0x10 and 0x00
    // give 4096. The casts keep a byte above 127 from turning negative.
    const int page = (quint8(real[16]) << 8) | quint8(real[17]);
    // 2 GB as the format allows them, where the disk has the room (the
    // extraction asks for the room first), else as much as it has.
    const qint64 room = QStorageInfo(folder).bytesAvailable() / 2;
    // Dividing and multiplying by the page size rounds down to whole pages. With 4096, 2147483647
    // becomes 524287 pages or 2147479552 bytes, so the size is not refused for being a broken
    // multiple.
    const qint64 huge = qMin<qint64>(2147483647, room) / page * page;
    // The size must be far above the 16 KB allowed below, or a full extraction could not be told
    // from an early stop.
    ASSERT_GT(huge, 64 * MB);
    const QString prefix("Die Sicherungs-Datei enthält keinen gültigen Katalog (\"Katalog.DB\"): ");
    // The two cases fail on different grounds: zeros have no SQLite header at all, while the real
    // first page has a valid one whose page count fits the real file and not the huge size
    // declared.
    const struct
    {
        const char *what;
        QByteArray firstPage;
        QString reason;
    } cases[] = {
        { "zeros", QByteArray(), "die Datei ist keine SQLite-Datenbank." },
        { "the real first page, then zeros", real.left(page),
            QStringLiteral("sie soll %1 Bytes groß sein, ihr Kopf nennt aber %2 Seiten zu %3 Bytes.")
                .arg(huge)
                .arg(real.size() / page)
                .arg(page) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive
            = craft({ { "DB/Katalog.DB", archivebuilder::paddedZeroStream(c.firstPage, huge), huge } });
        // The archive must be tiny beside what it declares: for 2147479552 bytes it has to stay
        // under 8388592, about 8 MB.
        EXPECT_LT(QFileInfo(archive).size(), huge / 256);
        // Read after craft(), because writing the archive itself counts towards the same figure.
        const qint64 before = bytesWrittenSoFar();
        expectRefused(archive, prefix + c.reason);
        // The manifest, the entry's first block and nothing more.
        EXPECT_LE(bytesWrittenSoFar() - before, 16 * 1024);
    }
}

TEST_F(HostileRestore, AChosenFileThatIsMissingOrAFolderIsRefusedWithItsReason)
{
    const QString backup = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(backup));
    const QString gone = temp.file("Alt.tx2bk");
    const QString folderNamed = temp.file("Ordner.tx2bk");
    QDir().mkpath(folderNamed);
    const struct
    {
        const char *what;
        QString path;
        QString reason;
    } cases[] = {
        { "missing", gone, QStringLiteral("Die Sicherungs-Datei \"%1\" gibt es nicht.").arg(gone) },
        { "a folder", folderNamed,
            QStringLiteral("\"%1\" ist ein Verzeichnis und keine Sicherungs-Datei.").arg(folderNamed) },
    };
    // The whole text is compared here, not parts of it as in expectRefused(), so the reason must
    // stand alone between the two fixed sentences.
    const QString expected(
        "Die Wiederherstellung ist fehlgeschlagen:\n%1\n\nDie vorhandenen Daten wurden nicht "
        "verändert.");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray db = fileHash(catalogue());
        auto d = dialog();
        d->Prepare(2);
        d->show();
        // Remembered so that the check after the click can show that a refused file adds no row to
        // the list.
        const int rows = d->LVDateien->topLevelItemCount();
        // Stands in for the file dialog and returns the case's path at once. The case is captured
        // by reference, which holds because it outlives the click.
        SetBackupFileQuestion([&c](QWidget *, const TBackupFileQuestion &) { return c.path; });
        DialogAnswers answers;
        answers.Answer(mrOk);
        QTest::mouseClick(d->BtnQuelle, Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgRestoreFehler");
        EXPECT_EQ(answers.Last().text, expected.arg(c.reason));
        EXPECT_EQ(d->LVDateien->topLevelItemCount(), rows);
        // Nothing is pending: closing asks nothing.
        QTest::mouseClick(d->BtnClose_W, Qt::LeftButton);
        EXPECT_EQ(answers.Asked().size(), 1);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(fileHash(catalogue()), db);
    }
    // A known backup whose file has gone since the list was read, or was
    // replaced by a folder: the same, without the question before a restore.
    ProgramIni->WriteString("Backups-Filme", backup, KnownBackupValue(0, now));
    for (const bool asFolder : { false, true }) {
        SCOPED_TRACE(asFolder ? "a folder now" : "gone now");
        QDir(backup).removeRecursively();
        // In the first pass the backup made at the start is still there. That pass deletes it, so
        // the second has to make it again before the dialog can list it.
        if (!QFileInfo(backup).isFile()) {
            ASSERT_TRUE(backupTo(backup));
        }
        auto d = dialog();
        d->Prepare(2);
        d->show();
        ASSERT_EQ(d->LVDateien->topLevelItemCount(), 1);
        d->LVDateien->setCurrentItem(d->LVDateien->topLevelItem(0));
        // Removed only after the list is filled and the row selected, so the loss can come to
        // light no earlier than the click on start.
        ASSERT_TRUE(QFile::remove(backup));
        if (asFolder) {
            ASSERT_TRUE(QDir().mkpath(backup));
        }
        DialogAnswers answers;
        // A single answer is prepared, and the count below must be 1: a question asked before the
        // file was checked would make it 2.
        answers.Answer(mrOk);
        QTest::mouseClick(d->BtnRestoreStart, Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgRestoreFehler");
        EXPECT_EQ(answers.Last().text,
            expected.arg(asFolder
                    ? QStringLiteral("\"%1\" ist ein Verzeichnis und keine Sicherungs-Datei.").arg(backup)
                    : QStringLiteral("Die Sicherungs-Datei \"%1\" gibt es nicht.").arg(backup)));
        EXPECT_TRUE(d->Refused);
    }
}

TEST_F(HostileRestore, AMissingVolumeAnsweredOkRepeatedlyEndsInAGermanMessage)
{
    // Makes every path count as a removable medium, so that a plain folder can play the part of
    // the floppy disk.
    SetRemovableCheck([](const QString &) { return true; });
    const QString disk = temp.file("diskette");
    QDir().mkpath(disk);
    const QString target = disk + "/Filme.tx2bk";
    {
        // The block ends the writing dialog and its answers before the restore brings its own.
        DialogAnswers answers;
        answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrOk); });
        auto d = dialog();
        // Small enough that the backup needs more than one volume. The second is Filme.2, which is
        // removed below while the first stays.
        d->VolumeSize = 6000;
        ASSERT_TRUE(d->WriteBackup(target, target, colDefault, 0, false));
    }
    ASSERT_TRUE(QFile::remove(disk + "/Filme.2"));
    DialogAnswers answers;
    // Answers by dialog name instead of from a fixed list, because the request for the volume
    // comes several times. OK each time claims that the disk is in, though it never is.
    answers.SetAnswerer(
        [](const AskedDialog &a) { return DialogAnswer::Result(a.name == "DlgRestore" ? mrYes : mrOk); });
    expectRefused(target, "Der Datenträger #2 der Sicherung wurde nicht gefunden.", answers);
    int asked = 0;
    // Counts just the requests for volume 2, as other dialogs are recorded too. The fixed number
    // shows that the restore gives up by itself instead of asking for as long as OK is pressed.
    for (const AskedDialog &a : answers.Asked())
        asked += a.name == "DlgNeueDiskette" && a.text.contains("#2") ? 1 : 0;
    EXPECT_EQ(asked, 4);
}

TEST_F(HostileRestore, CleaningUpStagingFoldersNeverFollowsALink)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    const QString outside = temp.file("fremd");
    QDir().mkpath(outside);
    QFile sentinel(outside + "/wichtig.txt");
    ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
    sentinel.write("bleibt");
    sentinel.close();
    // One dead id serves all three names below. They differ only in what they are: a link, a real
    // folder that holds a link, and a folder with another owner.
    const QString dead = QString::number(deadProcess());
    // A link named like a staging folder of a gone process, and a real one
    // that holds a link out.
    const QString link = folder + ".tvx2-restore-" + dead + "-abcDEF";
    ASSERT_TRUE(QFile::link(outside, link));
    const QString stale = folder + ".tvx2-restore-" + dead + "-XyZ123";
    QDir().mkpath(stale + "/DB");
    QFile::copy(catalogue(), stale + "/DB/Katalog.DB");
    ASSERT_TRUE(QFile::link(outside, stale + "/Bilder"));
    // A folder of another user is none of this program's either.
    const QString foreign = folder + ".tvx2-restore-" + dead + "-Other1";
    QDir().mkpath(foreign);
    // Giving a folder to another user needs root. Without it the folder still belongs to this
    // user, so what becomes of it is not checked at the end.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), 12345, 12345), 0);
    }

    DialogAnswers answers;
    // This restore is meant to succeed. The leftovers are dealt with in its course, with no
    // separate call to clean up.
    answers.Answer(mrYes).Answer(mrOk);
    restoreFrom(target, answers);
    EXPECT_TRUE(accepted);
    // Both links lead to this file's folder, so it would be gone if the removal had gone through
    // either of them.
    EXPECT_EQ(readBytes(outside + "/wichtig.txt"), "bleibt");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The stale folder goes as a whole, including the link inside it, while the folder that link
    // pointed to keeps its file.
    EXPECT_FALSE(QFileInfo::exists(stale));
    if (root) {
        EXPECT_TRUE(QFileInfo(foreign).isDir());
    }
}

TEST(RestoreFailureText, NoEnglishTextReachesTheUser)
{
    // Exception pointers let errors of unrelated types stand in one table without being thrown.
    // Cases with two values leave the folder empty. EYCNotEnoughSpace appears both ways: without a
    // folder the text says just that the disk is full, with one it names where the data was to go.
    const struct
    {
        std::exception_ptr error;
        const char *text;
        const char *databaseFolder = ""; // where the data was to go
    } cases[] = {
        { std::make_exception_ptr(EYCVolumeMissing(3)),
            "Der Datenträger #3 der Sicherung wurde nicht gefunden." },
        { std::make_exception_ptr(EYCWrongDecompressedSize("DB/Katalog.DB")),
            "Der Eintrag \"DB/Katalog.DB\" der Sicherungs-Datei ist beschädigt: er hat nicht die angegebene "
            "Größe." },
        { std::make_exception_ptr(EYCFHCannotReadHeaders()),
            "Das Inhaltsverzeichnis der Sicherungs-Datei kann nicht gelesen werden: die Datei ist vermutlich "
            "beschädigt." },
        { std::make_exception_ptr(EYCCouldNotOpenCompressedFile("/x/a.tx2bk")),
            "Die Sicherungs-Datei \"/x/a.tx2bk\" kann nicht geöffnet werden." },
        { std::make_exception_ptr(EYCNotEnoughSpace()), "Der Datenträger ist voll." },
        { std::make_exception_ptr(EYCNotEnoughSpace()),
            "In das Verzeichnis \"/daten/Filme/\" kann nicht wiederhergestellt werden: der Datenträger ist "
            "voll.",
            "/daten/Filme/" },
        { std::make_exception_ptr(EYCDiskFull()),
            "In das Verzeichnis \"/daten/Filme/\" kann nicht wiederhergestellt werden: der Datenträger ist "
            "voll.",
            "/daten/Filme/" },
        { std::make_exception_ptr(EYCNewDiskEventNotAssigned()),
            "Die Sicherungs-Datei kann nicht gelesen werden." },
        { std::make_exception_ptr(EYCDamagedArchive("Der Eintrag ist beschädigt.")),
            "Der Eintrag ist beschädigt." },
        { std::make_exception_ptr(std::bad_alloc()),
            "Für die Wiederherstellung reicht der Arbeitsspeicher nicht." },
        { std::make_exception_ptr(std::runtime_error("Cannot set the date of the file just extracted.")),
            "Bei der Wiederherstellung trat ein unerwarteter Fehler auf." },
    };
    // As std::string the texts are compared by content with the UTF-8 literals, and a failure
    // prints them readably. The runtime_error case shows that an unknown error's own English words
    // are dropped for a general German sentence, while the text of EYCDamagedArchive is passed on
    // as it is.
    for (const auto &c : cases)
        EXPECT_EQ(RestoreFailureText(c.error, QString::fromUtf8(c.databaseFolder)).toStdString(), c.text);
}
