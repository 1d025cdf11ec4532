#include "XmlTestFixture.h"

#include "FullDisk.h"
#include "MountedDisk.h"
#include "testsupport.h"

#include <sched.h>
#include <sys/mount.h>

#include <QDir>

namespace {

QString Golden(const char *name)
{
    return QStringLiteral(TVX_XML_DATA "/") + QLatin1String(name);
}

// Compares a written file with its golden file byte for byte;
// TVX_WRITE_GOLDEN=1 writes the golden file instead.
void ExpectGolden(const QString &written, const char *name)
{
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (qEnvironmentVariableIsSet("TVX_WRITE_GOLDEN")) {
        QFile golden(Golden(name));
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(bytes);
        return;
    }
    QFile golden(Golden(name));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name;
    const QByteArray expected = golden.readAll();
    EXPECT_EQ(bytes, expected) << "differs from " << name << "; written: " << written.toStdString();
}

TMediumInfo *Medium(const char *prefix, int number)
{
    return MediumByNumber(QLatin1String(prefix), number);
}

class XMLExportTest : public XmlTestFixture
{
protected:
    void SetUp() override
    {
        OpenNewDatabase(QStringLiteral("Quelle"));
        BuildCatalogue();
    }
};

TEST_F(XMLExportTest, EachKindOfFileMatchesItsGoldenFile)
{
    ExportDatenbankXML(File(QStringLiteral("datenbank.xml")));
    ExpectGolden(File(QStringLiteral("datenbank.xml")), "datenbank.xml");
    ExportMedienXML({ Medium("AB", 12), Medium("DV", 3) }, File(QStringLiteral("medien.xml")));
    ExpectGolden(File(QStringLiteral("medien.xml")), "medien.xml");
    ExportAufnahmeXML(Medium("AB", 12)->AufnListe.Item<TAufnInfo>(0), File(QStringLiteral("aufnahme.xml")));
    ExpectGolden(File(QStringLiteral("aufnahme.xml")), "aufnahme.xml");
}

TEST_F(XMLExportTest, TextsAreEscapedByteByByte)
{
    ExportMediumXML(Medium("AB", 12), File(QStringLiteral("m.xml")));
    const QByteArray bytes = Read(File(QStringLiteral("m.xml")));
    EXPECT_TRUE(bytes.startsWith(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<tvx2-medien>\r\n  <medium>\r\n"));
    // Umlauts, the euro sign (128) and the per mille sign (137) as their
    // code-page bytes; the five specials as entities; "|" a blank.
    EXPECT_TRUE(bytes.contains(
        "    <titel>M&#252;ller &amp; S&#246;hne &lt;1&gt; &quot;zitiert&quot; &apos;s   Teil 2 "
        "&#128; &#137;</titel>\r\n"));
    // Control characters unchanged, line breaks inside memos as they are.
    EXPECT_TRUE(bytes.contains("    <infos>Erste Zeile\r\nZweite Zeile mit \x01 und \t</infos>\r\n"));
    EXPECT_TRUE(bytes.contains("<kommentar>Steuerzeichen \x02\x07 Ende</kommentar>"));
    EXPECT_TRUE(bytes.contains("<inhalt>M&#246;nche &amp; B&#252;cher\r\n&lt;geheim&gt; &#223;</inhalt>"));
    EXPECT_TRUE(bytes.endsWith("  </medium>\r\n</tvx2-medien>\r\n"));
}

TEST_F(XMLExportTest, ValuesLeftOutAndWrittenByTheirRules)
{
    ExportMedienXML({ Medium("AB", 12), Medium("DV", 3) }, File(QStringLiteral("m.xml")));
    const QByteArray bytes = Read(File(QStringLiteral("m.xml")));
    // The user category only in the first recording that uses it.
    EXPECT_EQ(bytes.count("<kat_anwender>"), 1);
    // A cassette's recordings carry their running number, a DVD's only
    // recording does not.
    EXPECT_EQ(bytes.count("<index>"), 2);
    EXPECT_TRUE(bytes.contains("<lpfaktor>2,500</lpfaktor>"));
    EXPECT_FALSE(bytes.contains("<bisdatum></bisdatum>"));
    EXPECT_FALSE(bytes.contains("></"));
    // No keyword, person, scene or music block for a recording without them.
    EXPECT_EQ(bytes.count("<szenen>"), 1);
    EXPECT_EQ(bytes.count("<stichworte1>"), 1);

    ExportDatenbankXML(File(QStringLiteral("d.xml")));
    const QByteArray catalogue = Read(File(QStringLiteral("d.xml")));
    EXPECT_FALSE(catalogue.contains("<kat_anwender>"));
    EXPECT_TRUE(catalogue.contains("<kapazitaet>4,38 GB</kapazitaet>"));
    EXPECT_TRUE(catalogue.contains("<verfuegbar>512 KB</verfuegbar>"));
    EXPECT_EQ(catalogue.count("<kategorie>"), CategoriesByNumber().Count() - 1);
}

TEST_F(XMLExportTest, AFileThatCannotBeCreatedRaises)
{
    EXPECT_THROW(ExportDatenbankXML(File(QStringLiteral("kein/ordner/d.xml"))), EXMLFileError);
    EXPECT_THROW(ExportMediumXML(Medium("AB", 12), QStringLiteral("/proc/tramvex.xml")), EXMLFileError);
}

// What keeps an export from its file is said in German and names the
// place: a folder that does not exist, one without write permission (root
// too, as the backup and the database commands judge theirs), a full disk.
// No half file is left, and a file the export would overwrite stays as it
// was.
TEST_F(XMLExportTest, AFileThatCannotBeWrittenIsSaidInGermanAndLeavesNoHalfFile)
{
    const QString missing = File(QStringLiteral("kein/ordner"));
    const QString locked = File(QStringLiteral("gesperrt"));
    const QString full = File(QStringLiteral("voll"));
    QDir().mkpath(locked);
    QDir().mkpath(full);
    const QString old = full + QStringLiteral("/alt.xml");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alter Export");
    }
    auto exportTo = [](const QString &file) -> std::string {
        try {
            ExportDatenbankXML(file);
            return "written";
        } catch (const EXMLFileError &e) {
            return e.message().toStdString();
        } catch (...) {
            return "another error";
        }
    };

    EXPECT_EQ(exportTo(missing + QStringLiteral("/d.xml")),
        ("Die Datei \"" + missing + "/d.xml\" kann nicht angelegt werden: das Verzeichnis \"" + missing
            + "\" gibt es nicht.")
            .toStdString());
    {
        testsupport::ReadOnlyFolder readOnly(locked);
        EXPECT_EQ(exportTo(locked + QStringLiteral("/d.xml")),
            ("Die Datei \"" + locked + "/d.xml\" kann nicht angelegt werden: in das Verzeichnis \"" + locked
                + "\" kann nicht geschrieben werden (keine Schreibrechte).")
                .toStdString());
    }
    EXPECT_TRUE(QDir(locked).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    for (const QString &file : { full + QStringLiteral("/d.xml"), old }) {
        SCOPED_TRACE(file.toStdString());
        const testsupport::FullDiskRun run = testsupport::RunOnFullDisk(2000, [&] { return exportTo(file); });
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.report,
            ("Die Datei \"" + file + "\" kann nicht geschrieben werden: der Datenträger ist voll.")
                .toStdString());
        EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("alt.xml") });
        EXPECT_EQ(Read(old), QByteArray("alter Export"));
    }
}

// A file system that is really full (no file-size limit: the system's own
// "no space left") is said as full, and the export leaves nothing there.
TEST_F(XMLExportTest, AFullFileSystemIsSaidAsFull)
{
    const QString mountPoint = File(QStringLiteral("vollplatte"));
    QDir().mkpath(mountPoint);
    const QString file = mountPoint + QStringLiteral("/d.xml");
    const testsupport::FullDiskRun run = testsupport::RunOnMountedDisk(
        mountPoint, testsupport::MountedDisk::Full, [] {},
        [&]() -> std::string {
            std::string said = "written";
            try {
                ExportDatenbankXML(file);
            } catch (const EXMLFileError &e) {
                said = e.message().toStdString();
            }
            const QStringList left
                = QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            return said
                + (left == QStringList { QStringLiteral("Füllung") }
                        ? ""
                        : " left: " + left.join(' ').toStdString());
        });
    ASSERT_TRUE(run.ended);
    if (run.report == testsupport::NoMountReport)
        GTEST_SKIP() << "this machine mounts no small disk in a namespace";
    EXPECT_EQ(run.report,
        ("Die Datei \"" + file + "\" kann nicht geschrieben werden: der Datenträger ist voll.")
            .toStdString());
}

// A folder on a read-only file system is said as such. The file system is
// a read-only tmpfs mounted in a mount namespace of a forked child, so
// nothing outside the child sees it.
TEST_F(XMLExportTest, AFolderOnAReadOnlyFileSystemIsSaidSo)
{
    const QString mountPoint = File(QStringLiteral("nurlesen"));
    QDir().mkpath(mountPoint);
    const QByteArray point = QFile::encodeName(mountPoint);
    const testsupport::FullDiskRun run = testsupport::RunOnFullDisk(RLIM_INFINITY, [&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", point.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            return "no mount";
        try {
            ExportDatenbankXML(mountPoint + QStringLiteral("/d.xml"));
            return "written";
        } catch (const EXMLFileError &e) {
            return e.message().toStdString();
        }
    });
    ASSERT_TRUE(run.ended);
    if (run.report == "no mount")
        GTEST_SKIP() << "no mount namespace for this user";
    EXPECT_EQ(run.report,
        ("Die Datei \"" + mountPoint
            + "/d.xml\" kann nicht angelegt werden: der Datenträger ist schreibgeschützt.")
            .toStdString());
}

} // namespace
