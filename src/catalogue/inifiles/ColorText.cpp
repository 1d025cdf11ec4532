/*
 * Converts colours to text and back through one table of names. ColorToString prefers a name and
 * otherwise writes "$" with eight hex digits; StringToColor tries the names first, then a number,
 * then the caller's default. Both directions scan the table from the top, so the first matching
 * entry decides.
 */
#include "ColorText.h"

#include "TMemIniFile.h"

namespace {

struct ColorName
{
    TColor color;
    const char *name;
};

// Puts the index into the low bits under a high byte of FF, which keeps these entries apart from
// plain colours such as 0xC0DCC0: index 15 becomes 0xFF00000F.
constexpr TColor SystemColor(int index)
{
    return TColor(0xFF000000u | quint32(index));
}

const ColorName ColorNames[] = {
    { clBlack, "clBlack" },
    { clMaroon, "clMaroon" },
    { clGreen, "clGreen" },
    { clOlive, "clOlive" },
    { clNavy, "clNavy" },
    { clPurple, "clPurple" },
    { clTeal, "clTeal" },
    { clGray, "clGray" },
    { clSilver, "clSilver" },
    { clRed, "clRed" },
    { clLime, "clLime" },
    { clYellow, "clYellow" },
    { clBlue, "clBlue" },
    { clFuchsia, "clFuchsia" },
    { clAqua, "clAqua" },
    { clWhite, "clWhite" },
    { 0xC0DCC0, "clMoneyGreen" },
    { 0xF0CAA6, "clSkyBlue" },
    { 0xF0FBFF, "clCream" },
    { 0xA4A0A0, "clMedGray" },
    { SystemColor(10), "clActiveBorder" },
    { SystemColor(2), "clActiveCaption" },
    { SystemColor(12), "clAppWorkSpace" },
    { SystemColor(1), "clBackground" },
    { SystemColor(15), "clBtnFace" },
    { SystemColor(20), "clBtnHighlight" },
    { SystemColor(16), "clBtnShadow" },
    { SystemColor(18), "clBtnText" },
    { SystemColor(9), "clCaptionText" },
    { clDefault, "clDefault" },
    { SystemColor(27), "clGradientActiveCaption" },
    { SystemColor(28), "clGradientInactiveCaption" },
    { SystemColor(17), "clGrayText" },
    { SystemColor(13), "clHighlight" },
    { SystemColor(14), "clHighlightText" },
    { SystemColor(26), "clHotLight" },
    { SystemColor(11), "clInactiveBorder" },
    { SystemColor(3), "clInactiveCaption" },
    { SystemColor(19), "clInactiveCaptionText" },
    { SystemColor(24), "clInfoBk" },
    { SystemColor(23), "clInfoText" },
    { SystemColor(4), "clMenu" },
    { SystemColor(30), "clMenuBar" },
    { SystemColor(29), "clMenuHighlight" },
    { SystemColor(7), "clMenuText" },
    { clNone, "clNone" },
    { SystemColor(0), "clScrollBar" },
    { SystemColor(21), "cl3DDkShadow" },
    { SystemColor(22), "cl3DLight" },
    { SystemColor(5), "clWindow" },
    { SystemColor(6), "clWindowFrame" },
    { SystemColor(8), "clWindowText" },
};

} // namespace

QString ColorToString(TColor color)
{
    for (const ColorName &entry : ColorNames)
        if (entry.color == color)
            return QString::fromLatin1(entry.name);
    // The unsigned cast makes a value with the top bit set print as its bit pattern instead of
    // with a minus sign. 0x12ab becomes "$000012AB".
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

// Leaves color untouched when the name is unknown, so the caller's value survives a false result.
bool IdentToColor(const QString &ident, TColor &color)
{
    for (const ColorName &entry : ColorNames)
        if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            color = entry.color;
            return true;
        }
    return false;
}

TColor StringToColor(const QString &text, TColor defaultColor)
{
    // Parsing goes into a local variable, so whatever a failed attempt leaves there cannot replace
    // defaultColor. Outer blanks and case do not matter for names: " CLRED " gives clRed.
    TColor color = 0;
    if (IdentToColor(text.trimmed(), color))
        return color;
    return TryStrToInt(text.trimmed(), color) ? color : defaultColor;
}
