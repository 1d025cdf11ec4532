#include "MediumNumberGaps.h"

#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "TMediumInfo.h"
#include "TSortList.h"

TMediumNumberGaps FindMediumNumberGaps()
{
    TMediumNumberGaps result;
    const TSortList &media = MediaInNumberOrder();
    if (media.Count() == 0)
        return result;
    const bool runsByPrefix = DatabaseSettings.Prefix && !DatabaseSettings.NumbersUniqueOverPrefixes;
    const auto *first = media.Item<TMediumInfo>(0);
    QString prefix = first->Praefix;
    // 64 bits, so that a number at the top of the range cannot wrap around.
    qint64 n = first->Nummer;
    result.first = FormatMediumNumber(first->Praefix, first->Nummer, true);
    for (int i = 1; i < media.Count(); ++i) {
        const auto *m = media.Item<TMediumInfo>(i);
        if (runsByPrefix && m->Praefix != prefix) {
            prefix = m->Praefix;
            n = m->Nummer;
            continue;
        }
        ++n;
        while (n < m->Nummer) {
            result.gaps.append(FormatMediumNumber(runsByPrefix ? prefix : QString(), int(n), true));
            ++n;
        }
        // A number that repeats must not push the counter past the next one.
        n = m->Nummer;
    }
    const auto *last = media.Item<TMediumInfo>(media.Count() - 1);
    result.last = FormatMediumNumber(last->Praefix, last->Nummer, true);
    return result;
}
