#include "TFormatLabel.h"

#include "EConvertError.h"

#include <QLocale>

namespace {

bool IsIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsNumber(const QVariant &value)
{
    return IsIntegral(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool IsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QChar;
}

} // namespace

QString FormatValues(const QString &pattern, const QVariantList &values)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    auto invalid = [&] {
        return EConvertError(
            QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument").arg(pattern));
    };
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            result += pattern[i];
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern[i] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            continue;
        }
        auto readNumber = [&](bool &found) {
            int number = 0;
            found = false;
            while (i < pattern.size() && pattern[i].isDigit() && pattern[i].unicode() < 128) {
                number = number * 10 + (pattern[i].unicode() - '0');
                if (number > 100000)
                    throw invalid();
                found = true;
                ++i;
            }
            return number;
        };
        bool found = false;
        int number = readNumber(found);
        if (found && i < pattern.size() && pattern[i] == QLatin1Char(':')) {
            next = number;
            ++i;
            number = readNumber(found);
        }
        bool leftAligned = false;
        if (!found && i < pattern.size() && pattern[i] == QLatin1Char('-')) {
            leftAligned = true;
            ++i;
            number = readNumber(found);
        }
        const int width = found ? number : 0;
        int precision = -1;
        if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
            ++i;
            precision = readNumber(found);
            if (!found)
                throw invalid();
        }
        if (i >= pattern.size())
            throw invalid();
        const QChar type = pattern[i].toLower();
        if (next >= values.size())
            throw EConvertError(QStringLiteral("Kein Argument für Format '%1'").arg(pattern));
        const QVariant &value = values.at(next++);
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u':
            if (!IsIntegral(value))
                throw invalid();
            piece = QString::number(value.toLongLong());
            if (precision > 0) {
                const bool negative = piece.startsWith(QLatin1Char('-'));
                QString digits = negative ? piece.mid(1) : piece;
                digits = digits.rightJustified(precision, QLatin1Char('0'));
                piece = negative ? QLatin1Char('-') + digits : digits;
            }
            break;
        case 'x':
            if (!IsIntegral(value))
                throw invalid();
            piece = QString::number(value.toULongLong(), 16).toUpper();
            if (precision > 0)
                piece = piece.rightJustified(precision, QLatin1Char('0'));
            break;
        case 'f':
        case 'n':
        case 'm':
            if (!IsNumber(value))
                throw invalid();
            piece = german.toString(value.toDouble(), 'f', precision < 0 ? 2 : precision);
            if (type == QLatin1Char('f'))
                piece.remove(german.groupSeparator());
            if (type == QLatin1Char('m'))
                piece += QStringLiteral(" €");
            break;
        case 'e':
            if (!IsNumber(value))
                throw invalid();
            piece = german.toString(value.toDouble(), 'e', precision < 0 ? 14 : qMax(0, precision - 1));
            break;
        case 'g':
            if (!IsNumber(value))
                throw invalid();
            piece = german.toString(value.toDouble(), 'g', precision < 0 ? 15 : precision);
            piece.remove(german.groupSeparator());
            break;
        case 's':
            if (!IsText(value))
                throw invalid();
            piece = value.toString();
            if (precision >= 0)
                piece.truncate(precision);
            break;
        default:
            throw invalid();
        }
        result += leftAligned ? piece.leftJustified(width) : piece.rightJustified(width);
    }
    return result;
}

TFormatLabel::TFormatLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TFormatLabel::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    setText(value);
}

void TFormatLabel::SetValues(const QVariantList &values)
{
    try {
        setText(FormatValues(FFormat, values));
    } catch (const EConvertError &error) {
        setText(error.message());
    } catch (...) {
        setText(QStringLiteral("?FEH?"));
    }
}
