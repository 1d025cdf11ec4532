#include "WingdingsSymbols.h"

#include <QHash>

namespace {

// The Wingdings codes the printed pages use, and their neighbours that
// stand for the same kind of mark.
const QHash<int, char32_t> &symbolTable()
{
    static const QHash<int, char32_t> table = {
        { 0x21, U'\u270F' }, // pencil
        { 0x22, U'\u2702' }, // scissors
        { 0x28, U'\u260E' }, // telephone
        { 0x2A, U'\u2709' }, // envelope
        { 0x36, U'\u231B' }, // hourglass
        { 0x37, U'\u2328' }, // keyboard
        { 0x3E, U'\u2707' }, // tape drive
        { 0x3F, U'\u270D' }, // writing hand
        { 0x41, U'\u270C' }, // victory hand
        { 0x45, U'\u261C' }, // hand pointing left
        { 0x46, U'\u261E' }, // hand pointing right
        { 0x47, U'\u261D' }, // hand pointing up
        { 0x48, U'\u261F' }, // hand pointing down
        { 0x4A, U'\u263A' }, // smiling face
        { 0x4C, U'\u2639' }, // frowning face
        { 0x4E, U'\u2620' }, // skull and crossbones
        { 0x51, U'\u2708' }, // aeroplane
        { 0x52, U'\u263C' }, // sun
        { 0x54, U'\u2744' }, // snowflake
        { 0x5B, U'\u262F' }, // yin yang
        { 0x6C, U'\u25CF' }, // black circle
        { 0x6E, U'\u25A0' }, // black square
        { 0x6F, U'\u25A1' }, // white square
        { 0x75, U'\u25C6' }, // black diamond
        { 0x76, U'\u2756' }, // diamond minus white X
        { 0x9F, U'\u2022' }, // bullet
        { 0xA1, U'\u25CB' }, // white circle
        { 0xA7, U'\u25AA' }, // small black square
        { 0xA8, U'\u25FB' }, // white medium square
        { 0xAB, U'\u2605' }, // black star
        { 0xD8, U'\u27A2' }, // arrowhead pointing right
        { 0xE0, U'\u2190' }, // arrows: left
        { 0xE8, U'\u2794' }, // heavy wide-headed arrow right (the location mark)
        { 0xE9, U'\u2191' }, // up
        { 0xEA, U'\u2193' }, // down
        { 0xEF, U'\u21E6' }, // white arrow left
        { 0xF0, U'\u21E8' }, // white arrow right
        { 0xF1, U'\u21E7' }, // white arrow up
        { 0xF2, U'\u21E9' }, // white arrow down
        { 0xFB, U'\u2717' }, // ballot X
        { 0xFC, U'\u2714' }, // heavy check mark
        { 0xFD, U'\u2612' }, // ballot box with X
        { 0xFE, U'\u2611' }, // ballot box with check
    };
    return table;
}

} // namespace

QString WingdingsSymbol(int code)
{
    const auto it = symbolTable().constFind(code);
    if (it == symbolTable().constEnd())
        return QString();
    const char32_t symbol = it.value();
    return QString::fromUcs4(&symbol, 1);
}
