/*
 * Words a search as German text for a printed header: its terms, set lists, recording period and
 * active filters. The functions keep no state and depend on each other in one point only:
 * JoinDescriptions recognises an empty term by the exact placeholder that DescribeTerm returns.
 */
#include "SearchDescription.h"

#include "TTextSuche.h"

QString DescribeTerm(const QString &term, int mode, bool negated)
{
    // Comes before the negation is looked at, so an empty term never carries "NICHT ".
    if (term.isEmpty())
        return QStringLiteral("<beliebiger Text>");
    const QString dots = QStringLiteral("...");
    QString text;
    switch (mode) {
    case SuchModusExakt:
        text = term;
        break;
    case SuchModusAnfang:
        text = term + dots;
        break;
    case SuchModusEnde:
        text = dots + term;
        break;
    // Any other mode counts as text found anywhere: "Berg" becomes "...Berg..." in quotes.
    default:
        text = dots + term + dots;
        break;
    }
    text = QLatin1Char('"') + text + QLatin1Char('"');
    return negated ? QStringLiteral("NICHT ") + text : text;
}

QString JoinDescriptions(const QString &first, const QString &second, bool und)
{
    // Must stay the same wording as in DescribeTerm. A first term that is the placeholder is kept
    // and joined like any other.
    if (second == QLatin1String("<beliebiger Text>"))
        return first;
    return first + (und ? QStringLiteral(" UND ") : QStringLiteral(" ODER ")) + second;
}

QString DescribeSetList(
    const QStringList &entries, bool negated, const std::function<int(const QString &)> &width, int maxWidth)
{
    if (entries.isEmpty())
        return {};
    QString text = negated ? QStringLiteral("NICHT \"") : QStringLiteral("\"");
    text += entries.first();
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QString longer = text + QStringLiteral("; ") + entries.at(i);
        // The first entry is never measured, so the text shows at least one however narrow the
        // space. Without a width function nothing is cut.
        if (width && width(longer) >= maxWidth)
            return text + QStringLiteral("; ... \"");
        text = longer;
    }
    return text + QLatin1Char('"');
}

QString DescribePeriod(bool active, const TDateFilter &dates)
{
    QString text = QStringLiteral("Aufnahme-Zeitraum: ");
    if (!active)
        return text + QStringLiteral("< beliebig >");
    QString d1;
    QString d2;
    FormatPartialDate(dates.D1, false, d1);
    FormatPartialDate(dates.D2, false, d2);
    // The second date is printed for a range only; an unlisted value of M prints the first date
    // alone.
    switch (dates.M) {
    case 2:
        return text + QStringLiteral("bis ") + d1;
    case 3:
        return text + QStringLiteral("ab ") + d1;
    case 4:
        return text + d1 + QLatin1Char('-') + d2;
    default:
        return text + d1;
    }
}

QString DescribeActiveFilters(const TSet40 &active)
{
    struct Word
    {
        int filter;
        const char16_t *text;
    };
    // The order of the rows is the order in print. Each word brings its own leading blank, which
    // is all that separates it from the one before.
    static constexpr Word words[] = { { FltKategorien, u" Kategorie" }, { FltKlassen, u" Klassifizierung" },
        { FltStandorte, u" Standort" }, { FltProjekte, u" Projekt" }, { FltAufnGeraete, u" Aufnahme-Gerät" },
        { FltMedienArt, u" Medien-Art" }, { FltKasSysteme, u" Kassetten-System" },
        { FltExtSysteme, u" Ext.Medien-System" }, { FltDvdSysteme, u" DVD/CD-System" },
        { FltVideonormen, u" Videonorm" }, { FltLongPlay, u" Kein \"LongPlay\"" },
        { FltAufnDatum, u" Aufn.-Datum/-Zeitraum" }, { FltKasHersteller, u" Kassetten-Hersteller" },
        { FltExtHersteller, u" Ext.Medien-Hersteller" }, { FltDvdHersteller, u" DVD/CD-Hersteller" },
        { FltGenArten, u" Art" }, { FltBildInfos, u" Bild-Info" }, { FltTonInfos, u" Ton-Info" },
        { FltKasTypen, u" Kassetten-Typ" }, { FltExtTypen, u" Ext.Medien-Typ" },
        { FltDvdTypen, u" DVD/CD-Typ" }, { FltBildQ, u" Bild-Qualität" }, { FltTonQ, u" Ton-Qualität" } };
    QString text = QStringLiteral("Aktive Filter:");
    bool any = false;
    for (const Word &word : words) {
        if (active.Contains(word.filter)) {
            text += QString::fromUtf16(word.text);
            any = true;
        }
    }
    return any ? text : text + QStringLiteral(" < Keine >");
}
