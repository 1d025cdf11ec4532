/*
 * Holds the shared print designs and moves them between memory and a binary field of the layout
 * tables. Saving packs the designs of the current layout into one byte stream behind a version
 * number and posts it to the layout's row; loading finds the same row and unpacks it into the
 * shared array. The stream has no tags or names, so each read function must mirror its write
 * function field by field. Loading replaces either all designs of a layout or none.
 */
#include "TPrintDesign.h"

#include "EReadError.h"
#include "TLayoutInfo.h"
#include "TMyTable.h"
#include "TableWrites.h"
#include "ValueStream.h"

#include <QBuffer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrintDesign, "tramvex.printing.design")

namespace {

// Leads the stream and is compared on reading. A change to the fields or their order needs a new
// number, or old streams would be read with shifted values.
constexpr int OptionsVersion = 1;

TFont arial(int size, int style)
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = size;
    font.Style = style;
    font.Color = 0;
    return font;
}

} // namespace

TPrintDesign DefaultPrintDesign(TPrintDesignKind kind)
{
    TPrintDesign design;
    design.NumberFont = arial(16, fsBold);
    // The top label and inlay area A get an information font of 10, the other kinds 8.
    const bool large = kind == pdTopLabel || kind == pdInlayA;
    design.InfoFont = arial(large ? 10 : 8, fsItalic);
    design.LineFont = arial(10, 0);
    design.Background.Color1 = 0;
    design.Background.Color2 = 0;
    design.Background.Alpha1 = 255;
    design.Background.Alpha2 = 255;
    design.Background.BlendFill = bfColor1;
    design.Background.Enabled = false;
    InitLayoutItems(design.ItemsByKind);
    return design;
}

std::array<TPrintDesign, PrintDesignCount> &PrintDesigns()
{
    // Built on the first call and shared from then on, so changes made through the reference last.
    // The entries must stand in the order of TPrintDesignKind, because callers index the array by
    // kind.
    static std::array<TPrintDesign, PrintDesignCount> designs = {
        DefaultPrintDesign(pdBackLabel),
        DefaultPrintDesign(pdTopLabel),
        DefaultPrintDesign(pdInlayA),
        DefaultPrintDesign(pdInlayB),
        DefaultPrintDesign(pdInlayC),
    };
    return designs;
}

void WriteFontToStream(QIODevice &writer, const TFont &font)
{
    WriteStreamString(writer, font.Name);
    WriteStreamInteger(writer, font.Size);
    WriteStreamInteger(writer, font.Color);
    WriteStreamBoolean(writer, font.Style & fsBold);
    WriteStreamBoolean(writer, font.Style & fsItalic);
    WriteStreamBoolean(writer, font.Style & fsUnderline);
    WriteStreamBoolean(writer, font.Style & fsStrikeOut);
}

TFont ReadFontFromStream(QIODevice &reader)
{
    TFont font;
    font.Name = ReadStreamString(reader);
    font.Size = ReadStreamInteger(reader);
    font.Color = ReadStreamInteger(reader);
    font.Style = 0;
    // The same order as the four booleans in WriteFontToStream; each true sets its bit in the
    // style, so bold and underline together give fsBold | fsUnderline.
    for (int bit : { fsBold, fsItalic, fsUnderline, fsStrikeOut }) {
        if (ReadStreamBoolean(reader))
            font.Style |= bit;
    }
    return font;
}

void WritePrintDesign(QIODevice &writer, const TPrintDesign &design)
{
    WriteFontToStream(writer, design.NumberFont);
    WriteFontToStream(writer, design.InfoFont);
    WriteFontToStream(writer, design.LineFont);
    WriteColorBlendInfo(writer, design.Background);
    WriteLayoutItems(writer, design.ItemsByKind);
    // Flags go out in the order of the Flag enum without a count. Adding or moving an enum value
    // therefore shifts everything stored after it.
    for (bool flag : design.Flags)
        WriteStreamBoolean(writer, flag);
    WriteStreamInteger(writer, design.Columns);
    WriteStreamBoolean(writer, design.BlocksCentred);
    WriteStreamBoolean(writer, design.VariableRows);
}

TPrintDesign ReadPrintDesign(QIODevice &reader)
{
    TPrintDesign design;
    design.NumberFont = ReadFontFromStream(reader);
    design.InfoFont = ReadFontFromStream(reader);
    design.LineFont = ReadFontFromStream(reader);
    ReadColorBlendInfo(reader, design.Background);
    ReadLayoutItems(reader, design.ItemsByKind);
    for (bool &flag : design.Flags)
        flag = ReadStreamBoolean(reader);
    design.Columns = ReadStreamInteger(reader);
    design.BlocksCentred = ReadStreamBoolean(reader);
    design.VariableRows = ReadStreamBoolean(reader);
    // Set after the background has been read, so that stored alpha values cannot survive.
    design.Background.Alpha1 = 255;
    design.Background.Alpha2 = 255;
    return design;
}

QByteArray LayoutOptionsStream(const std::vector<const TPrintDesign *> &designs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteStreamInteger(buffer, OptionsVersion);
    for (const TPrintDesign *design : designs)
        WritePrintDesign(buffer, *design);
    return buffer.data();
}

bool ReadLayoutOptions(const QByteArray &stream, const std::vector<TPrintDesign *> &designs)
{
    // This case returns without a log entry, unlike the failures below.
    if (stream.isEmpty())
        return false; // a new layout: it keeps the designs shown before
    // QBuffer wants a pointer to a non-const array, hence the copy; it must outlive the buffer.
    QByteArray copy = stream;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Designs are collected here first. If the third of three raises EReadError, the two already
    // read are dropped and the caller's designs stay untouched.
    std::vector<TPrintDesign> read;
    try {
        if (ReadStreamInteger(buffer) != OptionsVersion) {
            qCWarning(lcPrintDesign) << "layout options of another version left unread";
            return false;
        }
        for (size_t i = 0; i < designs.size(); ++i)
            read.push_back(ReadPrintDesign(buffer));
    } catch (const EReadError &e) {
        qCWarning(lcPrintDesign) << "damaged layout options ignored:" << e.message();
        return false;
    }
    // Nothing can raise EReadError any more, so the designs are handed over together.
    for (size_t i = 0; i < designs.size(); ++i)
        *designs[i] = std::move(read[i]);
    return true;
}

namespace {

void saveDesigns(TMyTable *table, int field, int layoutNr, const std::vector<const TPrintDesign *> &designs)
{
    // The callers pass -1 as layoutNr when there is no current layout; that ends here before the
    // table is touched.
    if (!table || field < 0 || layoutNr < 0)
        return;
    UsePrimaryIndex(table);
    // A layout without a row is skipped silently; no row is added for it.
    if (!table->findKey({ layoutNr }))
        return;
    table->edit();
    // The stream is built inside the callback, between edit and the posting of the row.
    PostRow(table, [&] { table->setValue(field, LayoutOptionsStream(designs)); });
}

bool loadDesigns(TMyTable *table, int field, int layoutNr, const std::vector<TPrintDesign *> &designs)
{
    if (!table || field < 0 || layoutNr < 0)
        return false;
    UsePrimaryIndex(table);
    if (!table->findKey({ layoutNr }))
        return false;
    return ReadLayoutOptions(table->asBytes(field), designs);
}

} // namespace

void SaveLabelDesigns()
{
    auto &d = PrintDesigns();
    // The order of this list is the order in the stream, so LoadLabelDesigns must name the same
    // designs in the same order.
    saveDesigns(LabelLayoutTable, LabelOptionsField, CurrentLabelLayout ? CurrentLabelLayout->LfdNr : -1,
        { &d[pdBackLabel], &d[pdTopLabel] });
}

void SaveInlayDesigns()
{
    auto &d = PrintDesigns();
    // Three designs here, again in the order that LoadInlayDesigns expects.
    saveDesigns(InlayLayoutTable, InlayOptionsField, CurrentInlayLayout ? CurrentInlayLayout->LfdNr : -1,
        { &d[pdInlayA], &d[pdInlayB], &d[pdInlayC] });
}

bool LoadLabelDesigns()
{
    auto &d = PrintDesigns();
    // The pointers lead into the shared array, so a successful load changes the designs for the
    // whole program. On false they keep the values of the layout used before.
    return loadDesigns(LabelLayoutTable, LabelOptionsField,
        CurrentLabelLayout ? CurrentLabelLayout->LfdNr : -1, { &d[pdBackLabel], &d[pdTopLabel] });
}

bool LoadInlayDesigns()
{
    auto &d = PrintDesigns();
    return loadDesigns(InlayLayoutTable, InlayOptionsField,
        CurrentInlayLayout ? CurrentInlayLayout->LfdNr : -1, { &d[pdInlayA], &d[pdInlayB], &d[pdInlayC] });
}
