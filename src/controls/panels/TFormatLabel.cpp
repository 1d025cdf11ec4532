/*
 * Shows a format string as label text, then replaces it with the filled result, while FFormat
 * keeps the string for the next fill.
 */
#include "TFormatLabel.h"

#include "EConvertError.h"
#include "FormatValues.h"

#include <QLocale>

TFormatLabel::TFormatLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text keeps markup characters in a value from being read as rich text.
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
