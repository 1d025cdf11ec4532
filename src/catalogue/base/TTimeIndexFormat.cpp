/*
 * Turns seconds into the text forms of a position or length and back, and supplies captions,
 * suffixes and edit masks for the same format codes. Formatting runs from FormatTimeIndex, which
 * rounds or splits off the fraction, to FormatSecondsAsTimeIndex, which knows whole seconds only.
 * Parsing mirrors this: ParseTimeIndex takes the frames part off and ParseSecondsFromTimeIndex
 * reads the rest, using DurationScanner for the hour forms. The functions share no changeable
 * state; only the two caption lists are built at start-up.
 */
#include "TTimeIndexFormat.h"

#include <cmath>
#include <limits>

namespace {

// Beyond this the seconds no longer fit the whole-seconds arithmetic; no
// recording comes near it.
constexpr double MaxSeconds = 1e15;
// Comes to 277777777777, so that hours times 3600 stays within MaxSeconds.
constexpr qint64 MaxHours = qint64(MaxSeconds) / 3600;

// The eight clock forms that both caption lists begin with. They stand in display order, not code
// order, which is why each entry carries its code.
QList<TimeFormatCaption> MakeCaptions(const QString &lead)
{
    auto entry = [&](const QString &text, TTimeIndexFormat code) {
        return TimeFormatCaption { lead + text, code };
    };
    return {
        entry(QStringLiteral("im Format \"HH:MM:SS.FF\" (z.B. \"11:45:30.23\")"), 11),
        entry(QStringLiteral("im Format \"HH:MM:SS\" (z.B. \"11:45:30\")"), 5),
        entry(QStringLiteral("im Format \"HH:MM\" (z.B. \"11:45\")"), 7),
        entry(QStringLiteral("im Format \"H:MM:SS.FF\" (z.B. \"1:45:30.23\")"), 10),
        entry(QStringLiteral("im Format \"H:MM:SS\" (z.B. \"1:45:30\")"), 4),
        entry(QStringLiteral("im Format \"H:MM\" (z.B. \"1:45\")"), 6),
        entry(QStringLiteral("im Format \"[M]MM:SS.FF\" (z.B. \"105:30.23\")"), 9),
        entry(QStringLiteral("im Format \"[M]MM:SS\" (z.B: \"105:30\")"), 3),
    };
}

QList<TimeFormatCaption> IndexCaptions()
{
    QList<TimeFormatCaption> captions = MakeCaptions(QStringLiteral("als Zeitindex "));
    captions.append({ QStringLiteral("als Zeitindex nur in Minuten (z.B. \"105\")"), 2 });
    captions.append({ QStringLiteral("als Zeitindex im Format \"[S]SS.FF\" (z.B. \"120.23\")"), 8 });
    captions.append({ QStringLiteral("als Zeitindex nur in Sekunden (z.B. \"6330\")"), 1 });
    captions.append({ QStringLiteral("als Umdrehungen (z.B. \"1234\")"), 0 });
    return captions;
}

QList<TimeFormatCaption> LengthCaptions()
{
    QList<TimeFormatCaption> captions = MakeCaptions(QString());
    captions.append({ QStringLiteral("in Minuten (z.B. \"105\")"), 2 });
    captions.append({ QStringLiteral("im Format \"[S]SS.FF\" (z.B. \"120.23\")"), 8 });
    captions.append({ QStringLiteral("in Sekunden (z.B. \"6330\")"), 1 });
    captions.append({ QStringLiteral("in Umdrehungen (z.B. \"1234\")"), 0 });
    return captions;
}

bool HasFrames(TTimeIndexFormat format)
{
    return format >= 8 && format <= 11;
}

// 0 means that there are no frames; callers test for it before they multiply or divide by the
// rate.
int FrameRate(TFrameRateMode mode)
{
    switch (mode) {
    case 1:
        return 24;
    case 2:
        return 25;
    case 3:
        return 30;
    default:
        return 0;
    }
}

// Nearest integer, ties to the even neighbour.
double RoundHalfEven(double value)
{
    // 2.5 has the lower neighbour 2, which is even, and gives 2; 3.5 has 3, which is odd, and
    // gives 4.
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Non-negative, finite and within the whole-seconds range.
double UsableSeconds(double seconds)
{
    // Written as a negated test so that NaN, for which every comparison is false, also ends as 0.
    // Infinity is cut to MaxSeconds below.
    if (!(seconds > 0))
        return 0;
    return std::min(seconds, MaxSeconds);
}

QString Padded(qint64 value, int width)
{
    // The width is a minimum: 5 at width 2 gives "05", while 105 stays "105".
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Accepts ASCII digits only; QChar::isDigit would let digits of other scripts through as well.
bool IsTimeDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An integer of the whole (trimmed) text; 0 when it is not one.
qint64 IntegerOrZero(const QString &text)
{
    bool ok = false;
    // The conversion also fails for an empty text and for a number too large for 64 bits, so both
    // give 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

qint64 LeadingTimeNumber(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
    qint64 value = 0;
    // The limit is tested before each digit is taken in, so even an endless run of digits stops
    // long before 64 bits overflow. "105:30" gives 105, a text without leading digits 0.
    while (pos < text.size() && IsTimeDigit(text.at(pos)) && value <= MaxHours) {
        value = value * 10 + text.at(pos).digitValue();
        ++pos;
    }
    return value;
}

qint64 TrailingTimeDigits(const QString &text)
{
    // Walks back from the end to the first character that is no digit: "105:30" gives 30. An empty
    // run does not convert and gives 0.
    qsizetype start = text.size();
    while (start > 0 && IsTimeDigit(text.at(start - 1)))
        --start;
    bool ok = false;
    const qint64 value = text.mid(start).toLongLong(&ok);
    return ok ? value : 0;
}

// Reads hours[:minutes[:seconds[,fraction]]] as a duration. Minutes and
// seconds stay below 60 as on a clock, but the hours are not cut at a day:
// lengths of a day or more are shown in the hour forms and must read back.
class DurationScanner
{
public:
    explicit DurationScanner(const QString &text)
        : m_text(text)
    { }

    // Each part after the hours may be missing, but a colon must be followed by a number: "1:45"
    // gives 6300 and "1:45:30" gives 6330, while "1:" fails. The result is written on success
    // only.
    bool Read(qint64 &seconds)
    {
        qint64 hours = 0, minutes = 0, secs = 0, fraction = 0;
        if (!Number(hours, MaxHours))
            return false;
        if (Char(QLatin1Char(':'))) {
            if (!Number(minutes, 59))
                return false;
            if (Char(QLatin1Char(':'))) {
                if (!Number(secs, 59))
                    return false;
                // The fraction has to be well formed and at most 999, but it does not enter the
                // whole-seconds result.
                if (Char(QLatin1Char(',')) && !Number(fraction, 999))
                    return false;
            }
        }
        // Blanks may trail, but any other remainder refuses the whole text, so "1:45x" is not read
        // as "1:45".
        SkipBlanks();
        if (m_pos < m_text.size())
            return false;
        seconds = hours * 3600 + minutes * 60 + secs;
        return true;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
    }
    bool Number(qint64 &value, qint64 max)
    {
        SkipBlanks();
        const qsizetype start = m_pos;
        value = 0;
        while (m_pos < m_text.size() && IsTimeDigit(m_text.at(m_pos))) {
            value = value * 10 + m_text.at(m_pos).digitValue();
            // Tested after every digit, so the value cannot overflow however long the run is. "75"
            // as minutes fails at its second digit, since 75 is above 59.
            if (value > max)
                return false;
            ++m_pos;
        }
        // Without at least one digit there is no number; blanks alone fail.
        return m_pos > start;
    }
    bool Char(QChar c)
    {
        // The blanks stay skipped even when the character is not there; that changes nothing, as
        // the next number and the end check skip blanks too.
        SkipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // A reference, not a copy: the text must outlive the scanner.
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

// Filled during static initialisation, so initialisers of globals in other source files must not
// count on the entries being there.
const QList<TimeFormatCaption> TimeIndexFormatTexts = IndexCaptions();
const QList<TimeFormatCaption> TimeLengthFormatTexts = LengthCaptions();

QString FormatSecondsAsTimeIndex(qint64 seconds, TTimeIndexFormat format, int digits, bool fixedWidth)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    switch (format) {
    // Format 8 gets its plain seconds here; FormatTimeIndex appends the frames.
    case 0:
    case 1:
    case 8:
        return Padded(s, digits);
    case 2:
        // Rounds to the nearest minute, halves upward: 89 seconds give 1, 90 give 2.
        return Padded((s + 30) / 60, digits);
    default:
        break;
    }
    if (format > 11)
        return QString();
    const qint64 m = s / 60;
    const QString sec = Padded(s % 60, 2);
    // Three places in the fixed form match the "000:00" of the edit mask for these codes.
    if (format == 3 || format == 9)
        return Padded(m, fixedWidth ? 3 : 2) + QLatin1Char(':') + sec;
    const qint64 h = m / 60;
    const QString min = Padded(m % 60, 2);
    // The forms without seconds cut them off instead of rounding: 6359 seconds are 1:45:59 and
    // show as "1:45".
    const bool withSeconds = format != 6 && format != 7;
    // 6330 seconds split into 105 minutes and 30 seconds, then into 1 hour and 45 minutes:
    // "1:45:30" in format 4, "01:45:30" in format 5 or with fixedWidth.
    const bool paddedHours = fixedWidth || format == 5 || format == 7 || format == 11;
    QString text = Padded(h, paddedHours ? 2 : 1) + QLatin1Char(':') + min;
    if (withSeconds)
        text += QLatin1Char(':') + sec;
    return text;
}

QString FormatTimeIndex(
    TFrameRateMode mode, TTimeIndexFormat format, int digits, double seconds, bool fixedWidth)
{
    const double usable = UsableSeconds(seconds);
    // Forms without frames round to the nearest second. Those with frames must cut instead, or the
    // fraction would count twice: 59.6 gives "60" in format 1, but "59.15" in format 8 at 25
    // frames.
    if (!HasFrames(format))
        return FormatSecondsAsTimeIndex(qint64(RoundHalfEven(usable)), format, digits, fixedWidth);
    const double whole = std::trunc(usable);
    QString text = FormatSecondsAsTimeIndex(qint64(whole), format, digits, fixedWidth);
    const int rate = FrameRate(mode);
    if (rate == 0)
        return text + QStringLiteral(".00");
    // A fraction just below a whole second may round up to the frame rate
    // itself (0.99 s at 25 frames shows ".25").
    return text + QLatin1Char('.') + Padded(qint64(RoundHalfEven((usable - whole) * rate)), 2);
}

qint64 ParseSecondsFromTimeIndex(const QString &text, TTimeIndexFormat format)
{
    switch (format) {
    case 0:
    case 1:
    case 8:
        // A minus sign is accepted here, so "-5" gives -5.
        return IntegerOrZero(text);
    case 2: {
        const qint64 minutes = IntegerOrZero(text);
        return std::abs(minutes) <= qint64(MaxSeconds) / 60 ? minutes * 60 : 0;
    }
    case 3:
    case 9: {
        const qint64 minutes = LeadingTimeNumber(text);
        const qint64 secs = TrailingTimeDigits(text);
        if (minutes > qint64(MaxSeconds) / 60 || secs > qint64(MaxSeconds))
            return 0;
        return minutes * 60 + secs;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: {
        qint64 seconds = 0;
        // A text that the scanner refuses counts as 0: "1:75" gives 0, not 1 hour and 75 minutes.
        return DurationScanner(text).Read(seconds) ? seconds : 0;
    }
    default:
        return 0;
    }
}

double ParseTimeIndex(const QString &text, TFrameRateMode mode, TTimeIndexFormat format)
{
    if (!HasFrames(format))
        return double(ParseSecondsFromTimeIndex(text, format));
    double fraction = 0;
    // At rate 0 the digits are ignored, which also avoids a division by zero. Otherwise
    // "1:45:30.12" at 25 frames gives 12 / 25 = 0.48.
    if (const int rate = FrameRate(mode))
        fraction = double(TrailingTimeDigits(text)) / rate;
    // The last three characters are the ".FF" part.
    const QString whole = text.left(std::max<qsizetype>(text.size() - 3, 0));
    // For "1:45:30.12" the remaining "1:45:30" gives 6330, together 6330.48.
    return double(ParseSecondsFromTimeIndex(whole, format)) + fraction;
}

QString TimeFormatSuffix(TTimeIndexFormat format)
{
    // Dropping the top bit makes 133 act like 5.
    switch (format & 0x7F) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral(" (in Sek.)");
    case 2:
        return QStringLiteral(" (in Min.)");
    case 3:
        return QStringLiteral(" ([M]MM:SS)");
    case 4:
        return QStringLiteral(" (H:MM:SS)");
    case 5:
        return QStringLiteral(" (HH:MM:SS)");
    case 6:
        return QStringLiteral(" (H:MM)");
    case 7:
        return QStringLiteral(" (HH:MM)");
    case 8:
        return QStringLiteral(" (SS.FF)");
    case 9:
        return QStringLiteral(" ([M]MM:SS.FF)");
    case 10:
        return QStringLiteral(" (H:MM:SS.FF)");
    case 11:
        return QStringLiteral(" (HH:MM:SS.FF)");
    default:
        return QString();
    }
}

// The masks have places for the fixedWidth form, so the codes 4 and 5, 6 and 7, and 10 and 11
// share one each: padding the hours makes their texts alike.
QString TimeFormatEditMask(TTimeIndexFormat format, int digits)
{
    // The first `digits` characters of a template; none for a negative count.
    auto head = [digits](const QString &templ) { return digits < 0 ? QString() : templ.left(digits); };
    switch (format & 0x7F) {
    case 0:
    case 1:
    case 2:
        // A count of 4 gives "0000;0; ". Counts above six give six places, as left() stops at the
        // end of the template.
        return digits == 0 ? QStringLiteral("999999;0; ")
                           : head(QStringLiteral("000000")) + QStringLiteral(";0; ");
    case 3:
        return QStringLiteral("!000:00;1; ");
    case 4:
    case 5:
        return QStringLiteral("00:00:00;1; ");
    case 6:
    case 7:
        return QStringLiteral("00:00;1; ");
    case 8:
        return digits == 0 ? QStringLiteral("999999.00;0; ")
                           : head(QStringLiteral("000000.00")) + QStringLiteral(";0; ");
    case 9:
        return QStringLiteral("!000:00.00;1; ");
    case 10:
    case 11:
        return QStringLiteral("00:00:00.00;1; ");
    default:
        return QString();
    }
}
