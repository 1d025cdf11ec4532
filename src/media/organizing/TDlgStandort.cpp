/*
 * Asks to which location the selected media should go and returns it, or nullptr. Ask words the
 * question for the count, fills the combo, runs the dialog and turns the chosen number back into a
 * location. Moving the media is left to the caller.
 */
#include "TDlgStandort.h"

#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "TImgButton.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgStandort::TDlgStandort(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgStandort"));
    setWindowTitle(QStringLiteral("Anderer Standort ..."));
    LbText = new QLabel(this);
    LbText->setObjectName(QStringLiteral("LbText"));
    LbText->setFrameShape(QFrame::StyledPanel);
    LbText->setWordWrap(true);
    LbText->setTextFormat(Qt::PlainText);
    CBStandorte = new QComboBox(this);
    CBStandorte->setObjectName(QStringLiteral("CBStandorte"));
    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&Verschieben"));
    // Ask tests for exactly this result; with another one a confirmed dialog would count as
    // cancelled.
    BtnOK->SetModalResult(mrYes);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCaption(QStringLiteral("&Abbrechen"));
    BtnCancel->SetModalResult(mrCancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(LbText, 1);
    column->addWidget(CBStandorte);
    column->addLayout(buttons);
    resize(278, 139);
}

// A count of 1 gives "soll das ausgewählte Medium", a count of 3 gives "sollen die 3 ausgewählten
// Medien".
TStandortInfo *TDlgStandort::Ask(int count)
{
    // "soll" and "en" make one word: "sollen".
    LbText->setText(QStringLiteral("Zu welchem Standort soll")
        + (count == 1 ? QStringLiteral(" das ausgewählte Medium")
                      : QStringLiteral("en die %1 ausgewählten Medien").arg(count))
        + QStringLiteral(" verschoben werden?"));
    CBStandorte->clear();
    for (int i = 0; i < StandorteByName.Count(); ++i) {
        TStandortInfo *location = StandorteByName.Item<TStandortInfo>(i);
        // Only numbers from 2 up are offered.
        if (location->LfdNr > 1)
            CBStandorte->addItem(location->Name, location->LfdNr);
    }
    CBStandorte->setCurrentIndex(CBStandorte->count() > 0 ? 0 : -1);
    CenterOnMainForm(this);
    // An empty list leaves the index at -1, so confirming without anything to choose gives nullptr
    // too.
    if (exec() != mrYes || CBStandorte->currentIndex() < 0)
        return nullptr;
    // Looked up at the answer: the dialog holds numbers only.
    const int number = CBStandorte->currentData().toInt();
    // The number is compared once more, so a lookup that answers with a different location counts
    // as no choice.
    TStandortInfo *location = StandortByLfdNr(number);
    return location && location->LfdNr == number ? location : nullptr;
}

TStandortInfo *AskMoveToLocation(QWidget *owner, int count)
{
    TDlgStandort dialog(owner);
    return dialog.Ask(count);
}
