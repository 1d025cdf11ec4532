#pragma once

#include "TFont.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// A font button of the contents and list tabs: ChooseFont within the sizes,
// then the caption label (when given) shows the font, the font is stored
// under the button's name in the database's settings, and the change runs.
QPushButton *MakeFontButton(QWidget *owner, const char *name, const QString &caption, TFont &font,
    int minSize, int maxSize, QLabel *shown, std::function<void()> changed);

// The fonts of both list tabs ("Beschriftungen", "Angaben") with their
// captions: one panel per print window, moving onto the list tab shown, so
// both tabs print with the same two fonts.
class TListFontPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TListFontPanel(QWidget *parent = nullptr);

    // The stored fonts of the open database; where none is stored, Times
    // New Roman 10 for the labels and Arial 10 for the texts.
    void LoadFonts();

    QPushButton *BtnLstLabel;
    QPushButton *BtnLstTexte;
    QLabel *TxtLstLabel;
    QLabel *TxtLstTexte;
    static inline const TFont DefaultLabelFont { QStringLiteral("Times New Roman"), 10, 0, 0 };
    TFont LabelFont = DefaultLabelFont;
    TFont ValueFont { QStringLiteral("Arial"), 10, 0, 0 };
};
