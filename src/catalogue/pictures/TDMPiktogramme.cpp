/*
 * Keeps the image list of built-in and user pictograms in step with the pictogram table.
 * LoadPictograms has to run first: it names the table, fills the built-in images and sets the
 * index variables on which user numbers are based. New and edited pictures come from the installed
 * editor, are reduced by PictogramBitmap and go to the table before the image list, so an
 * exception while storing leaves the list as it was.
 */
#include "TDMPiktogramme.h"

#include "GraphicField.h"
#include "ObjectStrings.h"
#include "ProgressIndicator.h"
#include "TableWrites.h"

#include <QFile>

#include <cstdint>
#include <limits>

// Built-in pictures live in a resource of this static library: nothing else
// references it, so it must be pulled in by name.
static void InitPictogramResources()
{
    // The macro declares a function, so it must be used outside any namespace or the name will not
    // link.
    Q_INIT_RESOURCE(Pictograms);
}

int PicStandort = 0;
int PicKassette = 1;
int PicUntergenre = 2;
int PicHauptgenre = 3;
int PicThema = 4;
int PicArt = 5;
int PicPerson = 6;
int PicStichwort = 7;
int PicMusik = 8;
int PicKlasse = 9;
int PicStwGrp = 10;
int PicProjekt = 11;
int PicBase = 12;

TDMPiktogramme *DMPiktogramme = nullptr;

namespace {

struct BuiltInPictogram
{
    const char *resource;
    TColor transparentColor;
    int *index;
};

// The order here gives the image indexes. The entry for PicBase must stay last, because user
// pictograms follow directly after it and would otherwise replace built-in pictures.
const BuiltInPictogram BuiltInPictograms[] = {
    { "PIC_STANDORT", 0x00FFFF, &PicStandort },
    { "PIC_KASSETTE", 0x00FFFF, &PicKassette },
    { "PIC_UNTERGENRE", 0x00FFFF, &PicUntergenre },
    { "PIC_HAUPTGENRE", 0x00FFFF, &PicHauptgenre },
    { "PIC_THEMA", 0x00FFFF, &PicThema },
    { "PIC_ART", 0x00FFFF, &PicArt },
    { "PIC_PERSON", 0x00FFFF, &PicPerson },
    { "PIC_STICHWORT", 0x00FFFF, &PicStichwort },
    { "PIC_MUSIK", 0xFF00FF, &PicMusik },
    { "PIC_KLASSE", 0x00FFFF, &PicKlasse },
    { "PIC_STWGRP", 0x00FFFF, &PicStwGrp },
    { "PIC_PROJEKT", 0x00FFFF, &PicProjekt },
    { "PIC_EMPTY", 0xFF00FF, &PicBase },
};

// The 16 standard colours in the order of a 16-colour bitmap's palette.
const QRgb StandardColors[16] = {
    qRgb(0x00, 0x00, 0x00),
    qRgb(0x80, 0x00, 0x00),
    qRgb(0x00, 0x80, 0x00),
    qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80),
    qRgb(0x80, 0x00, 0x80),
    qRgb(0x00, 0x80, 0x80),
    qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80),
    qRgb(0xFF, 0x00, 0x00),
    qRgb(0x00, 0xFF, 0x00),
    qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF),
    qRgb(0xFF, 0x00, 0xFF),
    qRgb(0x00, 0xFF, 0xFF),
    qRgb(0xFF, 0xFF, 0xFF),
};
// Must point at the entry equal to PictogramTransparentColor, or transparent pixels would show as
// a solid colour.
constexpr int MagentaIndex = 13;

PictogramEditor &editor()
{
    static PictogramEditor current;
    return current;
}

int nearestStandardColor(QRgb pixel)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(pixel) - qRed(StandardColors[i]);
        const int dg = qGreen(pixel) - qGreen(StandardColors[i]);
        const int db = qBlue(pixel) - qBlue(StandardColors[i]);
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the first colour win a tie: (64, 64, 64) is equally far,
        // 12288, from black and from (128, 128, 128), and becomes black.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Closes the pictogram table when an access ends, on failure too.
class TableCloser
{
public:
    // Keeps only a reference, so the table must outlive it. Callers create it before open(), so
    // that the table is also closed when opening throws.
    explicit TableCloser(engine::Table &table)
        : m_table(table)
    { }
    ~TableCloser() { CloseOperationTable(m_table); }
    TableCloser(const TableCloser &) = delete;
    TableCloser &operator=(const TableCloser &) = delete;

private:
    engine::Table &m_table;
};

} // namespace

QImage PictogramBitmap(const QImage &picture)
{
    QImage source;
    if (picture.isNull()) {
        source = QImage(PictogramSize, PictogramSize, QImage::Format_ARGB32);
        source.fill(StandardColors[MagentaIndex]);
    } else {
        source = picture;
        if (source.size() != QSize(PictogramSize, PictogramSize))
            source
                = source.scaled(PictogramSize, PictogramSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The loop below reads the scan lines as QRgb with plain alpha, which needs this format
        // whatever the picture came in.
        source = source.convertToFormat(QImage::Format_ARGB32);
    }

    QImage bitmap(PictogramSize, PictogramSize, QImage::Format_Indexed8);
    // Having only 16 colours in the table is what lets the field be stored with 4 bits per pixel.
    bitmap.setColorTable(QList<QRgb>(std::begin(StandardColors), std::end(StandardColors)));
    for (int y = 0; y < PictogramSize; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = bitmap.scanLine(y);
        // Alpha 127 becomes magenta, 128 keeps a standard colour. An opaque pixel whose nearest
        // colour is magenta turns transparent in the image list too.
        for (int x = 0; x < PictogramSize; ++x)
            out[x] = uchar(qAlpha(in[x]) < 128 ? MagentaIndex : nearestStandardColor(in[x]));
    }
    return bitmap;
}

void SetPictogramEditor(PictogramEditor newEditor)
{
    editor() = std::move(newEditor);
}

TDMPiktogramme::TDMPiktogramme()
{
    // Only the first module registers itself; the destructor clears the pointer only if it is its
    // own, so a second instance does not disturb the first.
    if (!DMPiktogramme)
        DMPiktogramme = this;
}

TDMPiktogramme::~TDMPiktogramme()
{
    if (DMPiktogramme == this)
        DMPiktogramme = nullptr;
}

void TDMPiktogramme::LoadPictograms(const QString &databaseName, const QString &tablePrefix)
{
    InitPictogramResources();
    ILPiktogramme.Clear();
    // The built-in pictures are in place before the table is touched, so they remain available
    // when opening or reading it fails.
    for (const BuiltInPictogram &builtIn : BuiltInPictograms) {
        // A picture that cannot be read still takes its place, so that no
        // index moves; it shows as empty.
        const QImage picture(QStringLiteral(":/pictograms/%1.xpm").arg(QLatin1String(builtIn.resource)));
        *builtIn.index = ILPiktogramme.AddMasked(picture, builtIn.transparentColor);
    }

    if (TabPiktogramme.active())
        TabPiktogramme.close();
    TabPiktogramme.setDatabaseName(databaseName);
    TabPiktogramme.setTableName(tablePrefix + QStringLiteral("-Piktogramme.DB"));
    {
        const TableCloser closer(TabPiktogramme);
        TabPiktogramme.open();
        const int lfdNr = TabPiktogramme.FieldIndex(QStringLiteral("LfdNr"), true);
        const int bitmap = TabPiktogramme.FieldIndex(QStringLiteral("Bitmap"), true);
        for (TabPiktogramme.first(); !TabPiktogramme.eof(); TabPiktogramme.next())
            placeUserPictogram(
                int(TabPiktogramme.asInteger(lfdNr)), GraphicFieldImage(TabPiktogramme, bitmap));
    }
    ProgressLine->Step();
}

// Pictogram n always stands at PicBase + n: a row whose picture cannot be
// read, and a number missing between rows, become empty pictograms instead
// of moving every later pictogram to another number.
void TDMPiktogramme::placeUserPictogram(int number, const QImage &bitmap)
{
    // Number 0 is the built-in empty pictogram, and negative numbers would land on the other
    // built-in pictures.
    if (number <= 0)
        return;
    const int index = PicBase + number;
    // With PicBase 12 and 13 images, number 3 means index 15: 13 and 14 are filled with empty
    // pictures, then 15 is added. If number 2 comes later, it replaces index 14, so the rows may
    // arrive in any order.
    while (ILPiktogramme.Count() < index)
        ILPiktogramme.AddMasked(QImage(), PictogramTransparentColor);
    if (index < ILPiktogramme.Count())
        ILPiktogramme.ReplaceMasked(index, bitmap, PictogramTransparentColor);
    else
        ILPiktogramme.AddMasked(bitmap, PictogramTransparentColor);
}

int TDMPiktogramme::NewPictogram()
{
    QImage bitmap;
    if (!editor() || !editor()(bitmap))
        return -1;
    const QImage stored = PictogramBitmap(bitmap);

    int number = -1;
    {
        const TableCloser closer(TabPiktogramme);
        TabPiktogramme.open();
        const int lfdNr = TabPiktogramme.FieldIndex(QStringLiteral("LfdNr"), true);
        const int field = TabPiktogramme.FieldIndex(QStringLiteral("Bitmap"), true);
        PostRow(TabPiktogramme, [&] {
            TabPiktogramme.append();
            SetGraphicFieldImage(TabPiktogramme, field, stored);
        });
        // Nothing here sets LfdNr; the number is read back from the posted row while the table is
        // still open.
        number = int(TabPiktogramme.asInteger(lfdNr));
    }
    placeUserPictogram(number, stored);
    return number;
}

bool TDMPiktogramme::EditPictogram(int imageIndex)
{
    // Only user pictograms have a row to store into.
    const int number = imageIndex - PicBase;
    // Index 12 gives number 0 and is refused; 13 is user pictogram 1.
    if (number <= 0 || imageIndex >= ILPiktogramme.Count())
        return false;
    // The editor gets an opaque copy with magenta for the transparent parts, the colour that marks
    // them again on storing. Cancelling leaves the list unchanged.
    QImage bitmap = ILPiktogramme.Bitmap(imageIndex, PictogramTransparentColor);
    if (!editor() || !editor()(bitmap))
        return false;
    const QImage stored = PictogramBitmap(bitmap);

    {
        const TableCloser closer(TabPiktogramme);
        TabPiktogramme.open();
        const int field = TabPiktogramme.FieldIndex(QStringLiteral("Bitmap"), true);
        // When the row no longer exists nothing is stored, and the image stays as it was.
        if (!TabPiktogramme.findKey({ number }))
            return false;
        PostRow(TabPiktogramme, [&] {
            TabPiktogramme.edit();
            SetGraphicFieldImage(TabPiktogramme, field, stored);
        });
    }
    ILPiktogramme.ReplaceMasked(imageIndex, stored, PictogramTransparentColor);
    return true;
}

void TDMPiktogramme::DropPictogram(int number)
{
    const int index = ImageIndexOf(number);
    if (number <= 0 || index >= ILPiktogramme.Count())
        return;
    {
        const TableCloser closer(TabPiktogramme);
        TabPiktogramme.open();
        // A missing row is no error; the image is taken back all the same.
        if (TabPiktogramme.findKey({ number }))
            TabPiktogramme.remove();
    }
    // Only the last image can be cut off, since removing one in the middle would shift all later
    // numbers. With 16 images, dropping number 3 (index 15) leaves 15.
    if (index == ILPiktogramme.Count() - 1)
        ILPiktogramme.Truncate(index);
    else
        ILPiktogramme.ReplaceMasked(index, QImage(), PictogramTransparentColor);
}

void TDMPiktogramme::FillNumbers(ObjectStrings &strings) const
{
    strings.Clear();
    const int count = PictogramCount();
    // The object pointer carries the number itself, not an address: cast it back to an integer and
    // never dereference or delete it. Number 0 is stored as a null pointer.
    for (int number = 0; number < count; ++number)
        strings.AddObject(QString::number(number), reinterpret_cast<void *>(intptr_t(number)));
}

int TDMPiktogramme::PictogramCount() const
{
    // Before loading, the empty list would give -12, hence the lower limit; with no user
    // pictograms the result is 1.
    return std::max(0, ILPiktogramme.Count() - PicBase);
}

QImage TDMPiktogramme::Pictogram(int number) const
{
    // A negative number would otherwise show a built-in picture: -1 would be index 11. Numbers
    // that are too large get their null image from the list.
    return number >= 0 ? ILPiktogramme.Image(PicBase + number) : QImage();
}
