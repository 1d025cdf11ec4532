#include "FileRoutines.h"

#include "ProgramIdentity.h"
#include "ProgressIndicator.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the steps the bulk routines take, and which files exist at each.
class CountingProgress final : public ProgressIndicator
{
public:
    void Start(int, bool, bool) override { }
    void Step() override
    {
        ++steps;
        if (onStep)
            onStep(steps);
    }
    void SetPosition(int) override { }
    void Finish() override { }
    int steps = 0;
    std::function<void(int step)> onStep; // runs before the file of that step is handled
};

class FileRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetProgressLine(&progress);
        ASSERT_TRUE(QDir().mkpath(source()));
        ASSERT_TRUE(QDir().mkpath(target()));
    }
    void TearDown() override
    {
        SetProgressLine(nullptr);
        // Files made read-only for a test must not keep the folder from going.
        QFile::setPermissions(source(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(target(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString source() const { return folder.file("DB"); }
    QString target() const { return folder.file("Ziel"); }
    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList names(const QString &dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    void makeTables()
    {
        write(source() + "/TVX2-Medien.DB", "medien");
        write(source() + "/TVX2-Medien.PX", "index");
        write(source() + "/tvx2-aufnahmen.db", "aufnahmen");
        write(source() + "/Katalog.DB.bak", "alt");
        write(source() + "/.versteckt.db", "versteckt");
        ASSERT_TRUE(QDir().mkpath(source() + "/Ordner.db"));
    }

    testsupport::TempFolder folder;
    CountingProgress progress;
};

TEST_F(FileRoutinesTest, CountingFindsFilesByMaskButNoFolders)
{
    makeTables();
    struct Case
    {
        const char *mask;
        int count;
    } cases[] = { { "*.db", 3 }, { "*.px", 1 }, { "*.*", 5 }, { "*.mb", 0 }, { "TVX2-*", 3 } };
    for (const Case &c : cases) {
        int count = 10;
        CountFiles(source(), c.mask, count);
        EXPECT_EQ(count, 10 + c.count) << c.mask;
    }
    int count = 0;
    CountFiles(source() + "/", "*.db", count); // with the trailing slash as well
    EXPECT_EQ(count, 3);
    CountFiles(folder.file("fehlt"), "*.*", count);
    EXPECT_EQ(count, 3);
}

// A copy keeps the time and the mode bits of its source exactly: Qt's
// permissions carry the asking user's rights too, which for root would
// give a read-only file write bits.
TEST_F(FileRoutinesTest, CopyOverwritesAndStepsOncePerFile)
{
    makeTables();
    write(target() + "/TVX2-Medien.DB", "altes Ziel");
    const auto mode = [](const QString &path) {
        struct stat status = {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    };
    ASSERT_EQ(::chmod(QFile::encodeName(source() + "/TVX2-Medien.DB").constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source() + "/tvx2-aufnahmen.db").constData(), 0640), 0);
    QStringList failed;
    EXPECT_TRUE(CopyFiles(source(), target() + "/", "*.db", &failed));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(names(target()), (QStringList { ".versteckt.db", "TVX2-Medien.DB", "tvx2-aufnahmen.db" }));
    EXPECT_EQ(read(target() + "/TVX2-Medien.DB"), "medien");
    EXPECT_EQ(read(source() + "/TVX2-Medien.DB"), "medien");
    EXPECT_EQ(QFileInfo(target() + "/TVX2-Medien.DB").lastModified(),
        QFileInfo(source() + "/TVX2-Medien.DB").lastModified());
    EXPECT_EQ(mode(target() + "/TVX2-Medien.DB"), 0444u);
    EXPECT_EQ(mode(target() + "/tvx2-aufnahmen.db"), 0640u);
}

TEST_F(FileRoutinesTest, MoveNeverReplacesAnExistingFile)
{
    makeTables();
    write(target() + "/TVX2-Medien.DB", "altes Ziel");
    QStringList failed;
    EXPECT_FALSE(MoveFiles(source(), target(), "*.db", &failed));
    EXPECT_EQ(failed, QStringList { "TVX2-Medien.DB" });
    EXPECT_EQ(progress.steps, 3);
    // The one that failed is where it was, and so is the file in its way.
    EXPECT_EQ(read(source() + "/TVX2-Medien.DB"), "medien");
    EXPECT_EQ(read(target() + "/TVX2-Medien.DB"), "altes Ziel");
    // The others moved.
    EXPECT_EQ(read(target() + "/tvx2-aufnahmen.db"), "aufnahmen");
    EXPECT_FALSE(QFile::exists(source() + "/tvx2-aufnahmen.db"));
    EXPECT_TRUE(MoveFiles(source(), target(), "*.px"));
    EXPECT_EQ(read(target() + "/TVX2-Medien.PX"), "index");
}

TEST_F(FileRoutinesTest, MoveOntoAnotherFileSystemCopiesAndRemoves)
{
    // /dev/shm is a file system of its own on most machines.
    QTemporaryDir other(QStringLiteral("/dev/shm/tvx-move-XXXXXX"));
    if (!other.isValid() || QStorageInfo(other.path()).device() == QStorageInfo(source()).device())
        GTEST_SKIP() << "no second file system to move to";
    makeTables();
    write(other.filePath("TVX2-Medien.PX"), "im Weg");
    QStringList failed;
    EXPECT_FALSE(MoveFiles(source(), other.path(), "TVX2-Medien.*", &failed));
    EXPECT_EQ(failed, QStringList { "TVX2-Medien.PX" });
    EXPECT_EQ(read(other.filePath("TVX2-Medien.DB")), "medien");
    EXPECT_FALSE(QFile::exists(source() + "/TVX2-Medien.DB"));
    EXPECT_EQ(read(other.filePath("TVX2-Medien.PX")), "im Weg");
    EXPECT_EQ(read(source() + "/TVX2-Medien.PX"), "index");
}

TEST_F(FileRoutinesTest, EveryBulkRoutineReportsTheFilesItFailedOn)
{
    makeTables();
    // The target cannot take the copy or the move of TVX2-Medien.DB: a
    // folder stands in its place. Deleting fails in a folder that may not change.
    ASSERT_TRUE(QDir().mkpath(target() + "/TVX2-Medien.DB"));
    struct Case
    {
        const char *what;
        std::function<bool(QStringList *)> run;
        QStringList failed;
    } cases[] = {
        { "copy", [&](QStringList *f) { return CopyFiles(source(), target(), "*.db", f); },
            { "TVX2-Medien.DB" } },
        { "copy into a missing folder",
            [&](QStringList *f) { return CopyFiles(source(), folder.file("fehlt"), "*.px", f); },
            { "TVX2-Medien.PX" } },
        { "move", [&](QStringList *f) { return MoveFiles(source(), target(), "TVX2-Medien.*", f); },
            { "TVX2-Medien.DB" } },
    };
    for (const Case &c : cases) {
        QStringList failed;
        EXPECT_FALSE(c.run(&failed)) << c.what;
        EXPECT_EQ(failed, c.failed) << c.what;
        EXPECT_FALSE(c.run(nullptr)) << c.what; // the result alone, without the names
    }
    EXPECT_TRUE(QFile::exists(source() + "/TVX2-Medien.DB"));
    EXPECT_FALSE(QFile::exists(source() + "/TVX2-Medien.PX")); // moved on the way

    // A file that turns into a folder just before it is deleted cannot be
    // deleted, whoever runs the test.
    progress.steps = 0;
    progress.onStep = [&](int step) {
        if (step == 2) {
            QFile::remove(source() + "/TVX2-Medien.DB");
            QDir().mkdir(source() + "/TVX2-Medien.DB");
        }
    };
    QStringList failed;
    EXPECT_FALSE(DeleteFiles(source(), "*.db", &failed));
    EXPECT_EQ(failed, QStringList { "TVX2-Medien.DB" });
    EXPECT_FALSE(QFile::exists(source() + "/.versteckt.db"));
    EXPECT_FALSE(QFile::exists(source() + "/tvx2-aufnahmen.db"));
}

TEST_F(FileRoutinesTest, DeleteRemovesMatchesOnly)
{
    makeTables();
    QStringList failed;
    EXPECT_TRUE(DeleteFiles(source(), "*.DB", &failed));
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(names(source()), (QStringList { "Katalog.DB.bak", "TVX2-Medien.PX" }));
    EXPECT_TRUE(QFileInfo(source() + "/Ordner.db").isDir());
    EXPECT_TRUE(DeleteFiles(source(), "*.mb")); // nothing to do is no failure
}

TEST_F(FileRoutinesTest, FolderTests)
{
    EXPECT_TRUE(FolderHasNoFiles(source()));
    ASSERT_TRUE(QDir().mkpath(source() + "/Unterordner"));
    EXPECT_TRUE(FolderHasNoFiles(source())); // sub-folders do not count
    write(source() + "/.versteckt", "");
    EXPECT_FALSE(FolderHasNoFiles(source() + "/"));
    // A dangling link is a file of the folder as well.
    ASSERT_EQ(::symlink("/nirgends", QFile::encodeName(target() + "/link").constData()), 0);
    EXPECT_FALSE(FolderHasNoFiles(target()));

    EXPECT_TRUE(IsFolder(source()));
    EXPECT_TRUE(IsFolder(source() + "/"));
    EXPECT_FALSE(IsFolder(source() + "/.versteckt"));
    EXPECT_FALSE(IsFolder(folder.file("fehlt")));
    EXPECT_FALSE(IsFolder(""));
}

// A folder this user may enter but not read (another user's mode 711, as
// root is judged as the user nobody; or one's own mode 311) may well hold
// what is asked for: it denies access rather than being missing. A folder
// that may be read does not.
TEST_F(FileRoutinesTest, AFolderThatMayBeEnteredButNotReadDeniesAccess)
{
    // Every folder above may be entered by the one who asks: a folder of
    // its own in the system's temporary folder.
    QByteArray pattern("/tmp/tvx-access-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const QString base = QFile::decodeName(pattern);
    const QString closed = base + "/Fremd";
    const QString open = base + "/Offen";
    ASSERT_TRUE(QDir().mkpath(closed + "/DB"));
    ASSERT_TRUE(QDir().mkpath(open + "/DB"));
    const bool root = ::geteuid() == 0;
    struct Restore
    {
        bool root;
        QString base, closed;
        ~Restore()
        {
            if (root) {
                EXPECT_EQ(::seteuid(0), 0);
            }
            ::chmod(QFile::encodeName(closed).constData(), 0700);
            QDir(base).removeRecursively();
        }
    } restore { root, base, closed };
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open + "/DB").constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), root ? 0711 : 0311), 0);
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    EXPECT_TRUE(QFileInfo::exists(closed + "/DB")) << "the folder can be entered";
    EXPECT_TRUE(FolderDeniesAccess(closed));
    EXPECT_TRUE(FolderDeniesAccess(base, { "Fremd" }));
    EXPECT_FALSE(FolderDeniesAccess(open));
    EXPECT_FALSE(FolderDeniesAccess(base, { "Offen", "Offen/DB" }));
}

TEST_F(FileRoutinesTest, FileSizes)
{
    const QString big = folder.file("gross.mpg");
    {
        // 5 GiB without writing them: a sparse file.
        const int fd = ::open(QFile::encodeName(big).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 5368709120LL), 0);
        ::close(fd);
    }
    EXPECT_EQ(FileSizeOf(big), 5368709120LL);
    write(folder.file("klein"), "12345");
    EXPECT_EQ(FileSizeOf(folder.file("klein")), 5);
    EXPECT_EQ(FileSizeOf(folder.file("fehlt")), 0);
    EXPECT_EQ(FileSizeOf(source()), 0); // a folder is no file
}

TEST(FileRoutines, PathPieces)
{
    struct Case
    {
        const char *path;
        const char *ending;
        const char *replaced;
        const char *baseName;
    } cases[] = {
        { "/DB/Filme.tx2db", ".bak", "/DB/Filme.bak", "Filme" },
        { "/DB/Filme", ".bak", "/DB/Filme.bak", "Filme" },
        { "/a.b/datei", ".x", "/a.b/datei.x", "datei" },
        { "archiv.tar.gz", ".zip", "archiv.tar.zip", "archiv.tar" },
        { "/home/.profil", ".alt", "/home/.alt", "" },
        { "", ".x", ".x", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReplaceFileExt(c.path, c.ending), c.replaced) << c.path;
        EXPECT_EQ(ExtractFileBaseName(c.path), c.baseName) << c.path;
    }
}

TEST(FileRoutines, LastFolders)
{
    struct Case
    {
        const char *path;
        int n;
        const char *folders;
    } cases[] = {
        { "/A/B/C/x.txt", 2, "B/C/" },
        { "/A/B/C/x.txt", 1, "C/" },
        { "/A/B/C/x.txt", 3, "A/B/C/" },
        { "/A/B/C/x.txt", 5, "A/B/C/" }, // stops at the root
        { "/A/B/C/x.txt", 0, "" },
        { "/x.txt", 3, "" },
        { "x.txt", 1, "" },
        { "a/b/x.txt", 3, "a/b/" },
        { "/A//B/x.txt", 2, "B/" }, // an empty folder name ends the walk
        { "/A/B/", 1, "B/" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LastFolders(c.path, c.n), c.folders) << c.path << " " << c.n;
}

TEST(FileRoutines, InvalidFileNameCharacters)
{
    struct Case
    {
        QString text;
        QChar first; // QChar() when the text is valid
        QString valid;
    } cases[] = {
        { "Film: Teil 1/2?", ':', "Film_ Teil 1_2_" },
        { "a\"b*c<d>e|f\\g", '"', "a_b_c_d_e_f_g" },
        { "Übersicht 2024", QChar(), "Übersicht 2024" },
        { QString("Tab\tund \x01"), QChar(), QString("Tab\tund \x01") }, // control characters are allowed
        { "", QChar(), "" },
    };
    for (const Case &c : cases) {
        QChar found = 'x';
        EXPECT_EQ(FindInvalidFileNameChar(c.text, found), !c.first.isNull()) << qPrintable(c.text);
        if (!c.first.isNull()) {
            EXPECT_EQ(found, c.first) << qPrintable(c.text);
        }
        EXPECT_EQ(MakeValidFileName(c.text), c.valid) << qPrintable(c.text);
    }
}

} // namespace

TEST(FileRoutines, VersionsAndVolumeLabels)
{
    int major = -1, minor = -1, release = -1, build = -1;
    EXPECT_EQ(GetFileVersion(QCoreApplication::applicationFilePath(), major, minor, release, build), 0);
    EXPECT_EQ(QString("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build), ProgramBuild);
    testsupport::TempFolder folder;
    const QString other = folder.file("andere");
    QFile(other).open(QIODevice::WriteOnly);
    EXPECT_EQ(GetFileVersion(other, major, minor, release, build), ENODATA);
    EXPECT_EQ(major + minor + release + build, 0);
    EXPECT_EQ(GetFileVersion(folder.file("fehlt"), major, minor, release, build), ENOENT);
}

// The file system the lookup is asked about, and its answer.
QString askedVolumePath;
VolumeLabelAnswer volumeAnswer;

VolumeLabelAnswer FakeVolumeLabel(const QString &existingPath)
{
    askedVolumePath = existingPath;
    return volumeAnswer;
}

TEST(FileRoutines, DriveVolumeLabelOfTheFileSystemHoldingThePath)
{
    testsupport::TempFolder folder;
    SetVolumeLabelLookup(FakeVolumeLabel);
    struct Case
    {
        const char *what;
        QString path;
        VolumeLabelAnswer answer;
        QString asked;
        QString label;
    };
    const QString root = QDir::cleanPath(folder.path());
    const Case cases[] = {
        { "an existing folder", folder.path(), { true, "FILME_2024" }, root, "FILME_2024" },
        { "a missing path: its nearest folder", folder.file("fehlt/gar/nicht"), { true, "FILME_2024" }, root,
            "FILME_2024" },
        { "a file system without a label", folder.path(), { true, "" }, root, "" },
        { "a drive that cannot be read", folder.path(), { false, "ALT" }, root, "" },
        { "no path", "", { true, "NIE" }, "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        askedVolumePath.clear();
        volumeAnswer = c.answer;
        EXPECT_EQ(DriveVolumeLabel(c.path), c.label);
        EXPECT_EQ(askedVolumePath, c.asked);
    }
    SetVolumeLabelLookup(nullptr);
}
