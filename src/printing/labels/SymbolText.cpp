/*
 * Cuts a title into pieces of plain text, Wingdings symbols and recording-option symbols, in the
 * order they stand. SplitSymbolText tries each character together with the next one as a pair and
 * gathers whatever forms no pair until a symbol or the end comes. Two text pieces therefore never
 * follow each other, and an empty title gives no pieces.
 */
#include "SymbolText.h"

#include "WingdingsSymbols.h"

namespace {

constexpr char16_t Currency = 0x00A4; // ¤
constexpr char16_t Copyright = 0x00A9; // ©
constexpr char16_t Registered = 0x00AE; // ®

// The code page's byte of a character, for the Wingdings codes: the bytes
// 128 to 159 hold characters outside Latin-1.
int cp1252Byte(QChar c)
{
    // The zeros are bytes without a character. They can't match, since character 0 has already
    // returned above.
    static const char16_t high[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (high[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

int SymbolOption(QChar escape, QChar code)
{
    static const char16_t codes[8] = { 0x00BA, 0x00B9, 0x00B2, 0x00B3, 0x02C6, 0x00AA, 0x2018, 0x2019 };
    // The position in codes is added to the first option of the escape: "²" at position 2 gives 4
    // after "®" and 12 after "©".
    int first = 0;
    if (escape.unicode() == Registered)
        first = 2;
    else if (escape.unicode() == Copyright)
        first = 10;
    else
        return -1;
    for (int i = 0; i < 8; ++i)
        if (codes[i] == code.unicode())
            return first + i;
    return -1;
}

std::vector<TSymbolPiece> SplitSymbolText(const QString &text)
{
    std::vector<TSymbolPiece> pieces;
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            pieces.push_back({ TSymbolPiece::Text, pending, 0 });
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i + 1 < text.size()) {
            const QChar code = text.at(i + 1);
            if (c.unicode() == Currency) {
                const int byte = cp1252Byte(code);
                // Greater than 0 rules out both -1, for a character the code page lacks, and the
                // null character.
                const QString symbol = byte > 0 ? WingdingsSymbol(byte) : QString();
                if (!symbol.isEmpty()) {
                    flush();
                    pieces.push_back({ TSymbolPiece::Wingdings, symbol, 0 });
                    // Steps over the code character, so that it can't open a pair of its own.
                    ++i;
                    continue;
                }
            }
            const int option = SymbolOption(c, code);
            if (option >= 0) {
                flush();
                pieces.push_back({ TSymbolPiece::Option, QString(), option });
                ++i;
                continue;
            }
        }
        pending.append(c);
    }
    flush();
    return pieces;
}
