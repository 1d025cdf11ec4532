#pragma once

#include "ColorBlendInfo.h"
#include "LayoutLineItems.h"
#include "TFont.h"

#include <QByteArray>

#include <array>
#include <vector>

class QIODevice;

// The look of one label kind or inlay area: three fonts, a background, the
// nine line items, eighteen flags, a column count and two more flags. Five
// exist for the whole program run; a label layout stores two of them (back
// and top label), an inlay layout three (areas A, B and C) in its
// "Optionen" field.
struct TPrintDesign
{
    enum Flag {
        ShowNumber,
        SeparatePrefix,
        ShowNorm,
        ShowLength,
        ShowTitle,
        ShowPictogram,
        InfosCentred,
        NumberAtU,
        PrefixAtU,
        LengthAtU,
        PictogramAtU,
        TitleAtU,
        TitleAtO,
        LineTop,
        LineBottom,
        CutLines,
        VariableWidths,
        Blocked,
        FlagCount
    };

    TFont NumberFont;
    TFont InfoFont;
    TFont LineFont;
    TColorBlendInfo Background;
    TLayoutItems ItemsByKind;
    std::array<bool, FlagCount> Flags {};
    int Columns = 0;
    bool BlocksCentred = false;
    bool VariableRows = false;

    bool operator==(const TPrintDesign &) const = default;
};

enum TPrintDesignKind { pdBackLabel, pdTopLabel, pdInlayA, pdInlayB, pdInlayC, PrintDesignCount };

// A design as at program start: the kind's fonts (Arial, black), all flags
// off, no columns, both colours black and opaque, background off, the
// default line.
TPrintDesign DefaultPrintDesign(TPrintDesignKind kind);
// The five designs of the program run.
std::array<TPrintDesign, PrintDesignCount> &PrintDesigns();

// Name, size, colour, then bold, italic, underline and strike-out.
void WriteFontToStream(QIODevice &writer, const TFont &font);
TFont ReadFontFromStream(QIODevice &reader);
void WritePrintDesign(QIODevice &writer, const TPrintDesign &design);
// Raises EReadError; both alpha values come back 255, whatever was stored.
TPrintDesign ReadPrintDesign(QIODevice &reader);

// The "Optionen" stream: version 1, then the designs in order.
QByteArray LayoutOptionsStream(const std::vector<const TPrintDesign *> &designs);
// Reads the designs whole and hands them over only when every one was read;
// a stream of another version, or an empty, damaged or short one, leaves
// them as they were, logs a warning and gives false.
bool ReadLayoutOptions(const QByteArray &stream, const std::vector<TPrintDesign *> &designs);

// Write the designs into the current layout's row of the open database, or
// read them from it (nothing for a layout not in the table).
void SaveLabelDesigns();
void SaveInlayDesigns();
bool LoadLabelDesigns();
bool LoadInlayDesigns();
