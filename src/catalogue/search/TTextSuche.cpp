#include "TTextSuche.h"

#include "StringHelpers.h"
#include "Typen.h"

TSuchInfo::~TSuchInfo()
{
    FreeFieldSetPair(*this);
}

QString LowerCaseForSearch(const QString &text)
{
    // QString::toLower applies full case mappings, which can make a string
    // longer ("İ" becomes two code units); the matcher relies on positions
    // agreeing between a text and its lower-cased form.
    QString lower(text);
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c.isHighSurrogate() && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toLower(QChar::surrogateToUcs4(c, lower.at(i + 1)));
            if (QChar::requiresSurrogates(folded)) {
                lower[i] = QChar(QChar::highSurrogate(folded));
                lower[i + 1] = QChar(QChar::lowSurrogate(folded));
            }
            ++i;
        } else {
            lower[i] = c.toLower();
        }
    }
    return lower;
}

namespace {

bool PieceEquals(const QString &text, qsizetype from, const QString &piece)
{
    return from >= 0 && from + piece.size() <= text.size()
        && QStringView(text).mid(from, piece.size()) == QStringView(piece);
}

// Steps after the start position is found: the case of the unchanged term
// and the word delimiters on both sides of the piece.
bool OccurrencePasses(const QString &Begriff, const QString &BegriffKlein, const QString &Text,
    const QString &TextKlein, bool Klein, bool Ganz, int p)
{
    if (!Klein && !PieceEquals(Text, p - 1, Begriff))
        return false;
    if (Ganz
        && !(IsWordDelimiter(CharAt(TextKlein, p - 1))
            && IsWordDelimiter(CharAt(TextKlein, p + int(BegriffKlein.size())))))
        return false;
    return true;
}

} // namespace

int SearchTermPosition(const QString &Begriff, const QString &BegriffKlein, const QString &Text,
    const QString &TextKlein, bool Klein, bool Ganz, int Modus)
{
    if (BegriffKlein.isEmpty())
        return 0;
    const auto passes
        = [&](int p) { return OccurrencePasses(Begriff, BegriffKlein, Text, TextKlein, Klein, Ganz, p); };
    switch (Modus) {
    case SuchModusExakt:
        return TextKlein == BegriffKlein && passes(1) ? 1 : 0;
    case SuchModusAnfang:
        return TextKlein.startsWith(BegriffKlein) && passes(1) ? 1 : 0;
    case SuchModusEnde: {
        const int s = int(TextKlein.size() - BegriffKlein.size()) + 1;
        return s >= 1 && TextKlein.endsWith(BegriffKlein) && passes(s) ? s : 0;
    }
    default:
        // Occurrences may overlap ("aa" in "aaa" stands at 1 and 2), so the
        // search goes on one character after each rejected one.
        for (qsizetype at = TextKlein.indexOf(BegriffKlein); at >= 0;
             at = TextKlein.indexOf(BegriffKlein, at + 1)) {
            if (passes(int(at) + 1))
                return int(at) + 1;
        }
        return 0;
    }
}

int SearchTermPosition(const TTextSuche &term, const QString &text, const QString &textKlein)
{
    return SearchTermPosition(
        term.Begriff, term.BegriffKlein, text, textKlein, term.Klein != 0, term.Ganz != 0, term.Modus);
}

bool SuchbegriffPasst(const QString &Begriff, const QString &BegriffKlein, const QString &Text,
    const QString &TextKlein, bool Klein, bool Ganz, int Modus)
{
    return SearchTermPosition(Begriff, BegriffKlein, Text, TextKlein, Klein, Ganz, Modus) > 0;
}

bool SuchbegriffPasst(const TTextSuche &term, const QString &text, const QString &textKlein)
{
    return SearchTermPosition(term, text, textKlein) > 0;
}
