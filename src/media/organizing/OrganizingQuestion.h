#pragma once

#include "TExtDialog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;

// One question of the organizing window: built, asked (through the seam)
// and freed. With buttons of its own, the result is the button's position
// counted from 1 and the "&" show as they stand; each of them may show a
// picture of the pictogram list (its image index, -1 for none).
int Ask(QWidget *owner, const char *name, const QString &title, TMsgDlgType type, const QStringList &lines,
    TBtnSystemSet buttons, const QVariantList &values, const QStringList &ownButtons = {},
    const QList<int> &buttonImages = {});
