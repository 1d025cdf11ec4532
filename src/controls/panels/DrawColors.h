#pragma once

#include "ColorText.h"
#include "SystemColors.h"
#include "TColor.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

// $00BBGGRR or a system colour as a QColor; the special values (none,
// default, transparent) give an invalid colour, which draws nothing.
QColor ToQColor(TColor color, const QPalette &palette);

// The look of a disabled caption: the text in the button-highlight colour
// one pixel down and right, then in the button-shadow colour in place.
void DrawEmbossedText(
    QPainter &painter, const QRect &rect, int flags, const QString &text, const QPalette &palette);

// Whether the widget is drawn by a themed style. Qt's classic "Windows"
// style stands for a desktop without visual themes.
bool ThemesActive(const QWidget *widget);
