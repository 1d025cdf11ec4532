#pragma once

// Checks a dialog as a user would look at it: every caption whole, no two
// visible controls of one container on top of each other, no picture
// button leaving room for a picture its list does not have. With
// TVX_RENDER_DIR set the dialog is also saved there as a PNG.

#include "MaskedImageList.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QWidget>

inline void ExpectLaidOutWhole(QWidget *dialog, const QString &name)
{
    dialog->show();
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("TVX_RENDER_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        dialog->grab().save(QDir(folder).filePath(name + ".png"));
    }
    const QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(dialog) || widget->isWindow())
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        if ((label && !label->wordWrap() && !label->text().isEmpty())
            || (button && !button->text().isEmpty())) {
            EXPECT_GE(widget->width(), widget->sizeHint().width())
                << name.toStdString() << ": " << widget->objectName().toStdString() << " \""
                << (label ? label->text() : button->text()).toStdString() << "\" is cut";
        }
        if (const auto *picture = qobject_cast<TImgButton *>(widget)) {
            const ButtonPicture shown = picture->CurrentPicture();
            const int count = shown.list.alpha ? shown.list.alpha->Count()
                : shown.list.masked            ? shown.list.masked->Count()
                                               : 0;
            EXPECT_LT(shown.index, count) << name.toStdString() << ": " << widget->objectName().toStdString()
                                          << " leaves room for a picture it does not have";
        }
        if (!label && !button)
            continue;
        for (QWidget *other : widgets) {
            if (other == widget || other->parentWidget() != widget->parentWidget()
                || !other->isVisibleTo(dialog) || other->isWindow()
                || !(qobject_cast<QLabel *>(other) || qobject_cast<QAbstractButton *>(other)))
                continue;
            EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                << name.toStdString() << ": " << widget->objectName().toStdString() << " overlaps "
                << other->objectName().toStdString();
        }
    }
    dialog->hide();
}
