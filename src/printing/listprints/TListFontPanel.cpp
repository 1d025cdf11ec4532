/*
 * Lets the user choose the two list fonts and keeps the choice in the database settings. A button
 * made by MakeFontButton changes the caller's TFont in place, stores it and renews its caption;
 * LoadFonts reads the fonts back under the same names and renews both captions.
 */
#include "TListFontPanel.h"

#include "ChooseFont.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QPushButton *MakeFontButton(QWidget *owner, const char *name, const QString &caption, TFont &font,
    int minSize, int maxSize, QLabel *shown, std::function<void()> changed)
{
    auto *button = new QPushButton(caption, owner);
    const QString key = QString::fromLatin1(name);
    button->setObjectName(key);
    if (shown)
        SetFontCaption(shown, font);
    // The font is captured by reference, so it must outlive the button; the panel's fonts are
    // members of the button's parent. A cancelled dialog ends here, with nothing stored and no
    // callback run. The callback comes last and finds the new font already stored.
    Connect(button, &QPushButton::clicked, owner, [button, key, &font, minSize, maxSize, shown, changed] {
        if (!ChooseFont(button->window(), font, minSize, maxSize))
            return;
        SavePrintFont(key, font);
        if (shown)
            SetFontCaption(shown, font);
        if (changed)
            changed();
    });
    return button;
}

TListFontPanel::TListFontPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PnFonts"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TxtLstLabel = new QLabel(this);
    TxtLstLabel->setObjectName(QStringLiteral("TxtLstLabel"));
    TxtLstTexte = new QLabel(this);
    TxtLstTexte->setObjectName(QStringLiteral("TxtLstTexte"));
    BtnLstLabel = MakeFontButton(
        this, "BtnLstLabel", QStringLiteral("Beschriftungen"), LabelFont, 6, 12, TxtLstLabel, {});
    BtnLstTexte
        = MakeFontButton(this, "BtnLstTexte", QStringLiteral("Angaben"), ValueFont, 6, 12, TxtLstTexte, {});
    layout->addWidget(BtnLstLabel, 0, 0);
    layout->addWidget(TxtLstLabel, 0, 1);
    layout->addWidget(BtnLstTexte, 1, 0);
    layout->addWidget(TxtLstTexte, 1, 1);
    layout->setColumnStretch(1, 1);
}

void TListFontPanel::LoadFonts()
{
    // Reading a font never stored would give plain Arial; the labels keep
    // their own face.
    if (PrintFontStored(QStringLiteral("BtnLstLabel")))
        ReadPrintFont(QStringLiteral("BtnLstLabel"), LabelFont, 10);
    else
        LabelFont = DefaultLabelFont;
    ReadPrintFont(QStringLiteral("BtnLstTexte"), ValueFont, 10);
    // Loading bypasses the buttons' click handler, so the captions have to be renewed here.
    SetFontCaption(TxtLstLabel, LabelFont);
    SetFontCaption(TxtLstTexte, ValueFont);
}
