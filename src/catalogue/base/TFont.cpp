/*
 * Translates the stored font record to a QFont and back, mapping style bits to flags.
 */
#include "TFont.h"

#include "FontSubstitution.h"

QFont TFont::ToQFont() const
{
    QFont font(SubstituteFontFamily(Name));
    // FromQFont stores -1 for a font sized in pixels, as Qt reports no point size for it; the
    // QFont then keeps its default size.
    if (Size > 0)
        font.setPointSize(Size);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

TFont TFont::FromQFont(const QFont &font, TColor color)
{
    TFont result;
    result.Name = font.family();
    result.Size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    result.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
        | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    result.Color = color;
    return result;
}
