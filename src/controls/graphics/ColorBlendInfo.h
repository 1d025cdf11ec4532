#pragma once

#include "BlendFill.h"
#include "ColorText.h"

class QIODevice;

// Two colours with their opacities and a fill shape: the background of the
// areas of label and inlay layouts, kept in their stored options.
struct TColorBlendInfo
{
    TColor Color1 = clAqua;
    quint8 Alpha1 = 255;
    TColor Color2 = clBlue;
    quint8 Alpha2 = 255;
    TBlendFillType BlendFill = bfColor1;
    bool Enabled = true;

    bool operator==(const TColorBlendInfo &) const = default;
};

// The stream form, as the component writer wrote it: BlendFill, Color1,
// Color2, Alpha1 and Alpha2 as integers (a value tag 2, 3 or 4 and one, two
// or four little-endian bytes), then Enabled as the byte 9 (true) or 8.
void WriteColorBlendInfo(QIODevice &writer, const TColorBlendInfo &info);
// Raises EReadError for an integer with another tag ("Ungültiger
// Eigenschaftswert") and for a stream that ends early; `info` is changed
// only when the whole record was read.
void ReadColorBlendInfo(QIODevice &reader, TColorBlendInfo &info);

// The stored text: the stream form as hexadecimal text, two upper-case
// digits per byte.
QString ColorBlendInfoToText(const TColorBlendInfo &info);
// False (and `info` unchanged) for a text that is no such record.
bool ColorBlendInfoFromText(const QString &text, TColorBlendInfo &info);
