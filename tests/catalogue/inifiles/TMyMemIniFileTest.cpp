// The settings file class: file form, value forms, invalid values.
#include "TMyMemIniFile.h"
#include "FullDisk.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::readBytes;

// Builds the path of a fixture in the test data folder, which the build passes in as a string
// literal macro.
QString dataFile(const char *name)
{
    return QStringLiteral(TVX_TEST_DATA "/") + QLatin1String(name);
}

} // namespace

// Loads a fixture, changes it and compares the saved bytes with a second fixture, so that order,
// spelling and lines that are no key are covered as well as the values.
TEST(MemIniFile, GoldenRoundTrip)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("TVX2_Main.inf"));
    // Works on a copy, because UpdateFile writes back to the path the object was built with.
    ASSERT_TRUE(QFile::copy(dataFile("settings-input.inf"), path));

    TMyMemIniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), (QStringList { "Optionen", "Farben" })) << "sections once, names trimmed";
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("OPTIONEN"), QStringLiteral("ansicht"), 0), 3)
        << "names without regard to case, values trimmed; the first of two equal keys wins";
    EXPECT_EQ(ini.ReadString(QStringLiteral("Farben"), QStringLiteral("Wert"), QString()),
        QStringLiteral("mit = Gleichheitszeichen"));
    EXPECT_FALSE(
        ini.ValueExists(QStringLiteral("Optionen"), QStringLiteral("Eine Zeile ohne Gleichheitszeichen")));
    // Listing a section does not merge equal keys: "Ansicht" and "ansicht" both appear, although a
    // lookup reaches only the first.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("optionen")),
        (QStringList { "Ansicht", "Klänge", "DlgDruck", "ansicht" }));

    // Section and key are given in another spelling on purpose; the write has to find the existing
    // entry instead of adding a new one.
    ini.WriteInteger(QStringLiteral("optionen"), QStringLiteral("ANSICHT"), 4);
    ini.WriteBool(QStringLiteral("Optionen"), QStringLiteral("DlgProgEnde"), false);
    ini.WriteString(QStringLiteral("Neu"), QStringLiteral("Text"), QStringLiteral("  Leerzeichen  "));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Neu"), QStringLiteral("Text"), QString()),
        QStringLiteral("  Leerzeichen  "))
        << "in memory a value keeps its blanks";
    ini.UpdateFile();
    EXPECT_EQ(readBytes(path), readBytes(dataFile("settings-expected.inf")));

    TMyMemIniFile reread(path);
    EXPECT_EQ(reread.ReadString(QStringLiteral("Neu"), QStringLiteral("Text"), QString()),
        QStringLiteral("Leerzeichen"))
        << "across a save and a reload it does not";
    // Nothing was changed since loading, yet the save writes the file: the blanks around
    // "Leerzeichen" disappear from it. They were saved intact before and trimmed only while
    // loading.
    reread.UpdateFile();
    EXPECT_EQ(readBytes(path),
        readBytes(dataFile("settings-expected.inf")).replace("Text=  Leerzeichen  ", "Text=Leerzeichen"))
        << "a second round changes nothing else";
}

TEST(MemIniFile, ReadsWindowsLineEndsAndAByteOrderMark)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.inf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF");
    file.write(readBytes(dataFile("settings-crlf.inf")));
    // Closing flushes the buffered bytes; without it the object below could read an incomplete
    // file.
    file.close();
    TMyMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Datenbanken"), QStringLiteral("Standard"), QString()),
        QStringLiteral("/home/nutzer/Tramvex2-Daten/"));
}

TEST(MemIniFile, AByteOrderMarkCountsOnlyAtTheStartOfTheFile)
{
    // The key itself begins with U+FEFF. Its line therefore starts with the mark, but is not the
    // start of the text, where alone the mark is dropped.
    const QString key = QString(QChar(0xFEFF)) + QStringLiteral("Schlüssel");
    // Built without a path, the object is used through SetText and GetText alone, and UpdateFile
    // is not called on it.
    TMyMemIniFile ini { QString() };
    ini.SetText(QString(QChar(0xFEFF)) + QStringLiteral("[Liste]\n") + key + QStringLiteral("=1\n"));
    EXPECT_EQ(ini.ReadSections(), QStringList({ "Liste" }));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Liste")), QStringList({ key }));
    // Saving and loading again keeps the key whole, however often.
    for (int round = 0; round < 3; ++round)
        ini.SetText(ini.GetText());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Liste"), key, QString()), QStringLiteral("1"));
    // The name without the mark must not match, or the mark would have been lost on the way.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Liste"), QStringLiteral("Schlüssel")));
}

// Every edit shifts keys or sections, and the lookups after it ask for something at or behind the
// shifted place. A lookup that relied on outdated positions would fail here.
TEST(MemIniFile, LookupsFollowEveryChange)
{
    TMyMemIniFile ini { QString() };
    // After merging, section A holds x=1, X=2, x=3 and z=4 in this order, three copies of one key.
    ini.SetText(QStringLiteral("[A]\nx=1\nX=2\n[B]\ny=1\n[a]\nx=3\nz=4\n[C]\nw=1\n"));
    EXPECT_EQ(ini.ReadSections(), QStringList({ "A", "B", "C" })) << "a second [a] merges into [A]";
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("X"), QString()), QStringLiteral("1"))
        << "the first copy of a key wins";
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("z"), QString()), QStringLiteral("4"));
    // Removes just the first matching copy, x=1, so the next lookup of x gives 2 from X=2.
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("2"))
        << "the next copy comes forward";
    ini.WriteString(QStringLiteral("A"), QStringLiteral("neu"), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("z"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("NEU"), QString()), QStringLiteral("5"));
    // With B gone, C moves up one place and must still be found by name.
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("C"), QStringLiteral("w"), QString()), QStringLiteral("1"))
        << "sections after an erased one are still found";
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadSections(), QStringList({ "A", "C", "B" }));
    // The text shows the rules of saving: original spelling, remaining duplicates kept, new keys
    // at the end of their section, a recreated section last, and an empty line after each section.
    EXPECT_EQ(ini.GetText(), QStringLiteral("[A]\nX=2\nx=3\nz=4\nneu=5\n\n[C]\nw=1\n\n[B]\ny=2\n\n"));
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
}

TEST(MemIniFile, NumbersOutsideTheirRangeReadAsTheDefault)
{
    TMyMemIniFile ini { QString() };
    ini.SetText(QStringLiteral("[S]\nklein=-1\nnull=0\ngross=2147483647\nfalsch=x\n"));
    // Reads with default 7 and the permitted range 0 to 10. The default lies inside the range but
    // equals neither limit, so limiting a value to 0 or 10 would be noticed.
    const auto read = [&](const char *key) {
        return ini.ReadInteger(QStringLiteral("S"), QString::fromLatin1(key), 7, 0, 10);
    };
    EXPECT_EQ(read("klein"), 7);
    // The lower limit itself is permitted.
    EXPECT_EQ(read("null"), 0);
    EXPECT_EQ(read("gross"), 7);
    EXPECT_EQ(read("falsch"), 7);
    EXPECT_EQ(read("fehlt"), 7);
}

TEST(MemIniFile, MissingFileAndFailedWrite)
{
    testsupport::TempFolder folder;
    // Building the object on a path that cannot be opened raises nothing and gives empty settings;
    // the trouble surfaces only in UpdateFile.
    TMyMemIniFile ini(folder.file(QStringLiteral("fehlt/x.tx2db")));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Anzeige"), QStringLiteral("AnzBelegung"), 1), 1);
    ini.WriteInteger(QStringLiteral("Anzeige"), QStringLiteral("AnzBelegung"), 2);
    EXPECT_THROW(ini.UpdateFile(), EIniFileError) << "a folder that does not exist";
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Anzeige"), QStringLiteral("AnzBelegung"), 1), 2)
        << "the settings stay in memory";
}

// A settings file that cannot be written says why, in German; one that
// root rewrites for another user stays that user's, with its mode.
TEST(MemIniFile, AFullDiskIsSaidAndARewrittenFileKeepsItsOwner)
{
    testsupport::TempFolder folder;
    const QString file = folder.file(QStringLiteral("Filme.tx2db"));
    testsupport::writeBytes(file, "[Alt]\nWert=1\n");
    TMyMemIniFile ini(file);
    // The long value makes the save large, and its length is checked again at the end of the test,
    // so a shortened file would show.
    ini.WriteString(QStringLiteral("Neu"), QStringLiteral("Text"), QString(5000, QLatin1Char('x')));
    {
        // The full disk lasts only for this block; the saves further down need to succeed again.
        testsupport::ScopedFullDisk full(100);
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "written on a full disk";
        } catch (const EIniFileError &e) {
            EXPECT_EQ(e.message(),
                "Die Einstellungsdatei \"" + file
                    + "\" kann nicht geschrieben werden: der Datenträger ist voll.");
        }
    }
    // The failed save left the old contents whole, so the existing file must not be emptied before
    // the new text is completely written.
    EXPECT_EQ(readBytes(file), QByteArray("[Alt]\nWert=1\n"));

    // Changing a file's owner needs root. The skip stands after the full-disk part, so that part
    // runs for every user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root writes another user's file";
    // The mode exactly, also where Qt's permissions cannot say it (they
    // carry the asking user's rights, which root always has, and no
    // set-group-ID bit).
    for (const mode_t mode : { mode_t(0640), mode_t(0200), mode_t(02640) }) {
        SCOPED_TRACE(mode);
        // The owner is changed before the mode, because chown may clear the set-group-ID bit that
        // chmod sets.
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        // The save runs as root, so a file that was simply replaced by a new one would belong to
        // root afterwards.
        ini.UpdateFile();
        struct stat status = {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(status.st_gid, 65534u);
        // The mask removes the file type bits from st_mode and keeps the permissions together with
        // the set-user-ID, set-group-ID and sticky bits.
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
    EXPECT_EQ(TMyMemIniFile(file).ReadString(QStringLiteral("Neu"), QStringLiteral("Text"), QString()).size(),
        5000);
}

// Erasing a section forgets its place: written again, Datenbanken comes after Infos. Deleting the
// last key, in contrast, leaves its section behind with an empty body.
TEST(MemIniFile, EraseRecreatesAtTheEnd)
{
    TMyMemIniFile ini { QString() };
    ini.WriteString(QStringLiteral("Datenbanken"), QStringLiteral("A"), QStringLiteral("/a/"));
    ini.WriteString(QStringLiteral("Infos"), QStringLiteral("AktVersion"), QStringLiteral("Version 2.15"));
    ini.EraseSection(QStringLiteral("DATENBANKEN"));
    ini.WriteString(QStringLiteral("Datenbanken"), QStringLiteral("B"), QStringLiteral("/b/"));
    ini.DeleteKey(QStringLiteral("infos"), QStringLiteral("aktversion"));
    EXPECT_EQ(ini.GetText(), QStringLiteral("[Infos]\n\n[Datenbanken]\nB=/b/\n\n"));
}

// The stored text of every value form, written through the class.
TEST(MyMemIniFile, WrittenValueForms)
{
    struct Case
    {
        const char *key;
        // Performs the write under test on the object and key it is given, which lets one table
        // cover methods with different parameters.
        std::function<void(TMyMemIniFile &, const QString &)> write;
        const char *stored;
    };
    const Case cases[] = {
        { "Integer", [](TMyMemIniFile &ini, const QString &k) { ini.WriteInteger("S", k, 42); }, "42" },
        { "Negative", [](TMyMemIniFile &ini, const QString &k) { ini.WriteInteger("S", k, -16777211); },
            "-16777211" },
        { "True", [](TMyMemIniFile &ini, const QString &k) { ini.WriteBoolValue("S", k, true); }, "1" },
        { "False", [](TMyMemIniFile &ini, const QString &k) { ini.WriteBoolValue("S", k, false); }, "0" },
        { "Binary",
            [](TMyMemIniFile &ini, const QString &k) {
                // Bytes become two uppercase hexadecimal digits each, in order, with leading zeros
                // kept: 0x0a gives 0A and 0x00 gives 00.
                const quint8 bytes[] = { 0x0a, 0xff, 0x00, 0x7c };
                ini.WriteBinary("S", k, bytes, 4);
            },
            "0AFF007C" },
        { "EmptyBinary", [](TMyMemIniFile &ini, const QString &k) { ini.WriteBinary("S", k, nullptr, 0); },
            "" },
        { "Set",
            [](TMyMemIniFile &ini, const QString &k) {
                // Element n is bit n % 8 of byte n / 8 in five bytes: 0 sets 01 in byte 0, 9 sets
                // 02 in byte 1, and 39 sets 80 in byte 4.
                ini.WriteSet("S", k, TSet40 { 0, 9, 39 });
            },
            "0102000080" },
        { "IntList",
            [](TMyMemIniFile &ini, const QString &k) {
                // A four-byte count comes first, then four bytes per value, lowest byte first:
                // count 2 is 02000000, 1 is 01000000, and 300, or 0x012C, is 2C010000.
                ini.WriteIntList("S", k, { 1, 300 });
            },
            "02000000010000002C010000" },
        { "EmptyList", [](TMyMemIniFile &ini, const QString &k) { ini.WriteIntList("S", k, {}); },
            "00000000" },
        { "NegativeList", [](TMyMemIniFile &ini, const QString &k) { ini.WriteIntList("S", k, { -1 }); },
            "01000000FFFFFFFF" },
        { "DateTime", [](TMyMemIniFile &ini, const QString &k) { ini.WriteDateTime("S", k, 45366.5); },
            "15.03.2024 12:00:00" },
        { "Midnight", [](TMyMemIniFile &ini, const QString &k) { ini.WriteDateTime("S", k, 45366.0); },
            "15.03.2024" },
        { "Text", [](TMyMemIniFile &ini, const QString &k) { ini.WriteString("S", k, "Zus. Info A"); },
            "Zus. Info A" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh object per case, so the whole text can be compared and not just one value.
        TMyMemIniFile ini { QString() };
        c.write(ini, QLatin1String(c.key));
        EXPECT_EQ(ini.GetText(),
            QStringLiteral("[S]\n%1=%2\n\n").arg(QLatin1String(c.key), QString::fromUtf8(c.stored)));
    }
}

TEST(MyMemIniFile, FontForm)
{
    TMyMemIniFile ini { QString() };
    TFont font;
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 12;
    font.Style = fsBold | fsUnderline;
    // Colours are stored as signed decimal numbers: 0xFF000008 taken as 32 bits with a sign is
    // -16777216 + 8 = -16777208.
    font.Color = qint32(0xFF000008);
    ini.SaveFont(QStringLiteral("Drucken\\Inhalt\\Titel"), font);
    EXPECT_EQ(ini.GetText(),
        QStringLiteral(
            "[Drucken\\Inhalt\\Titel]\nName=Times New Roman\nSize=12\nStyle=5\nColor=-16777208\n\n"));
    TFont back;
    // The last argument is the size to use when none is stored; the saved 12 must win over this 8.
    ini.LoadFont(QStringLiteral("drucken\\inhalt\\titel"), back, 8);
    EXPECT_EQ(back, font);

    // Filled with other values first, to show that loading a missing section overwrites the font
    // instead of leaving it as it was.
    TFont missing;
    missing.Name = QStringLiteral("Courier New");
    missing.Style = fsItalic;
    missing.Color = 255;
    ini.LoadFont(QStringLiteral("Fehlt"), missing, 10);
    EXPECT_EQ(missing, (TFont { QStringLiteral("Arial"), 10, 0, 0 }))
        << "Arial of the default size, regular, black";
}

// Stored texts read back: what each form accepts, and what reads as absent.
TEST(MyMemIniFile, ReadValueForms)
{
    struct Case
    {
        const char *stored;
        int integer; // with default -99
        int boolean; // 0, 1, or -1 for "the default" (read with both defaults)
        // The number of bytes if the text consists of whole pairs of hexadecimal digits, otherwise
        // 0.
        int binarySize;
    };
    // The same text is judged by each reader on its own. "42" is the number 42 and also one byte;
    // "0aff" is two bytes but no number, lacking a prefix. Decimal numbers stop at the 32-bit
    // limits, while hexadecimal ones may use all 32 bits, so $FF000005 reads as -16777211 and
    // $100000000 is refused.
    const Case cases[] = {
        { "42", 42, 1, 1 },
        { "-7", -7, 1, 0 },
        { "+7", 7, 1, 0 },
        { "0", 0, 0, 0 },
        { "0x1F", 31, 1, 0 },
        { "$1f", 31, 1, 0 },
        { "$FF000005", -16777211, 1, 0 },
        { "-$10", -16, 1, 0 },
        { "2147483647", 2147483647, 1, 5 },
        { "-2147483648", INT_MIN, 1, 0 },
        { "2147483648", -99, -1, 5 },
        { "$100000000", -99, -1, 0 },
        { "12abc", -99, -1, 0 },
        { "$", -99, -1, 0 },
        { "0x", -99, -1, 0 },
        { "", -99, -1, 0 },
        { "ja", -99, -1, 0 },
        { "0aff", -99, -1, 2 },
        { "0AF", -99, -1, 0 },
        { "0AZZ", -99, -1, 0 },
        { "0A FF", -99, -1, 0 },
        { "ÄÄ", -99, -1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TMyMemIniFile ini { QString() };
        ini.SetText(QStringLiteral("[S]\nK=%1\n").arg(QString::fromUtf8(c.stored)));
        EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.integer);
        // Getting back true for true and false for false proves that the text counts as absent;
        // one read alone could be chance.
        if (c.boolean < 0) {
            EXPECT_TRUE(ini.ReadBoolValue("S", "K", true));
            EXPECT_FALSE(ini.ReadBoolValue("S", "K", false));
        } else {
            // The default passed is the opposite of the expected result, so a match can only come
            // from the stored text. Numbers other than 0, negative ones too, read as true.
            EXPECT_EQ(ini.ReadBoolValue("S", "K", c.boolean == 0), c.boolean == 1);
        }
        EXPECT_EQ(ini.ReadBinarySize("S", "K"), c.binarySize);
    }
}

// Text must be checked completely before the first byte is copied. Kaputt has the right length and
// four valid bytes before its bad end, and still nothing may reach the buffer.
TEST(MyMemIniFile, BinaryOfTheWrongSizeLeavesTheBufferAlone)
{
    TMyMemIniFile ini { QString() };
    ini.SetText(
        QStringLiteral("[S]\nVier=01020304\nFuenf=0102000080\nKaputt=01020000ZZ\nUngerade=010200008\n"));
    quint8 buffer[5] = { 9, 9, 9, 9, 9 };
    EXPECT_FALSE(ini.ReadBinary("S", "Vier", buffer, 5));
    EXPECT_FALSE(ini.ReadBinary("S", "Kaputt", buffer, 5));
    EXPECT_FALSE(ini.ReadBinary("S", "Ungerade", buffer, 5));
    EXPECT_FALSE(ini.ReadBinary("S", "Fehlt", buffer, 5));
    EXPECT_EQ(std::vector<int>(buffer, buffer + 5), (std::vector<int> { 9, 9, 9, 9, 9 }));
    EXPECT_TRUE(ini.ReadBinary("S", "Fuenf", buffer, 5));
    EXPECT_EQ(std::vector<int>(buffer, buffer + 5), (std::vector<int> { 1, 2, 0, 0, 0x80 }));

    TSet40 set { 3, 4 };
    EXPECT_FALSE(ini.ReadSet("S", "Vier", set));
    EXPECT_EQ(set, (TSet40 { 3, 4 })) << "a set of the wrong length keeps the set";
    EXPECT_FALSE(ini.ReadSet("S", "Kaputt", set));
    EXPECT_EQ(set, (TSet40 { 3, 4 }));
    // The five bytes 01 02 00 00 80 decode to elements 0, 9 and 39, the reverse of what WriteSet
    // stores.
    EXPECT_TRUE(ini.ReadSet("S", "Fuenf", set));
    EXPECT_EQ(set.Elements(), (QList<int> { 0, 9, 39 }));
}

// The stored count and the stored bytes may disagree; the smaller of the two decides how many
// values are read. Text that is not valid hexadecimal throughout gives no values, even those
// before the damage.
TEST(MyMemIniFile, IntegerLists)
{
    struct Case
    {
        const char *stored;
        std::vector<int> values; // (Qt 6.4 compares two empty QLists through a null pointer)
    };
    const Case cases[] = {
        { "02000000010000002C010000", { 1, 300 } },
        { "03000000010000002C010000", { 1, 300 } }, // a larger count appends only what is stored
        { "01000000010000002C010000", { 1 } }, // a smaller count appends only as many
        { "02000000010000002C01", { 1 } }, // a value cut short is not read
        { "FFFFFFFF01000000", {} }, // a negative count
        { "0200", {} }, // no whole count
        { "", {} }, { "0200000001000000ZZ010000", {} }, // not a binary value at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TMyMemIniFile ini { QString() };
        ini.SetText(QStringLiteral("[S]\nL=%1\n").arg(QLatin1String(c.stored)));
        // Starts with old contents, so the comparison also shows that reading replaces the list
        // and does not add to it.
        QList<int> list { 7, 7, 7 };
        ini.ReadIntList("S", "L", list);
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.values);
    }
    TMyMemIniFile ini { QString() };
    QList<int> list { 5 };
    ini.ReadIntList("S", "Fehlt", list);
    EXPECT_TRUE(list.isEmpty()) << "a missing key leaves the list empty";
}

TEST(MyMemIniFile, DateTimes)
{
    struct Case
    {
        const char *stored;
        double value; // -1: the default
    };
    // The value counts days from 30.12.1899, with the time as a fraction: 12:00 is .5 and 06:00 is
    // .25. Single-digit days and months and a time without seconds are accepted, but dates that do
    // not exist, such as 31 February, are not.
    const Case cases[] = {
        { "15.03.2024 12:00:00", 45366.5 },
        { "15.03.2024", 45366.0 },
        { "5.3.2024 06:00", 45356.25 },
        { "30.12.1899", 0.0 },
        { "31.02.2024", -1 },
        { "15.03.2024 25:00:00", -1 },
        { "2024-03-15", -1 },
        { "gestern", -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TMyMemIniFile ini { QString() };
        ini.SetText(QStringLiteral("[Auto-Sicherung]\nDatum=%1\n").arg(QLatin1String(c.stored)));
        EXPECT_DOUBLE_EQ(ini.ReadDateTime("Auto-Sicherung", "Datum", -1), c.value);
    }
}
