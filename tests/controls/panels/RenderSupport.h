#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The widget as it is painted; also saved as a PNG when TVX_RENDER_DIR names
// a folder, so the controls can be looked at.
inline QImage Render(QWidget &widget, const QString &name)
{
    widget.ensurePolished();
    const QImage image = widget.grab().toImage();
    const QString dir = qEnvironmentVariable("TVX_RENDER_DIR");
    if (!dir.isEmpty())
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}
