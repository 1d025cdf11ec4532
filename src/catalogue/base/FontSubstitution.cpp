/*
 * Looks up a font family in a small fixed table and builds fonts from the result; ProgramFont does
 * the lookup itself, so its callers pass the original name.
 */
#include "FontSubstitution.h"

namespace {
struct Substitute
{
    const char *windows;
    const char *here;
};

constexpr Substitute kSubstitutes[] = {
    { "Arial", "Liberation Sans" },
    { "Times New Roman", "Liberation Serif" },
    { "Courier New", "Liberation Mono" },
    { "MS Sans Serif", "DejaVu Sans" },
    { "Tahoma", "DejaVu Sans" },
    { "Verdana", "DejaVu Sans" },
};
} // namespace

QString SubstituteFontFamily(const QString &family)
{
    for (const Substitute &s : kSubstitutes) {
        // The whole name must match: "ARIAL" is replaced, "Arial Black" is not.
        if (family.compare(QLatin1String(s.windows), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.here);
    }
    return family;
}

QFont ProgramFont(const QString &family, int pixelSize)
{
    QFont font(SubstituteFontFamily(family));
    // QFont takes no pixel size of 0 or less, so such a value keeps the default size.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}
