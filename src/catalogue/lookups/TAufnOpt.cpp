/*
 * Keeps the recording options in one global array, where the index is both the option's number and
 * its bit in a 32-bit set. LoadAufnOpts fills the array from the options table, and SaveAufnOpt
 * writes single entries back. The text, check box and drawing routines read the array and do not
 * touch the table, so they show what was last loaded or edited in memory. Sets of options are
 * plain numbers that the callers own; OptionSetHas and SetOptionBit are the places where their
 * bits are tested and changed.
 */
#include "TAufnOpt.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "TMyTable.h"
#include "TableWrites.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPalette>

std::array<TAufnOpt, AufnOptCount> AufnOptList = [] {
    std::array<TAufnOpt, AufnOptCount> options;
    for (int i = 0; i < AufnOptCount; ++i) {
        options[i].ID = i;
        // Option 5 gets mask 32. The shift is done unsigned because option 31 uses the top bit.
        options[i].BitMaske = quint32(1) << i;
    }
    return options;
}();

namespace {

// Opaque magenta marks the background of a symbol; DrawAufnOptSymbol replaces it when painting.
constexpr QRgb Fuchsia = 0xFFFF00FF;
// Symbols are 20 x 20; anything much larger in a graphic field is not one.
constexpr int LargestSymbol = 256;

bool Valid(int number)
{
    return number >= 0 && number < AufnOptCount;
}

bool InUse(int number)
{
    // The range test comes first, so that a number outside the array is never used as an index.
    return Valid(number) && (AufnOptList[number].System & AufnOptInUse) != 0;
}

QImage BlankSymbol()
{
    QImage symbol(AufnOptSymbolSize, AufnOptSymbolSize, QImage::Format_ARGB32);
    symbol.fill(Fuchsia);
    return symbol;
}

// The field's picture, or the blank symbol when it holds none that can be
// read. The bytes come from a file, so the decoder may not allocate much.
QImage SymbolFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return BlankSymbol();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // This size is known before decoding, but a format may not tell it; the invalid size then
    // passes this test, and the finished image is tested again below.
    const QSize size = reader.size();
    if (size.width() > LargestSymbol || size.height() > LargestSymbol)
        return BlankSymbol();
    // The limit is in megabytes and applies to the whole process, so the old value is put back
    // right after the read. A picture of 256 x 256 pixels at 4 bytes takes 262144 bytes and fits.
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(oldLimit);
    if (image.isNull() || image.width() > LargestSymbol || image.height() > LargestSymbol)
        return BlankSymbol();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray SymbolBytes(const QImage &symbol)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    symbol.save(&buffer, "BMP");
    return bytes;
}

// Closes the table however the routine ends.
class OpenedTable
{
public:
    OpenedTable()
        : table(OpenTable(TableNames::AufnOpts))
    { }
    ~OpenedTable() { CloseTable(table); }
    OpenedTable(const OpenedTable &) = delete;
    OpenedTable &operator=(const OpenedTable &) = delete;
    TMyTable *table;
};

QString TextsOf(quint32 options, int first, int last, QChar separator)
{
    QStringList texts;
    // Both ends belong to the range. An option whose bit is set but which is not in use is left
    // out.
    for (int number = first; number <= last; ++number) {
        if (InUse(number) && OptionSetHas(options, number))
            texts.append(AufnOptList[number].Text);
    }
    return texts.join(separator);
}

} // namespace

void LoadAufnOpts()
{
    // Every slot is reset before the table is opened, so an option without a row ends up not in
    // use, with a blank symbol, and nothing of an earlier load remains.
    for (TAufnOpt &option : AufnOptList) {
        option.Text.clear();
        option.System = 0;
        option.Symbol = BlankSymbol();
        option.Geaendert = false;
        option.SymbolGeaendert = false;
    }
    OpenedTable opened;
    TMyTable *table = opened.table;
    const int idField = table->FieldIndex(QStringLiteral("ID"), true);
    const int textField = table->FieldIndex(QStringLiteral("Text"), true);
    const int systemField = table->FieldIndex(QStringLiteral("System"), true);
    const int symbolField = table->FieldIndex(QStringLiteral("Symbol"), true);
    for (table->first(); !table->eof(); table->next()) {
        const auto id = table->asInteger(idField);
        // A row outside 0 to 31 names no option; the others keep their slot.
        if (id < 0 || id >= AufnOptCount)
            continue;
        TAufnOpt &option = AufnOptList[id];
        option.ID = int(id);
        option.BitMaske = quint32(1) << id;
        option.Text = table->asString(textField);
        option.System = quint16(table->asInteger(systemField));
        option.Symbol = SymbolFromBytes(table->asBytes(symbolField));
    }
}

void FreeAufnOpts()
{
    // Numbers, masks and System stay, so option sets can still be tested; a null symbol makes
    // DrawAufnOptSymbol return at once.
    for (TAufnOpt &option : AufnOptList) {
        option.Text.clear();
        option.Symbol = QImage();
    }
}

void SaveAufnOpt(int number)
{
    if (!Valid(number))
        return;
    TAufnOpt &option = AufnOptList[number];
    OpenedTable opened;
    TMyTable *table = opened.table;
    // Without a row nothing is written or added, and the change flags stay set.
    if (!table->findKey({ number }))
        return;
    PostRow(table, [&] {
        table->edit();
        table->setValue(table->FieldIndex(QStringLiteral("Text"), true), option.Text);
        table->setValue(table->FieldIndex(QStringLiteral("System"), true), option.System);
        // The picture is encoded again only when it was changed; otherwise the stored bytes stay
        // as they are.
        if (option.SymbolGeaendert)
            table->setValue(table->FieldIndex(QStringLiteral("Symbol"), true), SymbolBytes(option.Symbol));
    });
    // Cleared after the post, so that a failed write still counts as unsaved.
    option.SymbolGeaendert = false;
    option.Geaendert = false;
}

int AufnOptIdByText(const QString &text)
{
    // Starts at 1, so option 0 cannot be found by its text. If two options share a text, the lower
    // number wins.
    for (int number = 1; number < AufnOptCount; ++number) {
        if (InUse(number) && engine::compareGerman(AufnOptList[number].Text, text) == 0)
            return number;
    }
    return -1;
}

void AufnOptsFromTexts(const QStringList &texts, quint32 allowed, quint32 &options)
{
    for (const QString &text : texts) {
        const int number = AufnOptIdByText(text.trimmed());
        // Bits are only added: those already in `options` stay, and texts that are unknown or not
        // allowed are passed over silently.
        if (number > 0 && OptionSetHas(allowed, number))
            SetOptionBit(options, number, true);
    }
}

void SetAufnOptCheckBox(OptionCheckBox &box, int number)
{
    if (InUse(number)) {
        box.SetCaption(AufnOptList[number].Text);
        box.SetEnabled(true);
    } else {
        box.SetCaption(QStringLiteral("<nicht verwendet>"));
        box.SetEnabled(false);
    }
}

void OptionsFromCheckBoxes(quint32 &options, const QList<OptionCheckBox *> &boxes)
{
    // Bits without a box keep their value, and a Tag outside the option range changes nothing. The
    // pointers are used unchecked, so none may be null.
    for (const OptionCheckBox *box : boxes)
        SetOptionBit(options, box->Tag(), box->Checked());
}

void DrawAufnOptSymbol(QPainter &canvas, int number)
{
    if (!Valid(number) || AufnOptList[number].Symbol.isNull())
        return;
    // The pixels are changed in a copy: scanLine detaches it from the stored symbol, which keeps
    // its marker colour for the next palette.
    QImage symbol = AufnOptList[number].Symbol.convertToFormat(QImage::Format_ARGB32);
    const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgba();
    for (int y = 0; y < symbol.height(); ++y) {
        auto line = reinterpret_cast<QRgb *>(symbol.scanLine(y));
        for (int x = 0; x < symbol.width(); ++x) {
            if (line[x] == Fuchsia)
                line[x] = face;
        }
    }
    // The target rectangle is fixed, so a symbol of another size is scaled to it.
    canvas.drawImage(QRect(0, 0, AufnOptSymbolSize, AufnOptSymbolSize), symbol);
}

QString AufnOptTextsA(quint32 options, QChar separator)
{
    // The three groups cover eight options each; this one takes bits 2 to 9, mask 0x3FC.
    return TextsOf(options, 2, 9, separator);
}

QString AufnOptTextsB(quint32 options, QChar separator)
{
    return TextsOf(options, 10, 17, separator);
}

QString AufnOptTextsC(quint32 options, QChar separator)
{
    return TextsOf(options, 18, 25, separator);
}

bool OptionSetHas(quint32 options, int number)
{
    if (!Valid(number))
        return false;
    const quint32 mask = AufnOptList[number].BitMaske;
    // The set 5 holds bits 0 and 2, so it has option 2 but not option 1.
    return (options & mask) == mask;
}

void SetOptionBit(quint32 &options, int number, bool on)
{
    if (!Valid(number))
        return;
    const quint32 mask = AufnOptList[number].BitMaske;
    // Clearing option 2 in the set 5 leaves 1; the other bits are not touched.
    options = on ? options | mask : options & ~mask;
}

bool IsLongPlay(quint32 options)
{
    // Tests the bit alone; whether the option is marked as in use plays no part.
    return OptionSetHas(options, AufnOptLongPlay);
}

bool IsErasable(quint32 options)
{
    return OptionSetHas(options, AufnOptErasable);
}
