/*
 * Keeps the defaults for new media as one shared set in memory that mirrors a section of the open
 * database's settings. LoadMediumDefaults replaces the whole set and notes the file it came from,
 * the setters change a value and flag it, and SaveMediumDefaults writes the flagged values back to
 * that same file. A load drops whatever was not saved before it, so callers save first.
 */
#include "MediumDefaults.h"

#include "DatabaseSettings.h"
#include "LookupCaches.h"

#include <QLocale>

namespace {

const QLatin1String SectionDefaults("Vorgaben");

// Indexed by TMediumDefault, so the order must follow the enum: mdAnwInfoC is 8 and gives
// "MedMedAnwInfosC". A changed spelling makes values already stored under the old key read as
// absent.
constexpr std::array<const char *, MediumDefaultCount> Keys { "MedMedienArt", "MedLaengen", "MedLPFaktor",
    "MedProjekt", "MedGenArt", "MedStandort", "MedMedAnwInfosA", "MedMedAnwInfosB", "MedMedAnwInfosC",
    "MedMedAnwInfosD", "MedMedAnwInfosE", "MedMedAnwInfosF", "MedVideonorm", "MedKassSystem", "MedKassHerst",
    "MedKassTyp", "MedTonSpur1", "MedTonSpur2", "MedTonSpur3", "MedTonSpur4", "MedDvdSystem", "MedDvdHerst",
    "MedDvdTyp", "MedExtSystem", "MedExtHerst", "MedExtTyp" };

// The factor is written as the runtime's WriteFloat writes it here (German
// decimal comma); a point is read as well, for files edited by hand.
double readFactor(const TMyMemIniFile &ini, double fallback)
{
    QString text = ini.ReadString(SectionDefaults, MediumDefaultKey(mdLPFaktor), QString()).trimmed();
    if (text.isEmpty())
        return fallback;
    // "2,5" becomes "2.5", which the C locale parses whatever the system locale is. "1.234,5" ends
    // up with two points, fails to parse and gives the fallback.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && value >= 1.0 && value <= 5.0 ? value : fallback;
}

} // namespace

QString MediumDefaultKey(int which)
{
    return which >= 0 && which < MediumDefaultCount ? QString::fromLatin1(Keys[std::size_t(which)])
                                                    : QString();
}

int MediumDefaultAbsent(int which)
{
    switch (which) {
    case mdMedienArt:
        return 1;
    case mdLaengen:
        return 240;
    case mdGenArt:
        return 1;
    default:
        return -1;
    }
}

TMediumDialogDefaults &MediumDialogDefaults()
{
    static TMediumDialogDefaults defaults;
    return defaults;
}

void LoadMediumDefaults()
{
    TMediumDialogDefaults &d = MediumDialogDefaults();
    d = TMediumDialogDefaults {};
    // Filled before the check for a database, so that a run without one still finds usable numbers
    // instead of zeros.
    for (int i = 0; i < MediumDefaultCount; ++i)
        d.Number[std::size_t(i)] = MediumDefaultAbsent(i);
    if (!DatabaseIni)
        return;
    const TMyMemIniFile &ini = *DatabaseIni;
    d.SourceFile = ini.FileName();
    for (int i = 0; i < MediumDefaultCount; ++i) {
        // The factor is text with a decimal comma, so readFactor handles it below; its Number
        // entry stays at -1 and is not used.
        if (i == mdLPFaktor)
            continue;
        d.Number[std::size_t(i)]
            = ini.ReadInteger(SectionDefaults, MediumDefaultKey(i), MediumDefaultAbsent(i));
    }
    const int kind = d.Number[mdMedienArt];
    // The dialog uses the kind minus one as an index, so a stored value outside 1 to 4, say 7,
    // falls back to 1.
    d.Kind = kind >= 1 && kind <= 4 ? kind : 1;
    d.Number[mdMedienArt] = d.Kind;
    d.Length = d.Number[mdLaengen];
    d.LPFactor = readFactor(ini, 2.0);
}

void SaveMediumDefaults()
{
    TMediumDialogDefaults &d = MediumDialogDefaults();
    if (!DatabaseIni || DatabaseIni->FileName() != d.SourceFile)
        return;
    for (int i = 0; i < MediumDefaultCount; ++i) {
        if (!d.Changed[std::size_t(i)])
            continue;
        const QString key = MediumDefaultKey(i);
        // Kind, length and factor are written from their own fields, the rest from Number. Fifteen
        // significant digits keep binary rounding out of the text: 1.1 is written as "1,1".
        if (i == mdMedienArt)
            DatabaseIni->WriteInteger(SectionDefaults, key, d.Kind);
        else if (i == mdLaengen)
            DatabaseIni->WriteInteger(SectionDefaults, key, d.Length);
        else if (i == mdLPFaktor)
            DatabaseIni->WriteString(SectionDefaults, key,
                QLocale(QLocale::German, QLocale::Germany).toString(d.LPFactor, 'g', 15));
        else
            DatabaseIni->WriteInteger(SectionDefaults, key, d.Number[std::size_t(i)]);
        // Cleared only after the write, so a write that throws leaves the default flagged for the
        // next save.
        d.Changed[std::size_t(i)] = false;
    }
}

// Not for kind, length or factor: saving takes those three from their own fields, so a number set
// here for them would not reach the file. Each has its own setter.
void SetMediumDefaultNumber(int which, int number)
{
    if (which < 0 || which >= MediumDefaultCount)
        return;
    TMediumDialogDefaults &d = MediumDialogDefaults();
    d.Number[std::size_t(which)] = number;
    d.Changed[std::size_t(which)] = true;
}

void SetMediumDefaultKind(int kind)
{
    TMediumDialogDefaults &d = MediumDialogDefaults();
    d.Kind = kind;
    d.Number[mdMedienArt] = kind;
    d.Changed[mdMedienArt] = true;
}

void SetMediumDefaultLength(int minutes)
{
    TMediumDialogDefaults &d = MediumDialogDefaults();
    d.Length = minutes;
    d.Number[mdLaengen] = minutes;
    d.Changed[mdLaengen] = true;
}

void SetMediumDefaultLPFactor(double factor)
{
    TMediumDialogDefaults &d = MediumDialogDefaults();
    d.LPFactor = factor;
    d.Changed[mdLPFaktor] = true;
}

TLookupClass *MediumDefaultLookup(int which)
{
    switch (which) {
    case mdGenArt:
        return GenArtenLookup;
    case mdAnwInfoA:
    case mdAnwInfoB:
    case mdAnwInfoC:
    case mdAnwInfoD:
    case mdAnwInfoE:
    case mdAnwInfoF:
        // Relies on the six enumerators being consecutive: mdAnwInfoC minus mdAnwInfoA is 2, the
        // third list.
        return MedAnwInfoLookups[std::size_t(which - mdAnwInfoA)];
    case mdVideonorm:
        return VideonormenLookup;
    case mdKassSystem:
        return KassSystemeLookup;
    case mdKassHerst:
        return KassHerstellerLookup;
    case mdKassTyp:
        return KassTypenLookup;
    case mdTonSpur1:
    case mdTonSpur2:
    case mdTonSpur3:
    case mdTonSpur4:
        return SprachenLookup;
    case mdDvdSystem:
        return DvdSystemeLookup;
    case mdDvdHerst:
        return DvdHerstellerLookup;
    case mdDvdTyp:
        return DvdTypenLookup;
    case mdExtSystem:
        return ExtSystemeLookup;
    case mdExtHerst:
        return ExtHerstellerLookup;
    case mdExtTyp:
        return ExtTypenLookup;
    default:
        return nullptr;
    }
}
