#pragma once

#include <QString>

#include <vector>

// Titles may carry symbols through pairs of characters: "®" or "©" before
// one of eight code characters names a recording-option symbol, "¤" before
// a character names a Wingdings symbol. Everything else, also an escape
// whose pair is incomplete, prints as typed.
struct TSymbolPiece
{
    enum Kind { Text, Wingdings, Option };
    Kind kind = Text;
    QString text; // Text: the text; Wingdings: the symbol
    int option = 0; // Option: the recording option
    bool operator==(const TSymbolPiece &) const = default;
};

// The option a pair names, -1 when it names none: "®" gives 2 to 9, "©"
// gives 10 to 17 for the codes º ¹ ² ³ ˆ ª ‘ ’ (cp1252 186, 185, 178, 179,
// 136, 170, 145, 146).
int SymbolOption(QChar escape, QChar code);
std::vector<TSymbolPiece> SplitSymbolText(const QString &text);
