// Program-wide settings: the data folder, known databases, program options,
// registry values.
#include "ProgramSettings.h"
#include "ColorText.h"
#include "ProgramFolders.h"
#include "ProgramIdentity.h"
#include "RegistryValues.h"
#include "SettingsTextLimits.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// ProgramIni over a data folder of the test's own.
class ProgramSettingsTest : public ::testing::Test
{
protected:
    // The settings code works through globals, so the two folder globals are saved here and
    // pointed at temporary folders. Both get a trailing slash because file names are appended to
    // them directly, as in ProgramDataFolder + "TVX2_Main.inf". Without the redirect
    // OpenProgramIni would work on the folders the process had before.
    void SetUp() override
    {
        savedDataFolder = ProgramDataFolder;
        savedProgramFolder = ProgramFolder;
        ProgramDataFolder = dataFolder.path() + QLatin1Char('/');
        ProgramFolder = programFolder.path() + QLatin1Char('/');
        // The current database is global state that outlasts a test. Unless name and folders are
        // emptied here, a test that expects no current database would see the one left by its
        // predecessor.
        SetCurrentDatabase(QString(), QString());
        CurrentDBFolder.clear();
        CurrentDBTablesFolder.clear();
        CurrentDBPicturesFolder.clear();
    }
    void TearDown() override
    {
        // The open file and the known list are globals as well. Dropping them makes the next test
        // start without settings in memory. The TempFolder members are destroyed only after
        // TearDown, so the folders still exist at this point.
        ProgramIni.reset();
        KnownDatabases.clear();
        ProgramDataFolder = savedDataFolder;
        ProgramFolder = savedProgramFolder;
    }
    QString iniPath() const { return dataFolder.file(QStringLiteral("TVX2_Main.inf")); }
    // The text has to be on disk before OpenProgramIni runs, since that call reads it. Tests about
    // a missing settings file call OpenProgramIni directly instead.
    void open(const QByteArray &text)
    {
        writeBytes(iniPath(), text);
        OpenProgramIni();
    }

    testsupport::TempFolder dataFolder;
    testsupport::TempFolder programFolder;
    QString savedDataFolder;
    QString savedProgramFolder;
};

} // namespace

TEST_F(ProgramSettingsTest, KnownDatabasesInFileOrderTheFirstCurrent)
{
    // The order of the lines under [Datenbanken] becomes the order of KnownDatabases, and the
    // first entry also sets the current database and its folders.
    open("[Infos]\nAktVersion=Version 2.15\n\n[Datenbanken]\nFilme=/daten/filme/\nSerien=/daten/serien/\n");
    EXPECT_EQ(KnownDatabases,
        (QList<TKnownDatabase> { { "Filme", "/daten/filme/" }, { "Serien", "/daten/serien/" } }));
    EXPECT_EQ(CurrentDBName, QStringLiteral("Filme"));
    EXPECT_EQ(CurrentDBFolder, QStringLiteral("/daten/filme/"));
    // The two derived folders differ in their ending: "/daten/filme/" gives "/daten/filme/DB"
    // without a slash, but "/daten/filme/Bilder/" with one. Code that appends a file name must
    // allow for that.
    EXPECT_EQ(CurrentDBTablesFolder, QStringLiteral("/daten/filme/DB"));
    EXPECT_EQ(CurrentDBPicturesFolder, QStringLiteral("/daten/filme/Bilder/"));
    // The lookup ignores case but compares the whole name, so "SERIEN" finds "Serien" while its
    // beginning "Seri" does not.
    EXPECT_TRUE(IsKnownDatabase(QStringLiteral("SERIEN")));
    EXPECT_FALSE(IsKnownDatabase(QStringLiteral("Seri")));
}

TEST_F(ProgramSettingsTest, AFolderLongerThanAnyPathIsNoKnownDatabase)
{
    // The two slashes around settingslimits::Folder characters make this folder two characters
    // longer than the limit. The entry is skipped, and the next one moves up to be the current
    // database.
    open("[Datenbanken]\nLang=/" + QByteArray(settingslimits::Folder, 'x') + "/\nFilme=/daten/filme/\n");
    EXPECT_EQ(KnownDatabases, (QList<TKnownDatabase> { { "Filme", "/daten/filme/" } }));
    EXPECT_EQ(CurrentDBName, QStringLiteral("Filme"));
}

TEST_F(ProgramSettingsTest, AnEmptyListLeavesNoCurrentDatabase)
{
    // No file has been written, so this opens the settings from nothing. That has to succeed and
    // must not create the file as a side effect.
    OpenProgramIni();
    EXPECT_TRUE(KnownDatabases.isEmpty());
    EXPECT_TRUE(CurrentDBName.isEmpty());
    EXPECT_TRUE(CurrentDBFolder.isEmpty());
    EXPECT_FALSE(QFile::exists(iniPath())) << "nothing is written by opening";
}

TEST_F(ProgramSettingsTest, RememberingMovesToTheFrontAndRewritesTheSection)
{
    // [Datenbanken] stands first in this file on purpose: after each rewrite it is expected behind
    // [Optionen], because the section is removed and written again at the end. Other sections keep
    // their contents.
    open("[Datenbanken]\nFilme=/daten/filme/\nSerien=/daten/serien/\n\n[Optionen]\nAnsicht=2\n");
    RememberDatabase(QStringLiteral("Filme"), QStringLiteral("/neu/filme/"));
    EXPECT_EQ(readBytes(iniPath()),
        "[Optionen]\nAnsicht=2\n\n[Datenbanken]\nFilme=/neu/filme/\nSerien=/daten/serien/\n\n")
        << "the first one is replaced in place";

    // "serien" matches the stored "Serien" because case is ignored, and the newly given spelling
    // replaces the old one instead of adding a second entry.
    RememberDatabase(QStringLiteral("serien"), QStringLiteral("/daten/serien/"));
    EXPECT_EQ(readBytes(iniPath()),
        "[Optionen]\nAnsicht=2\n\n[Datenbanken]\nserien=/daten/serien/\nFilme=/neu/filme/\n\n")
        << "another known one moves to the front";

    RememberDatabase(QStringLiteral("Musik"), QStringLiteral("/daten/musik/"));
    EXPECT_EQ(KnownDatabases.first(), (TKnownDatabase { "Musik", "/daten/musik/" }));
    EXPECT_EQ(KnownDatabases.size(), 3);

    ForgetDatabase(QStringLiteral("FILME"));
    EXPECT_FALSE(IsKnownDatabase(QStringLiteral("Filme")));
    // The file is compared only after this explicit UpdateFile, so the test does not depend on
    // ForgetDatabase writing by itself. RememberDatabase, by contrast, is expected to have written
    // by the time it returns.
    ProgramIni->UpdateFile();
    EXPECT_EQ(readBytes(iniPath()),
        "[Optionen]\nAnsicht=2\n\n[Datenbanken]\nMusik=/daten/musik/\nserien=/daten/serien/\n\n");
}

// Database names are keys of the list; what a key line cannot hold is
// written encoded, so no name breaks the list and every name comes back.
TEST_F(ProgramSettingsTest, NamesThatWouldBreakTheListRoundTrip)
{
    struct Case
    {
        const char *name;
        const char *key;
    };
    // An encoded character is a slash and four hex digits of its code: "=" is 0x3D and becomes
    // "/003D". The slash itself is encoded too, otherwise decoding would be ambiguous. A semicolon
    // or an opening bracket matters only at the start of a line and blanks only at the ends of a
    // name, so "Archiv;alt" and the inner blank of " Leer vorn" stay as they are.
    const Case cases[] = {
        { "Filme", "Filme" },
        { "Ton=Bild", "Ton/003DBild" },
        { ";Archiv", "/003BArchiv" },
        { "Archiv;alt", "Archiv;alt" },
        { "[Alt]", "/005BAlt]" },
        { " Leer vorn", "/0020Leer vorn" },
        { "Leer hinten  ", "Leer hinten/0020/0020" },
        { "Zwei\nZeilen", "Zwei/000AZeilen" },
        { "Weg/Ziel", "Weg/002FZiel" },
        { "Größe", "Größe" },
    };
    OpenProgramIni();
    // The folder is built from the key, not the name. The name with a line break would otherwise
    // put that break into its folder too, and such a folder is not remembered.
    for (const Case &c : cases)
        RememberDatabase(QString::fromUtf8(c.name), QStringLiteral("/daten/%1/").arg(QLatin1String(c.key)));
    const QString text = QString::fromUtf8(readBytes(iniPath()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DatabaseNameToKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key));
        EXPECT_EQ(KeyToDatabaseName(QString::fromUtf8(c.key)), QString::fromUtf8(c.name));
        // The line break before the key and the "=" after it make this match a complete key at the
        // start of a line, not part of a longer one.
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1=/daten/").arg(QString::fromUtf8(c.key))));
    }
    // The copy is taken before reopening because OpenProgramIni fills KnownDatabases anew from the
    // file. Each new name went to the front, so the list runs in the reverse order of the cases,
    // starting with "Größe".
    const QList<TKnownDatabase> remembered = KnownDatabases;
    ProgramIni.reset();
    OpenProgramIni();
    EXPECT_EQ(KnownDatabases, remembered) << "every name and folder comes back, in order";
    // Equal counts show that no name was lost, merged with another or split into two entries, as
    // an unencoded line break would have done.
    EXPECT_EQ(KnownDatabases.size(), int(std::size(cases)));
    EXPECT_EQ(ProgramIni->ReadSections(), QStringList { "Datenbanken" }) << "no name opened a section";
}

TEST_F(ProgramSettingsTest, AFolderWithALineBreakIsNotRemembered)
{
    open("[Datenbanken]\nFilme=/daten/filme/\n");
    // A line break in the folder would end the value early and leave "zeilen/" as a line of its
    // own. Unlike names, folders are not encoded, so the call leaves list and file alone.
    RememberDatabase(QStringLiteral("Neu"), QStringLiteral("/daten/zwei\nzeilen/"));
    EXPECT_EQ(KnownDatabases, (QList<TKnownDatabase> { { "Filme", "/daten/filme/" } }));
    // A rewritten section ends with a blank line, as the test of remembering shows. The single
    // line end here therefore tells that the file was not written again.
    EXPECT_EQ(readBytes(iniPath()), "[Datenbanken]\nFilme=/daten/filme/\n");
}

TEST_F(ProgramSettingsTest, FailedWriteIsReported)
{
    OpenProgramIni();
    // The folder "fehlt" is never created, so the next write to this path has to fail.
    ProgramIni->Rename(dataFolder.file(QStringLiteral("fehlt/TVX2_Main.inf")), false);
    // The list in memory is changed before the write, and the exception does not undo that. A
    // caller that catches EIniFileError still has the database for the running session.
    EXPECT_THROW(RememberDatabase(QStringLiteral("Filme"), QStringLiteral("/f/")), EIniFileError);
    EXPECT_TRUE(IsKnownDatabase(QStringLiteral("Filme"))) << "the list in memory has it all the same";
}

TEST_F(ProgramSettingsTest, FirstStartMovesTheFileFromTheProgramFolder)
{
    writeBytes(programFolder.file(QStringLiteral("TVX2_Main.inf")),
        "[Datenbanken]\nFilme=/daten/filme/\n\n[Optionen]\nKlänge=0\n");
    OpenProgramIni();
    EXPECT_FALSE(QFile::exists(programFolder.file(QStringLiteral("TVX2_Main.inf"))));
    EXPECT_TRUE(QFile::exists(iniPath()));
    EXPECT_EQ(CurrentDBName, QStringLiteral("Filme"));
    // Sounds are on by default, so finding them off proves that the value came from the moved file
    // and not from the defaults.
    ReadProgramOptions();
    EXPECT_FALSE(ProgramOptions.Sounds) << "every setting kept";

    // A data-folder file wins over one left in the program folder.
    writeBytes(programFolder.file(QStringLiteral("TVX2_Main.inf")), "[Datenbanken]\nAlt=/alt/\n");
    // The open settings are dropped so that OpenProgramIni has to choose between the two files
    // again.
    ProgramIni.reset();
    OpenProgramIni();
    EXPECT_EQ(CurrentDBName, QStringLiteral("Filme"));
}

TEST_F(ProgramSettingsTest, ProgramOptionsAndTheirDefaults)
{
    OpenProgramIni();
    ProgramOptions = TProgramOptions {};
    // 99 is planted so that the 1 expected below can only come from ReadProgramOptions. A default
    // that was merely left untouched would show up here.
    ProgramOptions.StartView = 99;
    ASSERT_TRUE(ReadProgramOptions());
    EXPECT_TRUE(ProgramOptions.FirstStart);
    EXPECT_EQ(ProgramOptions.StartView, 1);
    EXPECT_TRUE(ProgramOptions.Sounds);
    EXPECT_TRUE(ProgramOptions.PrintDialog);
    EXPECT_TRUE(ProgramOptions.ConfirmExit);
    for (TColor color : { ProgramOptions.FillUsed, ProgramOptions.FillUsedLongPlay, ProgramOptions.FillFree,
             ProgramOptions.FillFreeLongPlay, ProgramOptions.FillFound, ProgramOptions.TextUsed,
             ProgramOptions.TextFree })
        EXPECT_EQ(color, clNone);
    // Reading the options also records the running version. FirstStart is true when no version was
    // stored before, so it has to be determined before this entry is written.
    EXPECT_EQ(ProgramIni->ReadString("Infos", "AktVersion", QString()), QStringLiteral("Version 2.15"));

    // The colours cover the accepted spellings: a name, a name in other case, "$" with hex digits,
    // and a decimal number, where 12632256 is 0xC0C0C0 and thus clSilver. An unknown word and an
    // empty value fall back to clNone.
    ProgramIni->SetText(QStringLiteral("[Infos]\nAktVersion=Version 2.14\n[Farben]\nFuellNormal=clRed\n"
                                       "FuellLongPlay=$00C0FFEE\nFuellFrei=12632256\nFuellFreiLP=clbtnface\n"
                                       "FuellSuch=Quatsch\nTextBespielt=\nTextFrei=clNone\n"
                                       "[Optionen]\nAnsicht=5\nKlänge=0\nDlgDruck=0\nDlgProgEnde=x\n"));
    ReadProgramOptions();
    // An older stored version is not a first start. The entry is still raised from 2.14 to 2.15,
    // as the last check of this block shows.
    EXPECT_FALSE(ProgramOptions.FirstStart);
    EXPECT_EQ(ProgramOptions.FillUsed, clRed);
    EXPECT_EQ(ProgramOptions.FillUsedLongPlay, 0xC0FFEE);
    EXPECT_EQ(ProgramOptions.FillFree, clSilver);
    EXPECT_EQ(ProgramOptions.FillFreeLongPlay, TColor(0xFF00000F));
    EXPECT_EQ(ProgramOptions.FillFound, clNone) << "an unreadable colour is the built-in one";
    EXPECT_EQ(ProgramOptions.TextUsed, clNone);
    EXPECT_EQ(ProgramOptions.StartView, 5);
    EXPECT_FALSE(ProgramOptions.Sounds);
    EXPECT_FALSE(ProgramOptions.PrintDialog);
    // "x" is not a number, so the default stays, whereas the readable 0 switched the print dialog
    // off.
    EXPECT_TRUE(ProgramOptions.ConfirmExit);
    EXPECT_EQ(ProgramIni->ReadString("Infos", "AktVersion", QString()), QStringLiteral("Version 2.15"));

    ProgramIni.reset();
    EXPECT_FALSE(ReadProgramOptions()) << "no settings file";
}

TEST(ColorText, NamesAndNumbers)
{
    struct Case
    {
        TColor color;
        const char *text;
    };
    // These run in both directions. Colours with a known name are written by name, and others as
    // "$" with eight hex digits, padded with zeros as in "$00C0FFEE". A value in the range of the
    // system colours without a name, such as 0xFF00001F, is written as a number too.
    const Case cases[] = {
        { clRed, "clRed" },
        { clBlack, "clBlack" },
        { clNone, "clNone" },
        { clDefault, "clDefault" },
        { 0xC0DCC0, "clMoneyGreen" },
        { TColor(0xFF00000F), "clBtnFace" },
        { TColor(0xFF000008), "clWindowText" },
        { 0xC0FFEE, "$00C0FFEE" },
        { TColor(0xFF00001F), "$FF00001F" },
        { 0x10FFFFFF, "$10FFFFFF" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorToString(c.color), QLatin1String(c.text));
        // The fallback 12345 is none of the colours in the table, so a text that could not be read
        // cannot pass by accident.
        EXPECT_EQ(StringToColor(QLatin1String(c.text), 12345), c.color);
    }
    EXPECT_EQ(StringToColor(QStringLiteral("CLRED"), 1), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("255"), 1), 255);
    // System colours are negative as signed 32-bit numbers: 4294967296 - 16777201 is 4278190095,
    // which is 0xFF00000F.
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201"), 1), TColor(0xFF00000F));
    EXPECT_EQ(StringToColor(QStringLiteral("Rot"), 77), 77);
    EXPECT_EQ(StringToColor(QString(), 77), 77);
}

TEST(InitSettings, DataFolderAndRegistryValues)
{
    testsupport::TempFolder registry;
    // The registry is redirected to a temporary file before InitBasics and InitSettings run, so
    // the values written below stay out of the program's regular registry file. The last line of
    // the test restores the default path.
    SetProgramRegistryFile(registry.file(QStringLiteral("Registry.ini")));
    InitBasics(QStringList());
    const QString appFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    InitSettings();
    EXPECT_TRUE(QDir(ProgramDataFolder).exists());
    EXPECT_TRUE(ProgramDataFolder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(ProgramIni->FileName(), ProgramDataFolder + QStringLiteral("TVX2_Main.inf"));
    EXPECT_TRUE(Version1Folder.isEmpty()) << "no version-1 key";
    EXPECT_EQ(ProductKey, ProductKeyByNumber(6));
    EXPECT_EQ(RegReadStr(QString(), QStringLiteral("Version"), QString(), true), QStringLiteral("2.15"));
    EXPECT_EQ(RegReadStr(QString(), QStringLiteral("Path"), QString(), true), appFolder);
    DoneSettings();
    EXPECT_EQ(ProgramIni, nullptr);

    // The product key is switched so that the next write lands under the version-1 key.
    // InitSettings then finds the old database folder there and has to switch back to the
    // program's own key.
    SetProductKey(ProductTramvexVersion1);
    RegWriteStr(QString(), QStringLiteral("Datenbank"), QStringLiteral("/alt/tramvex1/"));
    InitSettings();
    EXPECT_EQ(Version1Folder, QStringLiteral("/alt/tramvex1/"));
    EXPECT_EQ(ProductKey, ProductKeyByNumber(6)) << "the program's own key stays the product key";
    DoneSettings();
    // This test does not use the fixture, so no TearDown clears the global list for it.
    KnownDatabases.clear();
    SetProgramRegistryFile(RegistryStore::defaultFilePath());
}
