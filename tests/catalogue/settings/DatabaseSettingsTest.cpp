// The settings of the open database and its automatic-backup settings.
#include "DatabaseSettings.h"
#include "AutoBackupSettings.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SettingsTextLimits.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using testsupport::readBytes;

// A database "Filme" in a folder of the test's own; its settings file
// holds `text` (none when empty).
class DatabaseSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { SetCurrentDatabase(folder.path() + QLatin1Char('/'), QStringLiteral("Filme")); }
    void TearDown() override
    {
        // Drops the settings object directly instead of through CloseDatabaseIni, which writes the
        // file and can throw. It also works after a test has closed the settings itself and the
        // pointer is already null.
        DatabaseIni.reset();
        SetCurrentDatabase(QString(), QString());
    }
    void open(const QByteArray &text = QByteArray())
    {
        // The QFile lives only in this block, so its destructor has flushed and closed the file
        // before OpenDatabaseIni reads it. With empty text no file is written.
        if (!text.isEmpty()) {
            QFile file(iniPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        OpenDatabaseIni(QString(), QStringLiteral("Filme"));
    }
    QString iniPath() const { return folder.file(QStringLiteral("Filme.tx2db")); }

    testsupport::TempFolder folder;
};

} // namespace

// Both global settings structs are dirtied first, so a field that opening fails to reset shows up
// as 77 or 9 instead of its default. The values are then compared as text in one table, with the
// key as the failure message.
TEST_F(DatabaseSettingsTest, WithoutSettingsFileEveryKeyHasItsDefault)
{
    DatabaseSettings.Digits = 77; // what an earlier database left
    AutoBackupSettings.Generations = 9;
    open();
    ASSERT_NE(DatabaseIni, nullptr);
    EXPECT_EQ(DatabaseIni->FileName(), iniPath());
    const TDatabaseSettings &s = DatabaseSettings;
    const TAutoBackupSettings &b = AutoBackupSettings;
    struct Case
    {
        const char *key;
        QString value;
        QString expected;
    };
    // QVariant gives "true" or "false" for a bool and plain digits for a number, so fields of
    // different types fit one table. The formats are cast to int first so that they print as
    // numbers.
    auto text = [](auto value) { return QVariant::fromValue(value).toString(); };
    const Case cases[] = {
        { "Anzeige/Aufnahme-TimeCode", text(int(s.RecordingPositionFormat)), "4" },
        { "Anzeige/Aufnahme-Länge", text(int(s.RecordingLengthFormat)), "3" },
        { "Anzeige/Motiv-TimeCode", text(int(s.ScenePositionFormat)), "3" },
        { "Anzeige/Motiv-Länge", text(int(s.SceneLengthFormat)), "3" },
        { "Anzeige/Kapazität", text(s.ShowCapacity), "false" },
        { "Anzeige/AnzBelegung", text(s.OccupancyMode), "1" },
        { "Anzeige/Extra-LbA", s.ExtraCaption[0], "Extra A" },
        { "Anzeige/Extra-LbB", s.ExtraCaption[1], "Extra B" },
        { "Anzeige/Extra-ShA", text(s.ExtraInUse[0]), "false" },
        { "Anzeige/Extra-ShB", text(s.ExtraInUse[1]), "false" },
        { "Personen/AutoSuch", text(s.PersonAutoSearch), "-1" },
        { "Optionen/TitelCheck", text(s.TitleCheck), "true" },
        { "Optionen/TitelSort", text(s.TitleSort), "false" },
        { "Medien-Nummern/Ziffern", text(s.Digits), "3" },
        { "Medien-Nummern/Vornullen", text(s.LeadingZeros), "true" },
        { "Medien-Nummern/Präfix", text(s.Prefix), "true" },
        { "Medien-Nummern/Trenner", s.Separator, "-" },
        { "Medien-Nummern/Länge", text(s.PrefixLength), "2" },
        { "Medien-Nummern/Eindeutig", text(s.PrefixNotUnique), "true" },
        { "Medien-Infos/MedAnwInfosA", text(s.MediumInfoInUse[0]), "false" },
        { "Medien-Infos/MedAnwInfosF", text(s.MediumInfoInUse[5]), "false" },
        { "Medien-Infos/NameA", s.MediumInfoName[0], "Zus. Info A" },
        { "Medien-Infos/NameB", s.MediumInfoName[1], "Zus. Info B" },
        { "Medien-Infos/NameC", s.MediumInfoName[2], "Zus. Info C" },
        { "Medien-Infos/NameD", s.MediumInfoName[3], "Zus. Info D" },
        { "Medien-Infos/NameE", s.MediumInfoName[4], "Zus. Info E" },
        { "Medien-Infos/NameF", s.MediumInfoName[5], "Zus. Info F" },
        { "derived: show occupancy", text(s.ShowOccupancy), "true" },
        { "derived: unique over prefixes", text(s.NumbersUniqueOverPrefixes), "true" },
        { "Auto-Sicherung/Pfad", b.Folder, folder.path() + "/DB" },
        { "Auto-Sicherung/Aktiviert", text(b.Moment), "0" },
        { "Auto-Sicherung/Generationen", text(b.Generations), "3" },
        { "Auto-Sicherung/Intervall", text(b.IntervalDays), "1" },
        { "Auto-Sicherung/Neue", text(b.NewRecordings), "0" },
        { "Auto-Sicherung/Aufnahmen", text(b.RecordingsDue), "10" },
        { "Auto-Sicherung/Datum", text(b.LastBackup), "0" },
        { "Auto-Sicherung/Bilder", text(b.Pictures), "true" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value, c.expected) << c.key;
    for (int i = 0; i < LookupSortFlagCount; ++i)
        EXPECT_FALSE(s.SortByName[i]) << LookupSortKey(i).toStdString();
    // The default of three digits gives 10^3 - 1 = 999.
    EXPECT_EQ(MaxMediumNumber(), 999);
}

// Mixes good values with ones that cannot be parsed. "elf" and "x" fall back to the defaults 3 and
// 2, "nein" leaves its flag false, and "$2" is read as a hexadecimal 2.
TEST_F(DatabaseSettingsTest, StoredValuesAndUnreadableOnes)
{
    open("[Anzeige]\nAufnahme-TimeCode=2\nAufnahme-Länge=elf\nKapazität=1\nAnzBelegung=0\n"
         "Extra-LbA=Regie\nExtra-ShB=1\nAufnGerätAZ=1\nMedExtTypenAZ=1\nKlasseAZ=nein\n"
         "[Personen]\nAutoSuch=3\n[Optionen]\nTitelCheck=0\nTitelSort=1\n"
         "[Medien-Nummern]\nZiffern=$2\nVornullen=0\nPräfix=0\nTrenner=/\nLänge=x\nEindeutig=0\n"
         "[Medien-Infos]\nMedAnwInfosC=1\nNameC=Regal\n"
         "[Auto-Sicherung]\nPfad=/sicherung/\nAktiviert=3\nGenerationen=5\nIntervall=7\nNeue=12\n"
         "Aufnahmen=20\nDatum=15.03.2024 12:00:00\nBilder=0\n");
    const TDatabaseSettings &s = DatabaseSettings;
    EXPECT_EQ(s.RecordingPositionFormat, 2);
    EXPECT_EQ(s.RecordingLengthFormat, 3) << "unreadable: the default";
    EXPECT_TRUE(s.ShowCapacity);
    EXPECT_EQ(s.OccupancyMode, 0);
    EXPECT_EQ(s.ExtraCaption[0], QStringLiteral("Regie"));
    EXPECT_TRUE(s.ExtraInUse[1]);
    EXPECT_TRUE(s.SortByName[lsAufnGeraet]);
    EXPECT_TRUE(s.SortByName[lsMedExtTypen]);
    EXPECT_FALSE(s.SortByName[lsKlasse]);
    EXPECT_EQ(s.PersonAutoSearch, 3);
    EXPECT_FALSE(s.TitleCheck);
    EXPECT_TRUE(s.TitleSort);
    EXPECT_EQ(s.Digits, 2);
    EXPECT_EQ(MaxMediumNumber(), 99);
    EXPECT_FALSE(s.LeadingZeros);
    EXPECT_FALSE(s.Prefix);
    EXPECT_EQ(s.Separator, QStringLiteral("/"));
    EXPECT_EQ(s.PrefixLength, 2);
    // The key "Eindeutig" goes into PrefixNotUnique without being inverted: 0 in the file is false
    // here.
    EXPECT_FALSE(s.PrefixNotUnique);
    EXPECT_TRUE(s.NumbersUniqueOverPrefixes) << "without prefixes, whatever \"Eindeutig\" says";
    EXPECT_TRUE(s.MediumInfoInUse[2]);
    EXPECT_EQ(s.MediumInfoName[2], QStringLiteral("Regal"));
    const TAutoBackupSettings &b = AutoBackupSettings;
    EXPECT_EQ(b.Folder, QStringLiteral("/sicherung/"));
    EXPECT_EQ(b.Moment, 3);
    EXPECT_EQ(b.Generations, 5);
    EXPECT_EQ(b.IntervalDays, 7);
    EXPECT_EQ(b.NewRecordings, 12);
    EXPECT_EQ(b.RecordingsDue, 20);
    // Dates are held as days since 30 December 1899 with the time as a fraction. 15 March 2024 is
    // day 45366, and noon adds 0.5.
    EXPECT_DOUBLE_EQ(b.LastBackup, 45366.5);
    EXPECT_FALSE(b.Pictures);
}

// A number outside its range gives the default, not the nearest limit: ten digits read as 3, not
// as 9. The pairs around a limit pin it down, such as 9 and 10 for the digits, 3 and 4 for the
// prefix length, or 50 and 51 for the recordings due. Zero is a valid interval but not a valid
// number of generations.
TEST_F(DatabaseSettingsTest, NumbersOutsideTheirRangeReadAsAbsent)
{
    struct Case
    {
        const char *line; // in the section named first
        // A function and not a value, because the table is built before any case's file is opened.
        // The field must be read after open().
        std::function<int()> read;
        int expected;
    };
    // Both lambdas return a fresh copy of the global struct at each call, so a case sees what the
    // latest open() loaded.
    const auto database = [] { return DatabaseSettings; };
    const auto backup = [] { return AutoBackupSettings; };
    const Case cases[] = {
        { "Medien-Nummern]\nZiffern=2147483647", [&] { return database().Digits; }, 3 },
        { "Medien-Nummern]\nZiffern=-1", [&] { return database().Digits; }, 3 },
        { "Medien-Nummern]\nZiffern=9", [&] { return database().Digits; }, 9 },
        { "Medien-Nummern]\nZiffern=10", [&] { return database().Digits; }, 3 },
        { "Medien-Nummern]\nLänge=0", [&] { return database().PrefixLength; }, 2 },
        { "Medien-Nummern]\nLänge=3", [&] { return database().PrefixLength; }, 3 },
        { "Medien-Nummern]\nLänge=4", [&] { return database().PrefixLength; }, 2 },
        { "Anzeige]\nAnzBelegung=3", [&] { return database().OccupancyMode; }, 1 },
        { "Anzeige]\nAnzBelegung=-1", [&] { return database().OccupancyMode; }, 1 },
        { "Personen]\nAutoSuch=4", [&] { return database().PersonAutoSearch; }, 4 },
        { "Personen]\nAutoSuch=5", [&] { return database().PersonAutoSearch; }, -1 },
        { "Personen]\nAutoSuch=-2", [&] { return database().PersonAutoSearch; }, -1 },
        { "Auto-Sicherung]\nAktiviert=4", [&] { return backup().Moment; }, 0 },
        { "Auto-Sicherung]\nAktiviert=-1", [&] { return backup().Moment; }, 0 },
        { "Auto-Sicherung]\nGenerationen=0", [&] { return backup().Generations; }, 3 },
        { "Auto-Sicherung]\nGenerationen=9", [&] { return backup().Generations; }, 9 },
        { "Auto-Sicherung]\nGenerationen=2147483647", [&] { return backup().Generations; }, 3 },
        { "Auto-Sicherung]\nIntervall=-1", [&] { return backup().IntervalDays; }, 1 },
        { "Auto-Sicherung]\nIntervall=0", [&] { return backup().IntervalDays; }, 0 },
        { "Auto-Sicherung]\nIntervall=100", [&] { return backup().IntervalDays; }, 1 },
        { "Auto-Sicherung]\nAufnahmen=0", [&] { return backup().RecordingsDue; }, 10 },
        { "Auto-Sicherung]\nAufnahmen=50", [&] { return backup().RecordingsDue; }, 50 },
        { "Auto-Sicherung]\nAufnahmen=51", [&] { return backup().RecordingsDue; }, 10 },
        { "Auto-Sicherung]\nNeue=-5", [&] { return backup().NewRecordings; }, 0 },
        { "Auto-Sicherung]\nNeue=2147483647", [&] { return backup().NewRecordings; }, 2147483647 },
        { "Layout]\nLayout=-3", [&] { return ReadLayoutNumber(QStringLiteral("Layout")); }, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The object of the previous case goes first, then its file, so each case starts from a
        // file holding its single key.
        DatabaseIni.reset();
        QFile::remove(iniPath());
        // The case texts begin after the opening bracket, which is added here:
        // "Layout]\nLayout=-3" becomes a section "Layout" with a key of the same name.
        open(QByteArray("[") + c.line + "\n");
        EXPECT_EQ(c.read(), c.expected);
    }
}

// An overlong text is replaced by the default, not cut to fit. A caption of 20 characters is kept
// whole, while one with a 21st gives "Extra B". A font name of 32 characters is already too long
// and gives "Arial".
TEST_F(DatabaseSettingsTest, TextsLongerThanTheirUseTakesReadAsAbsent)
{
    struct Case
    {
        QByteArray lines; // section and key line
        std::function<QString()> read;
        QString expected;
    };
    const QByteArray dashes(100000, '-');
    const QByteArray twenty(20, 'x');
    // Hides the fixture's folder member inside this test; iniPath() still uses the member. With
    // the leading slash added in the table, the stored path is two characters over the limit.
    const QByteArray folder(settingslimits::Folder + 1, 'd');
    // The expected backup folder is copied from CurrentDBTablesFolder while the table is built,
    // before the first open().
    const Case cases[] = {
        { "[Medien-Nummern]\nTrenner=" + dashes, [] { return DatabaseSettings.Separator; }, "-" },
        { "[Medien-Nummern]\nTrenner=--", [] { return DatabaseSettings.Separator; }, "-" },
        { "[Medien-Nummern]\nTrenner=/", [] { return DatabaseSettings.Separator; }, "/" },
        { "[Medien-Nummern]\nTrenner=", [] { return DatabaseSettings.Separator; }, "" },
        { "[Anzeige]\nExtra-LbA=" + twenty, [] { return DatabaseSettings.ExtraCaption[0]; },
            QString::fromLatin1(twenty) },
        { "[Anzeige]\nExtra-LbB=" + twenty + "y", [] { return DatabaseSettings.ExtraCaption[1]; },
            "Extra B" },
        { "[Medien-Infos]\nNameF=" + twenty + "y", [] { return DatabaseSettings.MediumInfoName[5]; },
            "Zus. Info F" },
        { "[Auto-Sicherung]\nPfad=/" + folder, [] { return AutoBackupSettings.Folder; },
            CurrentDBTablesFolder },
        { "[Drucken\\Inhalt\\Titel]\nName=" + QByteArray(32, 'F'),
            [] {
                // Print fonts are not part of the settings structs, so this case reads its font
                // from the open settings file on demand.
                TFont font;
                ReadPrintFont(QStringLiteral("Titel"), font, 10);
                return font.Name;
            },
            "Arial" },
    };
    for (const Case &c : cases) {
        // Cut to 40 bytes, since the first case would otherwise put 100000 dashes into the failure
        // output.
        SCOPED_TRACE(c.lines.left(40).constData());
        DatabaseIni.reset();
        QFile::remove(iniPath());
        open(c.lines + "\n");
        EXPECT_EQ(c.read(), c.expected);
    }
    DatabaseIni.reset();
    QFile::remove(iniPath());
    open("[Medien-Nummern]\nPräfix=1\nTrenner=" + dashes + "\n");
    // Follows the fallback through to the formatted number: the prefix "AB", the default separator
    // "-" and 7 padded to the default three digits.
    EXPECT_EQ(FormatMediumNumber(QStringLiteral("AB"), 7, true), QStringLiteral("AB-007"));
}

// The digit count is out of range and falls back to 3, so 7 becomes "007" instead of being padded
// to two thousand million places. The counter of new recordings has no smaller upper limit, so its
// largest int loads as it stands and counting has to stop there.
TEST_F(DatabaseSettingsTest, AbsurdNumbersNeitherAllocateNorOverflow)
{
    open("[Medien-Nummern]\nZiffern=2147483647\nVornullen=1\nPräfix=0\n"
         "[Auto-Sicherung]\nNeue=2147483647\n");
    EXPECT_EQ(FormatMediumNumber(QString(), 7, true), QStringLiteral("007"));
    CountNewRecording();
    EXPECT_EQ(AutoBackupSettings.NewRecordings, std::numeric_limits<int>::max()) << "the counter stops";
    // Below the limit the counter goes up by one as usual, so the stop above is not just a counter
    // that stands still.
    AutoBackupSettings.NewRecordings = 4;
    CountNewRecording();
    EXPECT_EQ(AutoBackupSettings.NewRecordings, 5);
}

// The folder from the command line wins over the stored "Pfad", with the blanks around it removed.
// It does not replace the stored value in the open settings: once the switch is gone, loading
// again brings "/sicherung/" back.
TEST_F(DatabaseSettingsTest, TheSaveSwitchNamesTheBackupFolder)
{
    // The switch must be known before open(), because the backup settings are loaded while the
    // settings file is opened.
    InitBasics({ QStringLiteral("/daten/Filme.tx2db"), QStringLiteral("/save=  /media/sicherung/  ") });
    open("[Auto-Sicherung]\nPfad=/sicherung/\nDatum=kein Datum\n");
    EXPECT_EQ(AutoBackupSettings.Folder, QStringLiteral("/media/sicherung/"));
    EXPECT_DOUBLE_EQ(AutoBackupSettings.LastBackup, 0) << "an unreadable date counts as none";
    // The program arguments outlive the test, so the empty list also keeps the switch from
    // reaching later tests. LoadAutoBackupSettings then reads from the settings that are still
    // open.
    InitBasics(QStringList());
    LoadAutoBackupSettings();
    EXPECT_EQ(AutoBackupSettings.Folder, QStringLiteral("/sicherung/"));
}

// Works on local structs and needs no database, since UpdateDerived computes from the fields of
// its own object. Neither derived field follows a change by itself: the call has to come after the
// fields are set.
TEST(DerivedSettings, OccupancyAndUniqueness)
{
    struct Case
    {
        int occupancy;
        int positionFormat;
        bool shown;
    };
    // Mode 0 shows the occupancy and mode 2 hides it in the cases tried here. In mode 1 the
    // position format decides: 2 hides it, 3 and 11 show it.
    for (const Case &c : { Case { 0, 1, true }, Case { 1, 2, false }, Case { 1, 3, true },
             Case { 1, 11, true }, Case { 2, 4, false } }) {
        TDatabaseSettings s;
        s.OccupancyMode = c.occupancy;
        s.RecordingPositionFormat = TTimeIndexFormat(c.positionFormat);
        s.UpdateDerived();
        EXPECT_EQ(s.ShowOccupancy, c.shown) << c.occupancy << "/" << c.positionFormat;
    }
    struct Unique
    {
        bool prefix;
        bool notUnique;
        bool unique;
    };
    // All four combinations: numbers are unique over prefixes unless prefixes are in use and
    // PrefixNotUnique is false.
    for (const Unique &c : { Unique { false, false, true }, Unique { false, true, true },
             Unique { true, true, true }, Unique { true, false, false } }) {
        TDatabaseSettings s;
        s.Prefix = c.prefix;
        s.PrefixNotUnique = c.notUnique;
        s.UpdateDerived();
        EXPECT_EQ(s.NumbersUniqueOverPrefixes, c.unique) << c.prefix << "/" << c.notUnique;
    }
}

// One to four digits give 10^digits - 1, so 2 gives 99. Zero and -1 have no such number and give
// 9999, the same as four digits.
TEST(DerivedSettings, MaxMediumNumber)
{
    // MaxMediumNumber reads the global settings and this test has no fixture, so the whole struct
    // is saved here and put back at the end. The checks in between are EXPECTs, which do not leave
    // the test early.
    const TDatabaseSettings saved = DatabaseSettings;
    const std::pair<int, int> cases[]
        = { { 0, 9999 }, { 1, 9 }, { 2, 99 }, { 3, 999 }, { 4, 9999 }, { -1, 9999 } };
    for (auto [digits, largest] : cases) {
        DatabaseSettings.Digits = digits;
        EXPECT_EQ(MaxMediumNumber(), largest) << digits;
    }
    DatabaseSettings = saved;
}

// Changes fields in memory, calls the three group writers and compares the file that closing
// leaves behind byte for byte. A writer stores its whole group, so the unchanged defaults appear
// as well.
TEST_F(DatabaseSettingsTest, WritersOfTheGroups)
{
    open();
    DatabaseSettings.Digits = 4;
    DatabaseSettings.Separator = QStringLiteral(".");
    DatabaseSettings.MediumInfoInUse[5] = true;
    DatabaseSettings.MediumInfoName[0] = QStringLiteral("Kiste");
    DatabaseSettings.SortByName[lsKlasse] = true; // written by its own check box
    DatabaseSettings.SortByName[lsMedProjekte] = true;
    SaveMediumNumberFormat();
    SaveMedienInfos();
    SaveLookupSortFlags();
    CloseDatabaseIni();
    EXPECT_EQ(DatabaseIni, nullptr);
    // The sections stand in the order of the writer calls, flags are stored as 1 or 0, and a blank
    // line ends each section. "KlasseAZ" is absent although its flag was set, because
    // SaveLookupSortFlags leaves it out.
    QByteArray expected
        = "[Medien-Nummern]\nZiffern=4\nVornullen=1\nPräfix=1\nTrenner=.\nLänge=2\nEindeutig=1\n\n"
          "[Medien-Infos]\nMedAnwInfosA=0\nMedAnwInfosB=0\nMedAnwInfosC=0\nMedAnwInfosD=0\n"
          "MedAnwInfosE=0\nMedAnwInfosF=1\nNameA=Kiste\nNameB=Zus. Info B\nNameC=Zus. Info C\n"
          "NameD=Zus. Info D\nNameE=Zus. Info E\nNameF=Zus. Info F\n\n[Anzeige]\nMedProjekteAZ=1\n";
    // The remaining flags follow in the order of their enum values, so a flag added at the end is
    // expected in the file without a change here.
    for (int i = lsMedStandorte; i < LookupSortFlagCount; ++i)
        expected += LookupSortKey(i).toUtf8() + "=0\n";
    expected += "\n";
    EXPECT_EQ(readBytes(iniPath()), expected);

    SaveMediumNumberFormat(); // no database open: nothing, and no crash
    EXPECT_EQ(ReadLayoutNumber(QStringLiteral("Drucken\\Etiketten")), 0);
}

// The settings go with the database whether or not they could be written;
// the failure reaches the caller, which tells the user.
TEST_F(DatabaseSettingsTest, ClosingFreesTheSettingsAndRaisesAFailedWrite)
{
    open("[Optionen]\nTitelSort=1\n");
    const QString file = folder.file(QStringLiteral("weg/Filme.tx2db"));
    // Points the settings at a subfolder this test does not create, so the write on closing has
    // nowhere to go.
    DatabaseIni->Rename(file, false);
    try {
        CloseDatabaseIni();
        // Records the failure without leaving the test, so the check after the catch block runs
        // either way.
        ADD_FAILURE() << "the failed write was dropped";
    } catch (const EIniFileError &e) {
        // The message must name the file in quotation marks, as this is what the user gets to see.
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(file))) << e.message().toStdString();
    }
    EXPECT_EQ(DatabaseIni, nullptr);
}

// A print set is stored as four hexadecimal digits per element, low byte first, with FFFF as the
// end mark. "6600" is 0x0066, thus 102, and "8200" is 130. Reading reports false for a missing,
// empty or malformed entry and for an element beyond the set.
TEST_F(DatabaseSettingsTest, PrintSets)
{
    open("[Drucken]\nSpalten=00000100660082000300FFFF\nLeer=\nKaputt=0100ZZ\nZuGross=0100D007FFFF\n"
         "OhneEnde=02000500\n");
    TVarSet set = VarSetCreate(215);
    // Gives the set a known content, to show that a refused entry changes nothing. "ZuGross"
    // starts with a valid 1 before its 2000 (D007), and even that 1 must not get in.
    VarSetAssign(set, { 7, 8 });
    EXPECT_FALSE(ReadPrintSet(QStringLiteral("Fehlt"), set));
    EXPECT_FALSE(ReadPrintSet(QStringLiteral("Leer"), set));
    EXPECT_FALSE(ReadPrintSet(QStringLiteral("Kaputt"), set));
    EXPECT_FALSE(ReadPrintSet(QStringLiteral("ZuGross"), set)) << "element 2000 in a set of 0..215";
    for (int e = 0; e <= 215; ++e)
        EXPECT_EQ(VarSetContains(quint16(e), set), e == 7 || e == 8) << "unchanged, element " << e;

    // A successful read replaces the content: 7 and 8 are gone afterwards, not merged with the new
    // elements.
    ASSERT_TRUE(ReadPrintSet(QStringLiteral("Spalten"), set));
    for (int e = 0; e <= 215; ++e)
        EXPECT_EQ(VarSetContains(quint16(e), set), e == 1 || e == 102 || e == 130 || e == 3)
            << "element 0 is taken out, element " << e;
    // The end mark may be missing; the end of the text then ends the list, giving 2 and 5.
    ASSERT_TRUE(ReadPrintSet(QStringLiteral("OhneEnde"), set));
    EXPECT_TRUE(VarSetContains(2, set) && VarSetContains(5, set));

    VarSetAssign(set, { 1, 3 });
    SavePrintSet(QStringLiteral("Neu"), set);
    // Writing adds the end mark: 1 and 3 become 0100, 0300 and FFFF.
    EXPECT_EQ(DatabaseIni->ReadString("Drucken", "Neu", QString()), QStringLiteral("01000300FFFF"));
    // The set came from VarSetCreate and is released by hand.
    VarSetFree(set);
}

// Saves a font and a layout number, checks the text held in memory and reads both back. A font
// name is put below "Drucken\Inhalt\", whereas a layout number takes its full section name. The
// lower-case lookups show that section names are found regardless of case.
TEST_F(DatabaseSettingsTest, PrintFontsAndLayoutNumbers)
{
    open();
    TFont font { QStringLiteral("Arial"), 9, fsBold, 0xFF };
    SavePrintFont(QStringLiteral("Titel"), font);
    SaveLayoutNumber(QStringLiteral("Drucken\\Etiketten"), 4);
    EXPECT_EQ(DatabaseIni->GetText(),
        QStringLiteral("[Drucken\\Inhalt\\Titel]\nName=Arial\nSize=9\nStyle=1\nColor=255\n\n"
                       "[Drucken\\Etiketten]\nLayout=4\n\n"));
    TFont back;
    // The 12 is only the size for a font that is not stored; here the stored 9 wins.
    ReadPrintFont(QStringLiteral("titel"), back, 12);
    EXPECT_EQ(back, font);
    // The variable still holds the bold red font of the previous read, so every field has to be
    // overwritten with a default: Arial, the size passed in, no style and colour 0.
    ReadPrintFont(QStringLiteral("Fehlt"), back, 12);
    EXPECT_EQ(back, (TFont { QStringLiteral("Arial"), 12, 0, 0 }));
    EXPECT_EQ(ReadLayoutNumber(QStringLiteral("drucken\\etiketten")), 4);
    EXPECT_EQ(ReadLayoutNumber(QStringLiteral("Drucken\\Einleger")), 0);
}
