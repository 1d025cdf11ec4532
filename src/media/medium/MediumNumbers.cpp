/*
 * Normalizes prefixes, proposes numbers and words the refusal of a taken one, working on the media
 * model without touching any control. Callers normalize the prefix first, since these lookups take
 * it as given.
 */
#include "MediumNumbers.h"

#include "DatabaseSettings.h"
#include "MediaModel.h"

#include <QLocale>

QString NormalizeMediumPrefix(const QString &text)
{
    return QLocale(QLocale::German, QLocale::Germany).toUpper(text.trimmed());
}

int ProposeMediumNumber(const QString &prefix, int number)
{
    if (number != 0) {
        const TMediumInfo *holder = MediumByNumber(prefix, number);
        // With 12 already held, the search goes on from its holder; a free 12 comes back
        // unchanged.
        return holder ? NextFreeMediumNumber(holder) : number;
    }
    const TMediumInfo *nearest = NearestMedium(prefix, 9999);
    return nearest ? NextFreeMediumNumber(nearest) : 1;
}

QString TakenMediumNumberText(const QString &prefix, int number, const TMediumInfo *edited)
{
    const TMediumInfo *found = MediumByNumber(prefix, number);
    // Finding the edited medium itself is no conflict, so it can keep its own number.
    if (!found || found == edited)
        return QString();
    if (DatabaseSettings.NumbersUniqueOverPrefixes) {
        QString text = QStringLiteral("Es gibt bereits ein Medium mit der Nummer \"%1\"!")
                           .arg(MediumNumberText(found));
        // The hint explains why a number is refused although the prefix typed differs from the
        // holder's.
        if (DatabaseSettings.Prefix && DatabaseSettings.PrefixNotUnique)
            text += QStringLiteral("\n\nHinweis: Der Präfix hat keine Auswirkung auf\n"
                                   "die Eindeutigkeit der Medien-Nummer.\n"
                                   "(Dies kann in \"Extras/Optionen\" geändert werden.)");
        return text;
    }
    return QStringLiteral("Die Mediennummer \"%1\" gibt es schon!")
        .arg(FormatMediumNumber(prefix, number, true));
}
