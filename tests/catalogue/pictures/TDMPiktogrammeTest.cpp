/*
 * Runs the pictogram store against a real catalogue table in a temporary folder. LoadPictograms
 * fills an image list with thirteen built-in pictures and then the user's rows, placed by their
 * number after PicBase. NewPictogram and EditPictogram hand a bitmap to the installed editor,
 * write the result to the table and update the list, so the tests look at both sides. The editor,
 * the progress line and the session passwords live outside the fixture, which therefore sets them
 * up and clears them for each test. The last tests check the conversion to 20 x 20 pixels, the
 * graphic field and the masked image list on their own.
 */
#include "TDMPiktogramme.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "GraphicField.h"
#include "ObjectStrings.h"
#include "ProgressIndicator.h"
#include "Session.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

const QRgb Magenta = qRgb(0xFF, 0x00, 0xFF);
const QRgb Red = qRgb(0xFF, 0x00, 0x00);
const QRgb Blue = qRgb(0x00, 0x00, 0xFF);
const QRgb Navy = qRgb(0x00, 0x00, 0x80);

// Counts the steps and ignores everything else a progress display is told.
class CountingProgress : public ProgressIndicator
{
public:
    void Start(int, bool, bool) override { }
    void Step() override { ++steps; }
    void SetPosition(int) override { }
    void Finish() override { }
    int steps = 0;
};

// A 20 x 20 pictogram: magenta (transparent) with a red square in the
// middle and one navy pixel.
QImage drawnPictogram()
{
    // Uses only colours of the 16-colour palette, so that PictogramBitmap can pass it on without
    // changing a pixel.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Magenta);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, Red);
    // Sits in one corner only, so a picture stored upside down or mirrored would be noticed.
    image.setPixel(0, 19, Navy);
    return image;
}

QByteArray bmpBytes(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return buffer.data();
}

class PiktogrammeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        database = engine::Database::open(folder, engine::Database::Mode::Create);
        database->createTable(CatalogueTable(QStringLiteral("TVX2-Piktogramme")));
        database->setTablePassword(QStringLiteral("TVX2-Piktogramme"), CatalogueTablePassword());
        // The table is protected from the line before on; without this password in the session,
        // opening it throws an EngineError.
        engine::Session::instance().addPassword(CatalogueTablePassword());
        SetProgressLine(&progress);
    }

    void TearDown() override
    {
        // The editors installed by the tests capture local variables by reference, and the
        // progress line points into this fixture. Both must be gone before the next test runs.
        SetPictogramEditor({});
        SetProgressLine(nullptr);
        engine::Session::instance().removeAllPasswords();
        database.reset();
    }

    // Opens the fixture's own table object, apart from store.TabPiktogramme, so that the rows are
    // seen independently of the store.
    TMyTable &openTable()
    {
        table.setDatabaseName(folder);
        table.setTableName(QStringLiteral("TVX2-Piktogramme"));
        if (!table.active())
            table.open();
        return table;
    }

    void addRows(const QList<QByteArray> &bitmaps)
    {
        TMyTable &t = openTable();
        for (const QByteArray &bytes : bitmaps) {
            t.append();
            // Only the picture is set. The table numbers the rows itself, from 1 in a fresh table,
            // and the tests look them up by these numbers.
            t.setValue(1, bytes);
            t.post();
        }
        t.close();
    }

    QImage storedPicture(int lfdNr)
    {
        TMyTable &t = openTable();
        // A missing row is reported without ending the test; the picture is read before the table
        // closes, because it comes from the current row.
        EXPECT_TRUE(t.findKey({ lfdNr }));
        const QImage picture = GraphicFieldImage(t, 1);
        t.close();
        return picture;
    }

    // Declared first and so destroyed last, after the database, the table and the store that work
    // in this folder.
    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> database;
    CountingProgress progress;
    TMyTable table;
    // Constructing the store also sets the global DMPiktogramme, as the first test checks.
    TDMPiktogramme store;
};

TEST_F(PiktogrammeTest, WithoutUserPictogramsTheListHoldsTheThirteenBuiltInOnes)
{
    EXPECT_EQ(DMPiktogramme, &store);
    store.LoadPictograms(folder, QStringLiteral("TVX2"));

    EXPECT_EQ(progress.steps, 1);
    EXPECT_FALSE(store.TabPiktogramme.active());
    ASSERT_EQ(store.ILPiktogramme.Count(), 13);
    // The order ties each constant to its position in the list. PicBase is the last one, 12: it is
    // the empty pictogram with number 0, and user pictogram n follows at PicBase + n.
    const int indexes[] = { PicStandort, PicKassette, PicUntergenre, PicHauptgenre, PicThema, PicArt,
        PicPerson, PicStichwort, PicMusik, PicKlasse, PicStwGrp, PicProjekt, PicBase };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(indexes[i], i);

    // Each built-in picture keeps the transparent colour it was drawn with.
    for (int i = 0; i < 13; ++i) {
        // A TColor holds blue in its high byte and red in its low byte, so 0x00FFFF is yellow,
        // while magenta reads the same either way.
        const TColor expected = (i == PicMusik || i == PicBase) ? 0xFF00FF : 0x00FFFF;
        EXPECT_EQ(store.ILPiktogramme.TransparentColor(i), expected) << i;
        const QImage image = store.ILPiktogramme.Image(i);
        EXPECT_EQ(image.size(), QSize(20, 20));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a corner shows through: " << i;
        // Bitmap fills the transparent parts with the colour it is given, here magenta, even where
        // the picture was drawn on yellow.
        EXPECT_EQ(store.ILPiktogramme.Bitmap(i, 0xFF00FF).pixel(0, 0), Magenta) << i;
    }
    EXPECT_EQ(qAlpha(store.ILPiktogramme.Image(PicStandort).pixel(9, 9)), 255) << "not empty";

    ObjectStringList numbers;
    // An old entry, to show that FillNumbers clears the list before filling it.
    numbers.AddObject(QStringLiteral("alt"), nullptr);
    store.FillNumbers(numbers);
    EXPECT_EQ(numbers.Texts(), QStringList({ "0" }));
    EXPECT_EQ(numbers.At(0).object, nullptr);
}

TEST_F(PiktogrammeTest, UserPictogramsFollowTheEmptyOneByNumber)
{
    // One row already reduced to 16 colours, one in true colour and one that is no picture.
    addRows(
        { bmpBytes(PictogramBitmap(drawnPictogram())), bmpBytes(drawnPictogram()), QByteArray("kaputt") });
    store.LoadPictograms(folder, QStringLiteral("TVX2"));

    // The empty pictogram counts too: 1 + 3 rows. The whole list holds 13 built-in pictures + 3 =
    // 16.
    ASSERT_EQ(store.PictogramCount(), 4);
    EXPECT_EQ(store.ILPiktogramme.Count(), 16);
    const QImage first = store.Pictogram(1);
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0) << "magenta is transparent";
    EXPECT_EQ(first.pixel(7, 7), Red);
    EXPECT_EQ(first.pixel(0, 19), Navy);
    EXPECT_EQ(store.ILPiktogramme.TransparentColor(PicBase + 2), 0xFF00FF);
    // A row whose picture cannot be read keeps its place as an empty
    // pictogram.
    EXPECT_EQ(qAlpha(store.Pictogram(3).pixel(9, 9)), 0);
    EXPECT_TRUE(store.Pictogram(4).isNull());

    ObjectStringList numbers;
    store.FillNumbers(numbers);
    EXPECT_EQ(numbers.Texts(), QStringList({ "0", "1", "2", "3" }));
    // The object pointer carries the number itself and must not be dereferenced; number 0
    // therefore appears as nullptr.
    EXPECT_EQ(numbers.At(3).object, reinterpret_cast<void *>(intptr_t(3)));
}

TEST_F(PiktogrammeTest, AMissingNumberLeavesAGapInsteadOfShiftingLaterPictograms)
{
    addRows({ bmpBytes(drawnPictogram()), bmpBytes(drawnPictogram()), bmpBytes(drawnPictogram()) });
    TMyTable &t = openTable();
    ASSERT_TRUE(t.findKey({ 2 }));
    t.remove();
    t.close();

    store.LoadPictograms(folder, QStringLiteral("TVX2"));
    // Rows 1 and 3 remain, yet the count is 4: it follows the highest number, not the number of
    // rows. Number 2 becomes an empty pictogram.
    EXPECT_EQ(store.PictogramCount(), 4);
    EXPECT_EQ(qAlpha(store.Pictogram(2).pixel(9, 9)), 0);
    EXPECT_EQ(store.Pictogram(3).pixel(9, 9), Red);
}

TEST_F(PiktogrammeTest, ANewPictogramIsStoredWithItsTransparentColour)
{
    addRows({ bmpBytes(drawnPictogram()), bmpBytes(drawnPictogram()), bmpBytes(drawnPictogram()) });
    store.LoadPictograms(folder, QStringLiteral("TVX2"));

    bool editorSawNull = false;
    // The editor changes the bitmap in place and returns true to have it stored.
    SetPictogramEditor([&](QImage &bitmap) {
        editorSawNull = bitmap.isNull();
        bitmap = drawnPictogram();
        // One step away from the palette's green, so the stored pixel shows whether the colours
        // were reduced.
        bitmap.setPixel(19, 0, qRgb(0x00, 0x80, 0x01)); // near green
        return true;
    });
    const int number = store.NewPictogram();
    EXPECT_TRUE(editorSawNull) << "a new picture";
    EXPECT_EQ(number, 4);
    EXPECT_EQ(store.ILPiktogramme.Count(), PicBase + 5);
    EXPECT_FALSE(store.TabPiktogramme.active());

    // The row: a 20 x 20 bitmap of 4 bits per pixel, magenta where it is
    // transparent, standard colours only.
    TMyTable &t = openTable();
    ASSERT_TRUE(t.findKey({ 4 }));
    const QByteArray bytes = t.asBytes(1);
    t.close();
    ASSERT_TRUE(bytes.startsWith("BM"));
    // Offset 28 is the low byte of the BMP header's bits per pixel. In memory the reduced picture
    // uses 8 bits per pixel, so the 4 found here show that it was packed for storage.
    EXPECT_EQ(int(bytes.at(28)), 4) << "bits per pixel";
    const QImage stored = storedPicture(4);
    EXPECT_EQ(stored.size(), QSize(20, 20));
    EXPECT_EQ(stored.pixel(0, 0), Magenta);
    EXPECT_EQ(stored.pixel(19, 0), qRgb(0x00, 0x80, 0x00));

    // The list must show the new picture at once, before anything is loaded again.
    const QImage shown = store.ILPiktogramme.Image(PicBase + 4);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixel(7, 7), Red);

    // After loading again the same picture comes back from the table.
    store.LoadPictograms(folder, QStringLiteral("TVX2"));
    EXPECT_EQ(store.Pictogram(4), shown);
}

TEST_F(PiktogrammeTest, ACancelledEditorStoresNothing)
{
    store.LoadPictograms(folder, QStringLiteral("TVX2"));
    EXPECT_EQ(store.NewPictogram(), -1) << "no editor installed";
    // This editor opens but returns false, and the outcome must be the same as without an editor:
    // -1, no new image and no row.
    SetPictogramEditor([](QImage &) { return false; });
    EXPECT_EQ(store.NewPictogram(), -1);
    EXPECT_EQ(store.ILPiktogramme.Count(), 13);
    EXPECT_EQ(openTable().recordCount(), 0);
}

TEST_F(PiktogrammeTest, EditingReplacesTheRowAndTheImage)
{
    addRows({ bmpBytes(drawnPictogram()), bmpBytes(drawnPictogram()) });
    store.LoadPictograms(folder, QStringLiteral("TVX2"));

    QImage seen;
    SetPictogramEditor([&](QImage &bitmap) {
        // QImage copies share their pixels until one is written to. The setPixel below detaches
        // bitmap, so seen keeps the picture as the editor received it.
        seen = bitmap;
        bitmap.setPixel(7, 7, Blue);
        return true;
    });
    // The argument is a position in the image list, not a pictogram number: PicBase + 2 = 14
    // stands for row 2.
    EXPECT_TRUE(store.EditPictogram(PicBase + 2));
    EXPECT_EQ(seen.pixel(0, 0), Magenta) << "the editor sees transparency as magenta";
    EXPECT_EQ(seen.pixel(7, 7), Red);
    EXPECT_EQ(storedPicture(2).pixel(7, 7), Blue);
    // The neighbouring row must not change with it.
    EXPECT_EQ(storedPicture(1).pixel(7, 7), Red);
    EXPECT_EQ(store.Pictogram(2).pixel(7, 7), Blue);
    EXPECT_EQ(qAlpha(store.Pictogram(2).pixel(0, 0)), 0);
    EXPECT_FALSE(store.TabPiktogramme.active());

    // Built-in pictures, the empty pictogram and numbers beyond the list
    // have no row: nothing is edited.
    seen = QImage();
    // With two rows the list holds 15 images, at 0 to 14, so PicBase + 3 = 15 is the first
    // position beyond it.
    for (int index : { PicStandort, PicBase, PicBase + 3, -1 })
        EXPECT_FALSE(store.EditPictogram(index)) << index;
    EXPECT_TRUE(seen.isNull()) << "the editor never opened";

    // A row that is gone behind the store's back.
    TMyTable &t = openTable();
    ASSERT_TRUE(t.findKey({ 1 }));
    t.remove();
    t.close();
    EXPECT_FALSE(store.EditPictogram(PicBase + 1));
    EXPECT_EQ(store.Pictogram(1).pixel(7, 7), Red) << "the image stays as it was";
}

TEST_F(PiktogrammeTest, EngineErrorsReachTheCallerAndTheTableIsClosed)
{
    engine::Session::instance().removeAllPasswords();
    EXPECT_THROW(store.LoadPictograms(folder, QStringLiteral("TVX2")), engine::EngineError);
    EXPECT_FALSE(store.TabPiktogramme.active());
    // No table was created for this name, which must surface as the same kind of exception.
    EXPECT_THROW(store.LoadPictograms(folder, QStringLiteral("TVX3")), engine::EngineError);
}

TEST(PictogramBitmapTest, PicturesBecomeTwentyBySixteenColours)
{
    // A 200 x 100 picture is stretched, not cut or kept in proportion.
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            wide.setPixel(x, y, Blue);
    // Both directions shrink by different factors, 10 across and 5 down. This strip of 20 x 10
    // pixels therefore ends up as the 2 x 2 pixels in the upper left corner.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            wide.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QImage stretched = PictogramBitmap(wide);
    ASSERT_EQ(stretched.size(), QSize(20, 20));
    EXPECT_EQ(stretched.format(), QImage::Format_Indexed8);
    EXPECT_EQ(stretched.colorCount(), 16);
    EXPECT_EQ(stretched.pixel(0, 0), Magenta) << "transparent becomes magenta";
    // Column 9 comes from source columns 90 to 99 and column 10 from 100 to 109, so red and blue
    // must meet here without a blended column.
    EXPECT_EQ(stretched.pixel(9, 19), Red);
    EXPECT_EQ(stretched.pixel(10, 0), Blue);
    EXPECT_EQ(stretched.pixel(19, 19), Blue);

    // A null picture gives a fully transparent pictogram instead of an error.
    const QImage blank = PictogramBitmap(QImage());
    EXPECT_EQ(blank.size(), QSize(20, 20));
    EXPECT_EQ(blank.pixel(10, 10), Magenta);

    QImage odd(20, 20, QImage::Format_RGB32);
    odd.fill(qRgb(250, 250, 10));
    EXPECT_EQ(PictogramBitmap(odd).pixel(3, 3), qRgb(0xFF, 0xFF, 0x00)) << "nearest standard colour";
}

TEST(GraphicFieldTest, PicturesRoundTripThroughTheGraphicField)
{
    testsupport::TempFolder temp;
    const QString folder = temp.path() + QStringLiteral("/DB");
    auto database = engine::Database::open(folder, engine::Database::Mode::Create);
    database->createTable(CatalogueTable(QStringLiteral("TVX2-AufnOpts")));
    TMyTable table;
    table.setDatabaseName(folder);
    table.setTableName(QStringLiteral("TVX2-AufnOpts"));
    table.open();
    const int symbol = table.FieldIndex(QStringLiteral("Symbol"), true);

    QImage colourful(20, 20, QImage::Format_RGB32);
    // 400 different colours, with 19 * 12 = 228 as the highest value: far more than a 16-colour
    // bitmap could keep, so the field must store this picture in true colour.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            colourful.setPixel(x, y, qRgb(x * 12, y * 12, 77));
    const QImage pictogram = PictogramBitmap(drawnPictogram());

    struct Case
    {
        int id;
        QImage picture;
    };
    const Case cases[] = { { 1, colourful }, { 2, pictogram }, { 3, QImage() } };
    for (const Case &c : cases) {
        table.append();
        table.setValue(0, c.id);
        SetGraphicFieldImage(table, symbol, c.picture);
        table.post();
    }
    table.close();
    table.open();
    for (const Case &c : cases) {
        ASSERT_TRUE(table.findKey({ c.id }));
        const QImage back = GraphicFieldImage(table, symbol);
        if (c.picture.isNull()) {
            // A null picture leaves the field null instead of storing an empty bitmap.
            EXPECT_TRUE(table.isNull(symbol));
            EXPECT_TRUE(back.isNull());
            continue;
        }
        EXPECT_TRUE(table.asBytes(symbol).startsWith("BM")) << c.id;
        // Both sides are converted because the pictogram is indexed while the picture read back
        // may have another format.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), c.picture.convertToFormat(QImage::Format_RGB32))
            << c.id;
    }

    // Bytes that are no picture read as none.
    ASSERT_TRUE(table.findKey({ 1 }));
    table.edit();
    // The length is given because the first byte is zero and would otherwise end the string.
    table.setValue(symbol, QByteArray("\x00\x01garbage", 9));
    table.post();
    EXPECT_TRUE(GraphicFieldImage(table, symbol).isNull());
}

TEST(MaskedImageListTest, KeepsTheBitmapAndItsTransparentColour)
{
    MaskedImageList list(20, 20);
    QImage yellowBack(40, 10, QImage::Format_RGB32);
    yellowBack.fill(qRgb(0xFF, 0xFF, 0x00));
    // Halved in width and doubled in height, this strip covers columns 15 to 19 of rows 18 and 19
    // in the list's image.
    for (int x = 30; x < 40; ++x)
        yellowBack.setPixel(x, 9, Red);
    EXPECT_EQ(list.AddMasked(yellowBack, 0x00FFFF), 0);

    EXPECT_EQ(list.Image(0).size(), QSize(20, 20)) << "stretched to the list's size";
    EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 0);
    EXPECT_EQ(list.Image(0).pixel(19, 19), Red);
    EXPECT_EQ(list.Bitmap(0, 0xFFFFFF).pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(list.Bitmap(0, 0xFFFFFF).pixel(19, 19), Red);

    list.ReplaceMasked(0, drawnPictogram(), PictogramTransparentColor);
    EXPECT_EQ(list.TransparentColor(0), 0xFF00FF);
    // Filling the transparent parts with the colour that was masked out gives back the original,
    // pixel for pixel.
    EXPECT_EQ(list.Bitmap(0, 0xFF00FF), drawnPictogram());

    EXPECT_TRUE(list.Image(1).isNull());
    EXPECT_TRUE(list.Bitmap(-1, 0).isNull());
    // Positions outside the list raise no error: reading gives a null image or this value, and
    // replacing changes nothing, not even the count.
    EXPECT_EQ(list.TransparentColor(5), 0x1FFFFFFF);
    list.ReplaceMasked(3, drawnPictogram(), 0);
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
