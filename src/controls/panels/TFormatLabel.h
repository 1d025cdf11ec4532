#pragma once

#include "FormatValues.h"

#include "PanelTypes.h"

#include <QLabel>
#include <QVariantList>

// A label whose caption is a format string filled with values, as Delphi's
// Format fills it ("%d", "%s", "%.2f", "%1:s", "%-8s", "%x", "%n", "%%").
class TFormatLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TFormatLabel(QWidget *parent = nullptr);

    QString Format() const { return FFormat; }
    // A new format becomes the caption as it stands.
    void SetFormat(const QString &value);
    // The caption: the format filled with the values; the conversion
    // error's message when they do not fit, "?FEH?" on any other failure.
    void SetValues(const QVariantList &values);

private:
    QString FFormat;
};
