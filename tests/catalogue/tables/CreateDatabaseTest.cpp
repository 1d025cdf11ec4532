/*
 * Runs CreateDatabaseTables on a temporary folder and checks what it leaves on disk and what it
 * tells the user. The fixture hangs a recording window object and a counting progress line into
 * the global hooks, and a test can make the progress line throw to break off a run half way.
 * Afterwards the stored tables are read back through the engine, with the catalogue password put
 * into the session just for the reading. Test pictures differ in their pixels, so a stored picture
 * can be turned back into the name of its file. The full content is compared with a golden text
 * file through a line diff, the rest by row counts, messages and call order.
 */
#include "CreateDatabase.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "EngineError.h"
#include "ProgressIndicator.h"
#include "Session.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// The order matters: AllPictureNames puts these seven first, and the position of a name there, 0
// to 6 here, decides the pixels that WriteFixturePictures draws for it.
const QStringList &OptionPictureNames()
{
    static const QStringList names { QStringLiteral("KatLeer"), QStringLiteral("OptLongPlay"),
        QStringLiteral("OptSW"), QStringLiteral("OptTeilweiseSW"), QStringLiteral("OptBreitbild"),
        QStringLiteral("OptStereo"), QStringLiteral("OptZweikanal") };
    return names;
}

// Kept in the row order of TVX2-Piktogramme. Tests compare row i of that table with name i of this
// list, and the message about missing pictograms must name the files in the same order. In
// AllPictureNames these 25 names take the positions 7 to 31.
const QStringList &PictogramNames()
{
    static const QStringList names { QStringLiteral("KatUnbekannt"), QStringLiteral("KatLücke"),
        QStringLiteral("KatSpielfilm"), QStringLiteral("KatSerie"), QStringLiteral("KatReportage"),
        QStringLiteral("KatSport"), QStringLiteral("KatUnterhaltung"), QStringLiteral("KatKinder"),
        QStringLiteral("KatSonstiges"), QStringLiteral("KatFamilie"), QStringLiteral("KatReise"),
        QStringLiteral("KatDokumentation"), QStringLiteral("KatAuftragsfilm"), QStringLiteral("KatIndustrie"),
        QStringLiteral("KatTrickfilm"), QStringLiteral("KatSchule"), QStringLiteral("PersRegie"),
        QStringLiteral("PersDarsteller"), QStringLiteral("PersMusik"), QStringLiteral("PersModeration"),
        QStringLiteral("PersBuch"), QStringLiteral("PersKamera"), QStringLiteral("PersSprecher"),
        QStringLiteral("PersTechnik"), QStringLiteral("PersTricks") };
    return names;
}

QStringList AllPictureNames()
{
    return OptionPictureNames() + PictogramNames();
}

// Pictures compared by their pixels, whatever depth their file had.
QImage Pixels(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Answers the windows of creation and writes down what was asked.
class RecordingWindows final : public TCreateDatabaseWindows
{
public:
    // Every call goes into one list, whatever its kind, so that a test can check the order of
    // status texts, message processing and messages against each other.
    void ShowStatus(const QString &text) override { calls << QStringLiteral("show ") + text; }
    void HideStatus() override { calls << QStringLiteral("hide"); }
    void ProcessMessages() override { calls << QStringLiteral("process"); }
    // The short entry in calls fixes when the message came, the copy in messages keeps its texts
    // for a closer look. Every message is answered with 1.
    int ShowMessage(const TWindowMessage &message) override
    {
        calls << QStringLiteral("message ") + message.Name;
        messages.push_back(message);
        return 1;
    }

    QStringList calls;
    std::vector<TWindowMessage> messages;
};

// Counts the run; can fail at a chosen step, as any table routine may.
class CountingProgress final : public ProgressIndicator
{
public:
    // Sets the step count back but not starts and finishes, which add up over several runs. The
    // reset is what lets failAtStep count from the beginning of each run.
    void Start(int count, bool, bool) override
    {
        starts.append(count);
        steps = 0;
    }
    void Step() override
    {
        // Counts first and compares afterwards, so failAtStep = 1 throws on the very first step.
        // The exception leaves through the creation routine, just as an engine error there would.
        if (++steps == failAtStep)
            throw engine::EngineError(engine::ErrorCode::General, QStringLiteral("Schreibfehler (Test)"));
    }
    void SetPosition(int) override { }
    void Finish() override { ++finishes; }

    QList<int> starts;
    int steps = 0;
    int finishes = 0;
    // With -1 no step fails, because steps is at least 1 when it is compared.
    int failAtStep = -1;
};

// The words used for field types in the golden listing; changing one here means changing
// data/new-database.txt as well. The switch has no default, so a compiler can warn when an
// enumerator is added, and an unhandled value shows as "?" in the listing.
QString TypeName(engine::FieldType type)
{
    switch (type) {
    case engine::FieldType::Alpha:
        return QStringLiteral("alpha");
    case engine::FieldType::Short:
        return QStringLiteral("short");
    case engine::FieldType::Long:
        return QStringLiteral("long");
    case engine::FieldType::Auto:
        return QStringLiteral("auto");
    case engine::FieldType::Number:
        return QStringLiteral("number");
    case engine::FieldType::Logical:
        return QStringLiteral("logical");
    case engine::FieldType::Timestamp:
        return QStringLiteral("timestamp");
    case engine::FieldType::Memo:
        return QStringLiteral("memo");
    case engine::FieldType::FormattedMemo:
        return QStringLiteral("fmemo");
    case engine::FieldType::Binary:
        return QStringLiteral("binary");
    case engine::FieldType::Graphic:
        return QStringLiteral("graphic");
    }
    return QStringLiteral("?");
}

// Holds the folders, the recording objects and the pixels of the pictures written for one test.
// Tests may point tablesFolder at another folder; Listing, RowCount and Pictures then read from
// there.
class CreateDatabaseTest : public ::testing::Test
{
protected:
    // Creates both folders empty and installs the recording objects before a test body runs.
    // Pictures are not written here, because some tests need the bitmap folder empty or
    // incomplete.
    void SetUp() override
    {
        tablesFolder = home.file(QStringLiteral("Neu/DB"));
        bitmaps = home.file(QStringLiteral("Bitmaps"));
        QDir().mkpath(tablesFolder);
        QDir().mkpath(bitmaps);
        SetCreateDatabaseWindows(&windows);
        SetProgressLine(&progress);
        SetBitmapFolder(bitmaps);
    }

    // The hooks and the session outlive the test, while windows and progress are members of the
    // fixture and die with it. The pointers are therefore taken back here, before the members are
    // destroyed, and tables are closed while the temporary folder still exists.
    void TearDown() override
    {
        CloseAllTables();
        SetCreateDatabaseWindows(nullptr);
        SetProgressLine(nullptr);
        SetBitmapFolder(QString());
        engine::Session::instance().removeAllPasswords();
    }

    // A picture of its own for every default bitmap, so that each row's
    // picture can be traced back to its file.
    void WriteFixturePictures(const QStringList &skip = {})
    {
        // Position i in this list is drawn into the picture twice: in binary as black pixels in
        // row 5, and as the place of one dark blue pixel from row 10 on. For i = 5 the black
        // pixels are at x = 0 and x = 4 and the blue one is at (5, 10).
        const QStringList names = AllPictureNames();
        for (int i = 0; i < names.size(); ++i) {
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(QColor(0xFF, 0x00, 0xFF));
            // Six bits tell 64 pictures apart, enough for the 32 names. Bit n sits at x = 2n, so
            // the columns used are 0, 2, 4, 6, 8 and 10.
            for (int bit = 0; bit < 6; ++bit) {
                if (i & (1 << bit))
                    image.setPixel(2 * bit, 5, qRgb(0, 0, 0));
            }
            // Twenty positions fit in one row, then the next row follows: i = 31 lands at (11,
            // 11). Picture 0 has no black pixel at all, so this one is what sets it off from a
            // plain background.
            image.setPixel(i % 20, 10 + i / 20, qRgb(0, 0, 0x80));
            // Skipped pictures are remembered too. Should one of them turn up in a table after
            // all, PictureName gives its name instead of "<?>".
            fixture[names[i]] = Pixels(image);
            if (!skip.contains(names[i])) {
                ASSERT_TRUE(image.save(QDir(bitmaps).filePath(names[i] + QStringLiteral(".bmp")), "BMP"));
            }
        }
    }

    // The file a stored picture came from, by its pixels.
    QString PictureName(const QByteArray &bytes) const
    {
        // Decoded strictly as BMP, so a field that is empty or holds something else gives a null
        // image and ends in the first answer below.
        const QImage image = QImage::fromData(bytes, "BMP");
        if (image.isNull() || image.size() != QSize(20, 20))
            return QStringLiteral("<no 20 x 20 bitmap>");
        const QImage pixels = Pixels(image);
        // The map is filled by WriteFixturePictures or by the test itself. When it is empty, a
        // stored picture can only turn out as the built-in one or as unknown.
        for (const auto &[name, picture] : fixture) {
            if (picture == pixels)
                return QStringLiteral("<%1>").arg(name);
        }
        // Checked after the fixture pictures, so a file with the same pixels as the built-in
        // picture would be reported under its file name.
        if (pixels == Pixels(BmpKatUnbekannt()))
            return QStringLiteral("<built-in>");
        // A bitmap of the right size that matches neither a fixture picture nor the built-in one.
        // It is given back as text, so the wrong row shows up in the diff or comparison instead of
        // ending the test.
        return QStringLiteral("<?>");
    }

    // Gives one field value as the golden file spells it. Texts stand in quotes so that blanks at
    // their end stay visible, and binary fields show just their length.
    static QString ValueText(const engine::Table &table, int i)
    {
        switch (table.field(i).type) {
        case engine::FieldType::Alpha:
        case engine::FieldType::Memo:
        case engine::FieldType::FormattedMemo:
            return QLatin1Char('"') + table.asString(i) + QLatin1Char('"');
        case engine::FieldType::Logical:
            return table.asBoolean(i) ? QStringLiteral("true") : QStringLiteral("false");
        case engine::FieldType::Number:
        case engine::FieldType::Timestamp:
            // QString::number prints a double with six significant digits unless told otherwise,
            // so 1234567 reads 1.23457e+06 and two values that differ further back look the same
            // in the listing.
            return QString::number(table.asFloat(i));
        case engine::FieldType::Binary:
            return QStringLiteral("<%1 bytes>").arg(table.asBytes(i).size());
        default:
            // Takes the whole-number types. Graphic fields do not get here from Listing, which
            // sends them to PictureName.
            return QString::number(table.asInteger(i));
        }
    }

    // Every table of the catalogue as stored, with its rows in the order
    // they were written; the listing format of data/new-database.txt.
    QStringList Listing()
    {
        // Has to come before the tables are opened, since the protected ones refuse a session
        // without the password.
        engine::Session::instance().addPassword(CatalogueTablePassword());
        const auto database = engine::Database::open(tablesFolder);
        QStringList lines;
        // Goes by the schema and not by what the database holds, so the tables come in a fixed
        // order and one that was not created is reported by name.
        for (const engine::TableDef &schema : CatalogueTables()) {
            const engine::TableDef *stored = database->tableDef(schema.name);
            if (!stored) {
                lines << QStringLiteral("missing table ") + schema.name;
                continue;
            }
            lines << QStringLiteral("table ") + stored->name
                    + (database->isProtected(stored->name) ? QStringLiteral(" protected") : QString());
            for (const engine::FieldDef &field : stored->fields) {
                QString line = QStringLiteral("field %1 %2").arg(field.name, TypeName(field.type));
                // Size 0 belongs to types without a length of their own and is left out, so a line
                // ends with the type word.
                if (field.size != 0)
                    line += QStringLiteral(" %1").arg(field.size);
                lines << line;
            }
            for (const engine::IndexDef &index : stored->indexes) {
                // An index without a name is written as "-" and its fields are joined with
                // semicolons. An unnamed primary and unique index on LfdNr reads "index - LfdNr
                // primary unique".
                QString line = QStringLiteral("index %1 %2")
                                   .arg(index.name.isEmpty() ? QStringLiteral("-") : index.name,
                                       index.fields.join(';'));
                if (index.primary)
                    line += QStringLiteral(" primary");
                if (index.unique)
                    line += QStringLiteral(" unique");
                if (index.caseInsensitive)
                    line += QStringLiteral(" ci");
                lines << line;
            }
            engine::Table table;
            table.setDatabaseName(tablesFolder);
            table.setTableName(stored->name);
            // The database is still held open by the local variable above, so the table is opened
            // shared beside it.
            table.setExclusive(false);
            table.open();
            std::vector<std::pair<std::int64_t, QString>> rows;
            for (table.first(); !table.eof(); table.next()) {
                QString row = QStringLiteral("row");
                for (int i = 0; i < table.fieldCount(); ++i) {
                    // Null fields are left out of the line. An empty text therefore looks
                    // different from a null: it appears as a pair of quotes.
                    if (table.isNull(i))
                        continue;
                    const QString value = table.field(i).type == engine::FieldType::Graphic
                        ? PictureName(table.asBytes(i))
                        : ValueText(table, i);
                    // Both texts go in with a single arg call, which replaces the two markers at
                    // once. A stored value that contains something like %1 thus stays as it is.
                    row += QStringLiteral(" %1=%2").arg(table.field(i).name, value);
                }
                rows.emplace_back(table.rowId(), row);
            }
            table.close();
            // The walk gives the rows in the order of the open table, which need not be the order
            // of writing. Sorting by the row number restores that, and the text counts only if two
            // numbers were equal.
            std::sort(rows.begin(), rows.end());
            for (const auto &row : rows)
                lines << row.second;
        }
        // Missing tables are named above; this line shows up when the totals differ, so a surplus
        // table that the schema does not know is noticed as well.
        if (database->tableNames().size() != CatalogueTables().size())
            lines << QStringLiteral("tables in all: %1").arg(database->tableNames().size());
        // Clears all passwords of the session, including one a test added itself. A test that
        // needs a password afterwards has to add it again.
        engine::Session::instance().removeAllPasswords();
        return lines;
    }

    // Opens and closes the table on its own and leaves the session without a password, so it can
    // be called between other checks. A failure to open comes out as an exception and fails the
    // test.
    std::int64_t RowCount(const QString &tableName)
    {
        engine::Session::instance().addPassword(CatalogueTablePassword());
        engine::Table table;
        table.setDatabaseName(tablesFolder);
        table.setTableName(tableName);
        table.setExclusive(false);
        table.open();
        const std::int64_t count = table.recordCount();
        table.close();
        engine::Session::instance().removeAllPasswords();
        return count;
    }

    // The stored pictures of a table's graphic field, in row order.
    QStringList Pictures(const QString &tableName, const QString &fieldName)
    {
        // Same frame as in RowCount: password in, shared open, and password out at the end, so
        // that later session checks start from nothing.
        engine::Session::instance().addPassword(CatalogueTablePassword());
        engine::Table table;
        table.setDatabaseName(tablesFolder);
        table.setTableName(tableName);
        table.setExclusive(false);
        table.open();
        QStringList names;
        const int field = table.findField(fieldName);
        for (table.first(); !table.eof(); table.next())
            names << PictureName(table.asBytes(field));
        table.close();
        engine::Session::instance().removeAllPasswords();
        return names;
    }

    // Declared before the other members and so destroyed after them.
    testsupport::TempFolder home;
    QString tablesFolder;
    QString bitmaps;
    RecordingWindows windows;
    CountingProgress progress;
    std::map<QString, QImage> fixture;
};

// Gives the lines that count, each with its number in the file, starting at 1. Skipped lines are
// numbered too, so the number in a diff is the one an editor shows. A file that cannot be opened
// gives an empty list, which the caller must check.
std::vector<std::pair<int, QString>> ReadGolden(const QString &path)
{
    std::vector<std::pair<int, QString>> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int number = 0;
    while (!in.atEnd()) {
        ++number;
        QString line = in.readLine();
        // Leading blanks only indent; trailing blanks inside quotes count.
        while (line.startsWith(QLatin1Char(' ')))
            line.remove(0, 1);
        // Tested after the indentation is gone, so an indented comment line is skipped too and a
        // line of blanks counts as empty.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines.emplace_back(number, line);
    }
    return lines;
}

// A line diff, so that one wrong row shows as that row alone.
QString Diff(const std::vector<std::pair<int, QString>> &expected, const QStringList &actual)
{
    const size_t n = expected.size();
    const size_t m = size_t(actual.size());
    // common[i][j] is the number of lines that the rest of expected from i and the rest of actual
    // from j can still share in the same order. The extra row and column stay 0 and stand for an
    // exhausted side.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end, because each cell needs the ones below and to the right of it. The test
    // comes before the decrement, which lets an unsigned index run down to 0 without wrapping.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = expected[i].second == actual[qsizetype(j)]
                ? common[i + 1][j + 1] + 1
                : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    QString out;
    size_t i = 0, j = 0;
    // Walks both lists forward. Where the lines differ, it drops the one whose loss keeps more
    // lines in common, and on a tie the database line goes first. Testing i == n before the table
    // lookup keeps the walk from reading past the last row.
    while (i < n || j < m) {
        if (i < n && j < m && expected[i].second == actual[qsizetype(j)]) {
            ++i;
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            out += QStringLiteral("  only in the database:  %1\n").arg(actual[qsizetype(j)]);
            ++j;
        } else {
            // The number goes in first and the row text last, so percent signs inside the row are
            // not taken for markers.
            out += QStringLiteral("  only in golden line %1: %2\n")
                       .arg(expected[i].first)
                       .arg(expected[i].second);
            ++i;
        }
    }
    return out;
}

// Compares fields, indexes, protection and rows of a complete new database at once. The golden
// file names pictures by their file, so the fixture pictures must be in place before the creation.
TEST_F(CreateDatabaseTest, NewDatabaseMatchesTheHandWrittenListing)
{
    WriteFixturePictures();
    CreateDatabaseTables(tablesFolder);

    const QString path = QStringLiteral(TVX_TEST_DATA "/new-database.txt");
    const auto golden = ReadGolden(path);
    // Without this stop, an unreadable file would show up as a diff listing the whole database.
    ASSERT_FALSE(golden.empty()) << "cannot read " << path.toStdString();
    const QString diff = Diff(golden, Listing());
    EXPECT_TRUE(diff.isEmpty()) << "the new database differs from " << path.toStdString() << ":\n"
                                << diff.toStdString();

    // Every picture was found: no message.
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(CreateDatabaseTest, StatusProgressAndSessionAroundTheCreation)
{
    WriteFixturePictures();
    CreateDatabaseTables(tablesFolder);

    // Stops the test before the entries are accessed by index below.
    ASSERT_GE(windows.calls.size(), 3);
    EXPECT_EQ(windows.calls[0], QStringLiteral("show Datenbank-Tabellen werden erzeugt ..."));
    EXPECT_EQ(windows.calls[1], QStringLiteral("process"));
    EXPECT_EQ(windows.calls.last(), QStringLiteral("hide"));
    EXPECT_EQ(progress.starts, QList<int> { 40 });
    // One step per table the run makes by itself: the pool and link tables
    // of the seven built-in person categories come with their rows.
    EXPECT_EQ(progress.steps, int(CatalogueTables().size()) - 2 * 7);
    EXPECT_EQ(progress.finishes, 1);

    // The password is gone from the session again: the protected tables,
    // and only those, no longer open; the catalogue's password opens them.
    const auto database = engine::Database::open(tablesFolder);
    for (const engine::TableDef &definition : CatalogueTables()) {
        const bool isProtected = IsProtectedCatalogueTable(definition.name);
        // Runs while the session holds no password, so the answer must be no exactly for the
        // protected tables.
        EXPECT_EQ(database->sessionMayOpen(definition.name), !isProtected) << definition.name.toStdString();
    }
    // A password in the session is not enough; it has to be the right one. It stays there while
    // the catalogue's own password is added next, so the two must get along.
    engine::Session::instance().addPassword(QStringLiteral("irgendein Passwort"));
    EXPECT_FALSE(database->sessionMayOpen(QStringLiteral("TVX2-Medien")));
    engine::Session::instance().addPassword(CatalogueTablePassword());
    for (const QString &name : ProtectedCatalogueTables())
        EXPECT_TRUE(database->sessionMayOpen(name)) << name.toStdString();
    EXPECT_EQ(CatalogueTables().size(), database->tableNames().size());
    EXPECT_FALSE(database->hasTable(StwPoolTableName(1)));
}

// With no file to load, both tables fall back to the built-in picture for all rows, and each
// reports its missing files in one message: options first, pictograms second.
TEST_F(CreateDatabaseTest, EmptyBitmapFolderReportsBothTablesAndUsesTheBuiltInPicture)
{
    CreateDatabaseTables(tablesFolder);

    ASSERT_EQ(windows.messages.size(), 2u);
    // Read back instead of using bitmaps, because the folder is kept with a slash at its end and
    // appears in the message in that form.
    const QString folder = BitmapFolder();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    // The five %s take the five Args in order. The first three carry the endings: "", "e" and "n"
    // give "Folgende Standard-Piktogramme konnten".
    const QStringList expectedInfo { QStringLiteral("Folgende%s Standard-Piktogramm%s konnte%s nicht "),
        QStringLiteral("aus dem Verzeichnis "), QStringLiteral("\"%s\""), QStringLiteral("geladen werden:"),
        QString(), QStringLiteral("%s"), QString(),
        QStringLiteral("Es wurde ein Default-Piktogramm verwenden.") };
    // Sorted without regard to case, which is why OptStereo stands before OptSW, and broken into
    // lines of at most 45 characters. The first line has 30; " OptLongPlay.bmp" would make it 46,
    // so that name starts the next line.
    const QString optionNames = QStringLiteral("KatLeer.bmp, OptBreitbild.bmp,\r\n"
                                               "OptLongPlay.bmp, OptStereo.bmp, OptSW.bmp,\r\n"
                                               "OptTeilweiseSW.bmp, OptZweikanal.bmp");
    QStringList pictogramFiles;
    for (const QString &name : PictogramNames())
        pictogramFiles << name + QStringLiteral(".bmp");
    // The pictogram names are neither sorted nor broken into lines, unlike the option names beside
    // them.
    const QString expectedNames[] = { optionNames, pictogramFiles.join(QStringLiteral(", ")) };
    for (size_t i = 0; i < 2; ++i) {
        const TWindowMessage &message = windows.messages[i];
        EXPECT_EQ(message.Name, QStringLiteral("MsgNoPics"));
        EXPECT_EQ(message.Type, TWindowMessage::Kind::Warning);
        EXPECT_EQ(message.Title, QStringLiteral("Problem beim Laden der Piktogramme"));
        EXPECT_EQ(message.Info, expectedInfo);
        EXPECT_EQ(message.Args,
            (QStringList { QString(), QStringLiteral("e"), QStringLiteral("n"), folder, expectedNames[i] }));
        // Each line of Info ends with a line feed in the finished text, and the empty one before
        // the names leaves a blank line.
        EXPECT_TRUE(message.Text().startsWith(QStringLiteral(
            "Folgende Standard-Piktogramme konnten nicht \naus dem Verzeichnis \n\"%1\"\ngeladen werden:\n\n")
                                                  .arg(folder)))
            << message.Text().toStdString();
    }
    // Measures the expected text, which was found equal to the message's own above.
    for (const QString &line : optionNames.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 45) << line.toStdString();

    // The option message comes as soon as its table is done, the pictogram
    // message with the pictograms, and the status popup closes last.
    EXPECT_EQ(windows.calls.indexOf(QStringLiteral("message MsgNoPics")), 2);
    EXPECT_EQ(windows.calls.last(), QStringLiteral("hide"));

    // Both tables are complete, every picture the built-in one.
    EXPECT_EQ(Pictures(QStringLiteral("TVX2-AufnOpts"), QStringLiteral("Symbol")),
        QStringList(32, QStringLiteral("<built-in>")));
    // WriteFixturePictures was not called here, so a picture that is not the built-in one would
    // read "<?>".
    EXPECT_EQ(Pictures(QStringLiteral("TVX2-Piktogramme"), QStringLiteral("Bitmap")),
        QStringList(25, QStringLiteral("<built-in>")));
}

// Creates a database per case, with some pictures absent or unreadable, and checks that just these
// are named and replaced.
TEST_F(CreateDatabaseTest, SingleMissingOrUnreadablePicturesAreNamedAlone)
{
    struct Case
    {
        // Also used as the name of the folder for the case, so the titles must differ.
        const char *title;
        QStringList missing; // files not written
        QStringList garbage; // files written with content that is no bitmap
        QStringList expected; // the fifth argument of each message, in order
    };
    // Message order is options, then pictograms. The fourth case lists KatLücke first but expects
    // KatUnbekannt first, which shows that pictograms are named in table order; the last case
    // shows that options are named by alphabet.
    const Case cases[] = {
        { "one pictogram", { QStringLiteral("KatSport") }, {}, { QStringLiteral("KatSport.bmp") } },
        // KatLeer stands behind 26 options and is named once.
        { "the empty option picture", { QStringLiteral("KatLeer") }, {}, { QStringLiteral("KatLeer.bmp") } },
        { "one of each table", { QStringLiteral("KatLücke") }, { QStringLiteral("OptSW") },
            { QStringLiteral("OptSW.bmp"), QStringLiteral("KatLücke.bmp") } },
        { "pictograms in the order of failure",
            { QStringLiteral("KatLücke"), QStringLiteral("KatUnbekannt") }, {},
            { QStringLiteral("KatUnbekannt.bmp, KatLücke.bmp") } },
        { "options sorted", { QStringLiteral("OptLongPlay"), QStringLiteral("OptBreitbild") }, {},
            { QStringLiteral("OptBreitbild.bmp, OptLongPlay.bmp") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Removes the files of the case before, which would otherwise make up for a missing
        // picture.
        QDir(bitmaps).removeRecursively();
        QDir().mkpath(bitmaps);
        WriteFixturePictures(c.missing);
        for (const QString &name : c.garbage) {
            // Written over the good picture that was just saved. The content begins with BM, the
            // mark of a BMP file, but has no valid header after it, so the file is there and fails
            // while it is decoded.
            QFile file(QDir(bitmaps).filePath(name + QStringLiteral(".bmp")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BM not really a bitmap");
        }
        // A fresh folder for each case, since tables that exist already stop the creation. The
        // test does not make the folder beforehand.
        const QString folder = home.file(QStringLiteral("%1/DB").arg(QLatin1String(c.title)));
        windows.messages.clear();
        // Pictures and RowCount read from this member, so it has to follow the folder of the case.
        tablesFolder = folder;
        CreateDatabaseTables(folder);

        ASSERT_EQ(windows.messages.size(), size_t(c.expected.size()));
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            const TWindowMessage &message = windows.messages[size_t(i)];
            // A comma in the expected names means more than one file and so the plural. For one
            // file the first three arguments are "s", "" and "", giving "Folgendes
            // Standard-Piktogramm konnte".
            const bool one = !c.expected[i].contains(QLatin1Char(','));
            EXPECT_EQ(message.Args[0], one ? QStringLiteral("s") : QString());
            EXPECT_EQ(message.Args[1], one ? QString() : QStringLiteral("e"));
            EXPECT_EQ(message.Args[2], one ? QString() : QStringLiteral("n"));
            EXPECT_EQ(message.Args[4], c.expected[i]);
            if (one) {
                EXPECT_TRUE(message.Text().startsWith(
                    QStringLiteral("Folgendes Standard-Piktogramm konnte nicht \n")));
            }
        }
        // The missing ones show the built-in picture, the others their own.
        const QStringList pictograms = Pictures(QStringLiteral("TVX2-Piktogramme"), QStringLiteral("Bitmap"));
        ASSERT_EQ(pictograms.size(), PictogramNames().size());
        for (qsizetype i = 0; i < pictograms.size(); ++i) {
            const QString &name = PictogramNames()[i];
            // An unreadable file counts just like a missing one: its row gets the built-in
            // picture.
            const bool lost = c.missing.contains(name) || c.garbage.contains(name);
            EXPECT_EQ(pictograms[i], lost ? QStringLiteral("<built-in>") : QStringLiteral("<%1>").arg(name));
        }
        // Lost option pictures do not cost any rows.
        EXPECT_EQ(RowCount(QStringLiteral("TVX2-AufnOpts")), 32);
    }
}

// Breaks the run off at three points and checks the same things after each: no files, no open
// tables, status popup closed, password gone. Since all failures use the same folder, each run
// also proves that the one before left nothing in its way.
TEST_F(CreateDatabaseTest, FailureLeavesTheFolderAsItWas)
{
    WriteFixturePictures();
    // The run has one step per finished table: fail on the first, in the
    // middle (after the person tables) and on the last.
    for (const int failAt : { 1, 30, 39 }) {
        SCOPED_TRACE(failAt);
        // Cleared so that the last entry checked below belongs to this run.
        windows.calls.clear();
        progress.failAtStep = failAt;
        EXPECT_THROW(CreateDatabaseTables(tablesFolder), engine::EngineError);

        EXPECT_FALSE(QFileInfo::exists(engine::Database::catalogueFile(tablesFolder)));
        // Checks the whole folder, not just the catalogue file, so that temporary or helper files
        // would be noticed too.
        EXPECT_EQ(QDir(tablesFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        EXPECT_EQ(windows.calls.last(), QStringLiteral("hide"));
        QList<TMyTable *> open;
        GetActiveTables(open);
        EXPECT_TRUE(open.isEmpty());
        // The session holds no password any more.
        EXPECT_FALSE(engine::Session::instance().holdsPasswordFor(
            "salt", engine::Session::hashPassword(CatalogueTablePassword(), "salt")));
    }

    // Nothing is left over that would stop a second attempt.
    progress.failAtStep = -1;
    CreateDatabaseTables(tablesFolder);
    // The row counts show that the second attempt also filled its tables and did not merely create
    // them.
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Kategorien")), 15);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Piktogramme")), 25);
}

// The clean-up after a failure must remove what the run itself made but spare a table that was
// there before.
TEST_F(CreateDatabaseTest, FolderWithATableAlreadyKeepsOnlyThatTable)
{
    WriteFixturePictures();
    {
        // The inner block releases this database object before the creation opens the folder
        // itself.
        const auto database = engine::Database::open(tablesFolder, engine::Database::Mode::Create);
        database->createTable(CatalogueTable(QStringLiteral("TVX2-Videonormen")));
    }
    try {
        CreateDatabaseTables(tablesFolder);
        // Reached only when nothing was thrown. FAIL records the failure and leaves the test.
        FAIL() << "a table that exists already must stop the creation";
    } catch (const engine::EngineError &error) {
        EXPECT_EQ(error.code(), engine::ErrorCode::TableExists);
    }
    const auto database = engine::Database::open(tablesFolder);
    EXPECT_EQ(database->tableNames(), QStringList { QStringLiteral("TVX2-Videonormen") });
    // The table was created without rows above, so 0 shows that the stopped run did not write its
    // own rows into it.
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Videonormen")), 0);
    EXPECT_EQ(windows.calls.last(), QStringLiteral("hide"));
}

TEST(CreateDatabaseMessageTest, TextFillsThePlaceholdersInOrder)
{
    // The arguments run on across the lines: the first line uses "s" and the empty text, the
    // second takes "/a/b/". The doubled percent sign becomes a single one and uses up no argument.
    TWindowMessage message;
    message.Info = { QStringLiteral("Folgende%s Datei%s"), QStringLiteral("100%% von \"%s\"") };
    message.Args = { QStringLiteral("s"), QString(), QStringLiteral("/a/b/") };
    EXPECT_EQ(message.Text(), QStringLiteral("Folgendes Datei\n100% von \"/a/b/\"\n"));
}

#ifdef TVX_BITMAPS_DIR
// The pictures drawn at build time: every name of the options and
// pictograms, 20 x 20 in 4 bits, each its own, and only the picture of
// "no picture" without a visible pixel.
TEST(DefaultBitmapsTest, BuiltFolderHoldsEveryPicture)
{
    const QDir folder(QStringLiteral(TVX_BITMAPS_DIR));
    std::vector<QImage> seen;
    for (const QString &name : AllPictureNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name + QStringLiteral(".bmp"));
        QImageReader reader(path, "bmp");
        // Without this the reader could fall back to looking at the content and accept another
        // image format under the .bmp name.
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(20, 20));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        // In a BMP file the colour depth is a two-byte value at offset 28, low byte first, so 30
        // bytes are enough to read it. It is taken from the file because the decoded image need
        // not keep that depth.
        EXPECT_EQ(header.at(28), 4) << "bits per pixel";
        const QImage pixels = Pixels(image);
        // Counts the pixels that are not magenta, the colour that stands for transparent in these
        // pictures.
        int visible = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                visible += pixels.pixel(x, y) != qRgb(0xFF, 0x00, 0xFF) ? 1 : 0;
        }
        if (name == QStringLiteral("KatLeer"))
            EXPECT_EQ(visible, 0);
        else
            EXPECT_GT(visible, 40);
        // Compares with all pictures read before, so in the end each pair has been compared once.
        for (const QImage &other : seen)
            EXPECT_NE(other, pixels);
        seen.push_back(pixels);
    }
}

TEST_F(CreateDatabaseTest, BuiltPicturesGoIntoTheTables)
{
    // Replaces the empty folder from SetUp; TearDown resets it as usual.
    SetBitmapFolder(QStringLiteral(TVX_BITMAPS_DIR));
    // The fixture map is loaded from the built files themselves, so PictureName recognises these
    // instead of the drawn test pictures.
    for (const QString &name : AllPictureNames())
        fixture[name] = Pixels(QImage(QDir(QStringLiteral(TVX_BITMAPS_DIR)).filePath(name + ".bmp"), "BMP"));
    CreateDatabaseTables(tablesFolder);

    EXPECT_TRUE(windows.messages.empty());
    QStringList expected;
    for (const QString &name : PictogramNames())
        expected << QStringLiteral("<%1>").arg(name);
    EXPECT_EQ(Pictures(QStringLiteral("TVX2-Piktogramme"), QStringLiteral("Bitmap")), expected);
    const QStringList options = Pictures(QStringLiteral("TVX2-AufnOpts"), QStringLiteral("Symbol"));
    ASSERT_EQ(options.size(), 32);
    // Three samples stand for the 32 rows: the first, one in the middle and the last, which has no
    // picture of its own and shows KatLeer.
    EXPECT_EQ(options[0], QStringLiteral("<OptLongPlay>"));
    EXPECT_EQ(options[11], QStringLiteral("<OptZweikanal>"));
    EXPECT_EQ(options[31], QStringLiteral("<KatLeer>"));
}
#endif

} // namespace
