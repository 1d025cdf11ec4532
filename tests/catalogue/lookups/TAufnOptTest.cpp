/*
 * Checks the 32 recording options held in the global AufnOptList: the bit helpers, loading from
 * the options table, the text and check box helpers, symbol drawing and saving. The fixture
 * creates a database with an empty options table; most tests then write rows with fillDefaults and
 * call LoadAufnOpts, because the list shows table contents only after a load. What was saved is
 * read back through row(), which opens the table again, so those checks see stored data and not
 * the list in memory. The list outlives each test, so TearDown has to free it.
 */
#include "TAufnOpt.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <tuple>

namespace {

const QString OptsTable = QStringLiteral("TVX2-AufnOpts");

// The buffer writes straight into bytes, so the array holds the finished BMP once save returns.
QByteArray Bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A symbol with a red square on a fuchsia ground.
QImage RedSquare()
{
    // The size matches the 20 by 20 that loaded symbols must have. The loops colour 5 to 14 in
    // both directions, so pixel (10, 10) is red and pixel (1, 1) stays fuchsia; the drawing test
    // samples these two points.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Stands in for a control on a form. The tag and the checked state are input chosen by the test,
// while caption and enabled record what the code under test wrote. Because enabled starts as true,
// a false value proves that SetEnabled was called.
struct FakeBox : OptionCheckBox
{
    FakeBox(int tag, bool checked)
        : tag(tag)
        , checked(checked)
    { }
    int Tag() const override { return tag; }
    bool Checked() const override { return checked; }
    void SetCaption(const QString &text) override { caption = text; }
    void SetEnabled(bool on) override { enabled = on; }
    int tag;
    bool checked;
    QString caption;
    bool enabled = true;
};

// The recording helpers are called with a pointer to this struct, so AufnOpts is the one member
// they may rely on.
struct Recording
{
    quint32 AufnOpts = 0;
};

// Builds a set from option numbers: Bits({ 1, 5 }) is 2 + 32 = 34. The numbers must lie between 0
// and 31, since a wider or negative shift is undefined; tests of numbers outside that range pass
// them directly to the helper instead.
quint32 Bits(std::initializer_list<int> numbers)
{
    quint32 set = 0;
    for (int n : numbers)
        set |= quint32(1) << n;
    return set;
}

class AufnOptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(CatalogueTable(OptsTable));
        // OpenTable is given just a table name, so the folder has to be set before a test opens
        // anything.
        SetTablesFolder(folder);
    }

    void TearDown() override
    {
        // Without this the texts and symbols of one test would still be in the global list when
        // the next one starts.
        FreeAufnOpts();
        // TearDown runs before the fixture's members are destroyed, so the tables are closed while
        // the temporary folder still exists.
        CloseAllTables();
    }

    // The rows a new database holds.
    void fillDefaults(const QList<int> &leftOut = {})
    {
        TMyTable *table = OpenTable(OptsTable);
        for (int id = 0; id < 32; ++id) {
            if (leftOut.contains(id))
                continue;
            QString text = QStringLiteral("<frei>");
            // The number range gives the starting value: 4 up to 9, 8 up to 17, 16 up to 25, then
            // 0. The named options override it below, so option 3 goes from 4 to 7 and option 10
            // from 8 to 11.
            int system = id <= 9 ? 4 : id <= 17 ? 8 : id <= 25 ? 16 : 0;
            const QStringList named = { "LongPlay", "Löschen", "S/W", "teilw. S/W", "Breitbild (16:9)" };
            if (id < named.size())
                text = named.at(id);
            if (id <= 1)
                system = 3;
            else if (id <= 4)
                system = 7;
            else if (id == 10 || id == 11)
                system = 11;
            if (id == 10)
                text = QStringLiteral("Stereo");
            if (id == 11)
                text = QStringLiteral("Zweikanal");
            // Option 2 alone gets a picture. The others store empty bytes, which loading must turn
            // into a blank symbol.
            addRow(*table, id, text, system, id == 2 ? Bmp(RedSquare()) : QByteArray());
        }
        CloseTable(table);
    }

    static void addRow(TMyTable &table, int id, const QString &text, int system, const QByteArray &symbol)
    {
        // Fields are addressed by position, so this order must match the field order of the
        // catalogue's table definition.
        table.append();
        table.setValue(0, id);
        table.setValue(1, text);
        table.setValue(2, system);
        table.setValue(3, symbol);
        table.post();
    }

    void setRow(int id, const QString &text, int system, const QByteArray &symbol)
    {
        TMyTable *table = OpenTable(OptsTable);
        ASSERT_TRUE(table->findKey({ id }));
        table->edit();
        table->setValue(1, text);
        table->setValue(2, system);
        table->setValue(3, symbol);
        table->post();
        CloseTable(table);
    }

    std::tuple<QString, int, QByteArray> row(int id)
    {
        TMyTable *table = OpenTable(OptsTable);
        // Stays an empty text, 0 and empty bytes when the row does not exist; the save test uses
        // this to show that no row was created.
        std::tuple<QString, int, QByteArray> result;
        if (table->findKey({ id }))
            result = { table->asString(1), int(table->asInteger(2)), table->asBytes(3) };
        CloseTable(table);
        return result;
    }

    testsupport::TempFolder temp;
    QString folder;
};

TEST_F(AufnOptTest, BitHelpersTestAndSetTheOptionsBits)
{
    // Read before this test loads anything, so the masks must be there without the table. Entry 31
    // also shows that the top bit is handled as unsigned.
    EXPECT_EQ(AufnOptList[31].BitMaske, 0x80000000u);
    // set, number, has
    const QList<std::tuple<quint32, int, bool>> cases = {
        { 0, 0, false },
        { Bits({ 0 }), 0, true },
        { Bits({ 1, 5 }), 5, true },
        { Bits({ 1, 5 }), 4, false },
        { Bits({ 31 }), 31, true },
        { 0xFFFFFFFFu, 32, false },
        { 0xFFFFFFFFu, -1, false },
    };
    // Asks the same question of a bare set and of a recording. Numbers 32 and -1 must answer false
    // even with every bit set, so they may not wrap round to a real bit.
    for (const auto &[set, number, has] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(OptionSetHas(set, number), has);
        Recording recording { set };
        EXPECT_EQ(RecordingHasOption(&recording, number), has);
    }

    quint32 set = 0;
    SetOptionBit(set, 31, true);
    SetOptionBit(set, 3, true);
    // Setting bit 3 a second time leaves it set, which a toggle would not.
    SetOptionBit(set, 3, true);
    EXPECT_EQ(set, Bits({ 3, 31 }));
    SetOptionBit(set, 3, false);
    // Clearing a bit that is not set and setting bits 32 and -1 must change nothing, so just bit
    // 31 is left.
    SetOptionBit(set, 4, false);
    SetOptionBit(set, 32, true);
    SetOptionBit(set, -1, true);
    EXPECT_EQ(set, Bits({ 31 }));

    EXPECT_TRUE(IsLongPlay(Bits({ 0, 7 })));
    EXPECT_FALSE(IsLongPlay(Bits({ 1 })));
    EXPECT_TRUE(IsErasable(Bits({ 1 })));
    EXPECT_FALSE(IsErasable(Bits({ 0 })));

    Recording recording;
    SetRecordingOption(&recording, 0, true);
    SetRecordingOption(&recording, 1, true);
    EXPECT_TRUE(RecordingIsLongPlay(&recording));
    EXPECT_TRUE(RecordingIsErasable(&recording));
    // Clearing option 0 must leave option 1 alone: the set goes from 3 to 2.
    SetRecordingOption(&recording, 0, false);
    EXPECT_FALSE(RecordingIsLongPlay(&recording));
    EXPECT_EQ(recording.AufnOpts, Bits({ 1 }));
}

TEST_F(AufnOptTest, LoadsTheOptionsOfTheTable)
{
    fillDefaults();
    LoadAufnOpts();
    EXPECT_EQ(AufnOptList[0].Text, QStringLiteral("LongPlay"));
    EXPECT_EQ(AufnOptList[1].Text, QStringLiteral("Löschen"));
    EXPECT_EQ(AufnOptList[4].Text, QStringLiteral("Breitbild (16:9)"));
    EXPECT_EQ(AufnOptList[4].System, 7);
    EXPECT_EQ(AufnOptList[11].Text, QStringLiteral("Zweikanal"));
    EXPECT_EQ(AufnOptList[11].System, 11);
    EXPECT_EQ(AufnOptList[30].System, 0);
    // Holds for options without a stored picture too: they still get a 20 by 20 symbol, and
    // loading marks nothing as changed.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(AufnOptList[i].ID, i);
        EXPECT_EQ(AufnOptList[i].BitMaske, quint32(1) << i);
        EXPECT_EQ(AufnOptList[i].Symbol.size(), QSize(20, 20));
        EXPECT_FALSE(AufnOptList[i].Geaendert);
    }
    EXPECT_EQ(AufnOptList[2].Symbol.pixel(10, 10), qRgb(255, 0, 0));

    FreeAufnOpts();
    EXPECT_TRUE(AufnOptList[0].Text.isEmpty());
    EXPECT_TRUE(AufnOptList[2].Symbol.isNull());
}

TEST_F(AufnOptTest, AMissingOrExtraRowMovesNoOtherOption)
{
    fillDefaults({ 3 });
    // Row 40 lies outside the list and row 3 is missing. Entries must therefore be placed by their
    // ID and not by the position of the row, or option 4 would land in slot 3.
    TMyTable *table = OpenTable(OptsTable);
    addRow(*table, 40, QStringLiteral("Fremd"), 2, QByteArray());
    CloseTable(table);
    // Leftovers of an earlier load, which the next load has to clear because no row overwrites
    // them.
    AufnOptList[3].Text = QStringLiteral("vom letzten Mal");
    AufnOptList[3].System = 7;

    LoadAufnOpts();
    EXPECT_EQ(AufnOptList[2].Text, QStringLiteral("S/W"));
    EXPECT_TRUE(AufnOptList[3].Text.isEmpty());
    EXPECT_EQ(AufnOptList[3].System, 0);
    EXPECT_EQ(AufnOptList[3].BitMaske, 8u);
    EXPECT_EQ(AufnOptList[4].Text, QStringLiteral("Breitbild (16:9)"));
    EXPECT_EQ(AufnOptList[10].Text, QStringLiteral("Stereo"));
    EXPECT_EQ(AufnOptList[31].ID, 31);
    EXPECT_EQ(AufnOptIdByText(QStringLiteral("Fremd")), -1);

    // Option 3 is set but has no text now, so it is skipped without leaving a doubled separator.
    // The first slash in the result belongs to the name S/W.
    EXPECT_EQ(AufnOptTextsA(Bits({ 2, 3, 4 }), '/'), QStringLiteral("S/W/Breitbild (16:9)"));
    FakeBox box(3, false);
    SetAufnOptCheckBox(box, 3);
    EXPECT_FALSE(box.enabled);
}

TEST_F(AufnOptTest, TextHelpersNameTheOptionsInUse)
{
    fillDefaults();
    // Options 9 and 18 start as free rows with 4 and 16. With 2 added, and a name, they show up in
    // the text lists.
    setRow(9, QStringLiteral("Farbe"), 6, QByteArray());
    setRow(18, QStringLiteral("Untertitel"), 18, QByteArray());
    LoadAufnOpts();

    // set, separator, A, B, C
    const QList<std::tuple<quint32, QChar, QString, QString, QString>> cases = {
        { Bits({ 2, 4, 9 }), '/', "S/W/Breitbild (16:9)/Farbe", "", "" },
        { Bits({ 2, 5, 6, 10, 11, 18, 19 }), ',', "S/W", "Stereo,Zweikanal", "Untertitel" },
        { Bits({ 0, 1, 26 }), ',', "", "", "" },
        { 0, ',', "", "", "" },
    };
    // In the second set, options 5, 6 and 19 are free rows and appear in no list, while 2, 10 and
    // 11, and 18 go to the first, second and third list. Options 0, 1 and 26 appear in none.
    for (const auto &[set, separator, a, b, c] : cases) {
        SCOPED_TRACE(set);
        EXPECT_EQ(AufnOptTextsA(set, separator), a);
        EXPECT_EQ(AufnOptTextsB(set, separator), b);
        EXPECT_EQ(AufnOptTextsC(set, separator), c);
    }

    // text, number
    const QList<std::tuple<QString, int>> byText = {
        { "stereo", 10 },
        { "LÖSCHEN", 1 },
        { "longplay", -1 },
        { "<frei>", -1 },
        { "untertitel", 18 },
        { "", -1 },
    };
    // The search ignores case, umlauts included. Option 0 is not found by its text although option
    // 1 is, and the text of free rows finds nothing.
    for (const auto &[text, number] : byText) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(AufnOptIdByText(text), number);
    }

    // Bit 31 is set beforehand and must survive. " s/w " is trimmed and gives 2, option 3 is
    // barred by the mask, Stereo gives 10, and LongPlay and the unknown text are skipped.
    quint32 options = Bits({ 31 });
    AufnOptsFromTexts(
        { " s/w ", "teilw. S/W", "Stereo", "LongPlay", "unbekannt" }, 0xFFFFFFFFu & ~Bits({ 3 }), options);
    EXPECT_EQ(options, Bits({ 2, 10, 31 }));
}

TEST_F(AufnOptTest, CheckBoxesShowAndGiveTheOptions)
{
    fillDefaults();
    LoadAufnOpts();

    FakeBox stereo(10, true);
    SetAufnOptCheckBox(stereo, 10);
    EXPECT_EQ(stereo.caption, QStringLiteral("Stereo"));
    EXPECT_TRUE(stereo.enabled);
    // Option 12 is a free row, so its box gets the placeholder caption and is disabled.
    FakeBox unused(12, false);
    SetAufnOptCheckBox(unused, 12);
    EXPECT_EQ(unused.caption, QStringLiteral("<nicht verwendet>"));
    EXPECT_FALSE(unused.enabled);
    FakeBox outside(40, false);
    SetAufnOptCheckBox(outside, 40);
    EXPECT_FALSE(outside.enabled);

    FakeBox bw(2, false);
    quint32 options = Bits({ 2, 5 });
    // Each box changes the bit of its own tag: 10 is set, 12 and 2 are cleared. No box stands for
    // 5, so that bit stays.
    OptionsFromCheckBoxes(options, { &stereo, &unused, &bw });
    EXPECT_EQ(options, Bits({ 5, 10 }));
}

TEST_F(AufnOptTest, DrawsTheSymbolOnTheButtonFace)
{
    fillDefaults();
    LoadAufnOpts();
    // The symbol's fuchsia ground must be replaced by this colour, so the test takes it from the
    // same palette.
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgba();
    const QRgb ground = qRgb(1, 2, 3);

    // Larger than the symbol, so that pixel (25, 25) can show that nothing is painted beyond 20 by
    // 20.
    QImage canvas(30, 30, QImage::Format_ARGB32);
    canvas.fill(ground);
    {
        // The inner scope ends the painter before the pixels are read and before a second painter
        // starts on the same image.
        QPainter painter(&canvas);
        DrawAufnOptSymbol(painter, 32);
        DrawAufnOptSymbol(painter, -1);
    }
    EXPECT_EQ(canvas.pixel(10, 10), ground);

    {
        QPainter painter(&canvas);
        DrawAufnOptSymbol(painter, 2);
    }
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 1), face);
    EXPECT_EQ(canvas.pixel(25, 25), ground);
}

TEST_F(AufnOptTest, UnreadableOrHugeSymbolsStayBlank)
{
    fillDefaults();
    // A valid picture that is refused for its size; the next row holds bytes that are no picture
    // at all. Both must give the plain fuchsia symbol without stopping the load of the other rows.
    QImage huge(2000, 2000, QImage::Format_RGB32);
    huge.fill(Qt::red);
    setRow(5, QStringLiteral("<frei>"), 4, Bmp(huge));
    setRow(6, QStringLiteral("<frei>"), 4, QByteArrayLiteral("kein Bild"));
    LoadAufnOpts();
    for (int id : { 5, 6 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(AufnOptList[id].Symbol.size(), QSize(20, 20));
        EXPECT_EQ(AufnOptList[id].Symbol.pixel(10, 10), qRgb(255, 0, 255));
    }
    EXPECT_EQ(AufnOptList[2].Symbol.pixel(10, 10), qRgb(255, 0, 0));
}

TEST_F(AufnOptTest, SaveWritesTheRowAndTheSymbolOnlyWhenChanged)
{
    // Row 7 is left out for the last part, which saves an option that has no row.
    fillDefaults({ 7 });
    LoadAufnOpts();
    const QByteArray oldSymbol = std::get<2>(row(2));

    TAufnOpt &option = AufnOptList[2];
    option.Text = QStringLiteral("Schwarzweiß");
    option.System = 5;
    option.Symbol = QImage(20, 20, QImage::Format_ARGB32);
    option.Symbol.fill(qRgb(0, 0, 255));
    // The picture in memory is already blue, but its own mark is not set, so this save must write
    // text and system and keep the old picture bytes.
    option.Geaendert = true;
    SaveAufnOpt(2);
    EXPECT_EQ(row(2), std::make_tuple(QStringLiteral("Schwarzweiß"), 5, oldSymbol));
    EXPECT_FALSE(option.Geaendert);

    option.SymbolGeaendert = true;
    SaveAufnOpt(2);
    EXPECT_FALSE(option.SymbolGeaendert);
    // Loading again proves that the blue picture came from the table and not from the list.
    LoadAufnOpts();
    EXPECT_EQ(AufnOptList[2].Symbol.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(AufnOptList[2].Text, QStringLiteral("Schwarzweiß"));

    // Without a row nothing is written and the changes stay marked.
    AufnOptList[7].Text = QStringLiteral("Neu");
    AufnOptList[7].Geaendert = true;
    SaveAufnOpt(7);
    EXPECT_TRUE(AufnOptList[7].Geaendert);
    EXPECT_EQ(std::get<0>(row(7)), QString());
}

TEST_F(AufnOptTest, LoadingNeedsAllFourFields)
{
    auto db = engine::Database::open(folder);
    // The fixture's table is replaced by one without the Symbol field.
    db->dropTable(OptsTable);
    db->createTable(engine::TableDef { OptsTable,
        { { QStringLiteral("ID"), engine::FieldType::Short, 0 },
            { QStringLiteral("Text"), engine::FieldType::Alpha, 20 },
            { QStringLiteral("System"), engine::FieldType::Short, 0 } },
        { { QString(), { QStringLiteral("ID") }, false, true, true } } });
    try {
        LoadAufnOpts();
        FAIL() << "a table without Symbol must be refused";
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, 3);
        EXPECT_EQ(error.FieldName, QStringLiteral("Symbol"));
    }
    // A refused load must close the table it had opened before the error leaves it.
    QList<TMyTable *> open;
    GetActiveTables(open);
    EXPECT_TRUE(open.isEmpty());
}

} // namespace
