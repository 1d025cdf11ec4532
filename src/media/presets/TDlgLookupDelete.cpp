/*
 * Asks what becomes of references to a lookup entry that is about to be deleted. Execute() fetches
 * the shared instance and passes the call to Run(), which fills texts and choices for this entry,
 * shows the dialog modally and keeps the chosen entry in m_replacement. The caller reads that
 * through Replacement() after Execute() returned true and before the next call, which resets it.
 * UpdateChoice() ties the list and the OK button to the radio buttons.
 */
#include "TDlgLookupDelete.h"

#include "ComboObjectStrings.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TLookupClass.h"
#include "TMyComboBox.h"
#include "TMyRadioButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgLookupDelete *DlgLookupDelete = nullptr;

TDlgLookupDelete::TDlgLookupDelete(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgLookupDelete"));
    setWindowTitle(QStringLiteral("Löschen eines Eintrages?"));
    setFont(QFont(QStringLiteral("Arial"), 9));

    LbWarnung = new QLabel(this);
    LbWarnung->setObjectName(QStringLiteral("LbWarnung"));
    LbWarnung->setAlignment(Qt::AlignCenter);
    QFont bold = LbWarnung->font();
    bold.setBold(true);
    LbWarnung->setFont(bold);
    QPalette red = LbWarnung->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LbWarnung->setPalette(red);

    LbHinweis = new QLabel(this);
    LbHinweis->setObjectName(QStringLiteral("LbHinweis"));
    LbHinweis->setAlignment(Qt::AlignCenter);
    LbHinweis->setWordWrap(true);

    RBLoeschen
        = new TMyRadioButton(QStringLiteral("Vorhandene Verweise KEINEM anderen Eintrag zuweisen."), this);
    RBLoeschen->setObjectName(QStringLiteral("RBLoeschen"));
    RBLoeschen->setChecked(true);
    RBAndereInfo
        = new TMyRadioButton(QStringLiteral("Vorhandene Verweise auf diese Information verweisen:"), this);
    RBAndereInfo->setObjectName(QStringLiteral("RBAndereInfo"));
    CBAuswahl = new TMyComboBox(this);
    CBAuswahl->setObjectName(QStringLiteral("CBAuswahl"));
    // A list to choose from, nothing to type: a click anywhere on it opens it.
    CBAuswahl->SetStyle(csDropDownList);
    CBAuswahl->setMinimumWidth(180);
    CBAuswahl->setEnabled(false);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetDefault(true);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCancel(true);

    // A switch of choice toggles both buttons, so UpdateChoice() runs twice; it only derives
    // states from the current values, so this does no harm.
    Connect(RBLoeschen, &QRadioButton::toggled, this, [this] { UpdateChoice(); });
    Connect(RBAndereInfo, &QRadioButton::toggled, this, [this] { UpdateChoice(); });

    auto *choices = new QGridLayout;
    choices->addWidget(RBLoeschen, 0, 0, 1, 2);
    choices->addWidget(RBAndereInfo, 1, 0);
    choices->addWidget(CBAuswahl, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addStretch();
    auto *column = new QVBoxLayout(this);
    column->addWidget(LbWarnung);
    column->addWidget(LbHinweis);
    column->addSpacing(8);
    column->addLayout(choices);
    column->addSpacing(8);
    column->addLayout(buttons);
    // The dialog follows its size hint, so it grows or shrinks with the entry name shown in
    // LbHinweis.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

TDlgLookupDelete::~TDlgLookupDelete()
{
    // With the pointer cleared, the next Instance() makes a new dialog instead of returning a
    // deleted one.
    if (DlgLookupDelete == this)
        DlgLookupDelete = nullptr;
}

TDlgLookupDelete *TDlgLookupDelete::Instance()
{
    if (!DlgLookupDelete)
        DlgLookupDelete = new TDlgLookupDelete(ApplicationMainForm());
    return DlgLookupDelete;
}

bool TDlgLookupDelete::Execute(const QString &phrase, TLookupClass *lookup, TLookupInfo *entry)
{
    return Instance()->Run(phrase, lookup, entry);
}

void TDlgLookupDelete::UpdateChoice()
{
    CBAuswahl->setEnabled(RBAndereInfo->isChecked());
    // With no other entry there is nothing to point to: only "KEINEM" may
    // be confirmed.
    BtnOK->setEnabled(!RBAndereInfo->isChecked() || CBAuswahl->Items().Count() > 0);
}

bool TDlgLookupDelete::Run(const QString &phrase, TLookupClass *lookup, TLookupInfo *entry)
{
    // Reset before anything else, so that Cancel cannot leave the answer of an earlier call
    // behind.
    m_replacement = nullptr;
    // "einer Sprache" gives "Das Löschen einer Sprache ist nicht zu empfehlen!", hence the
    // genitive.
    LbWarnung->setText(QStringLiteral("Das Löschen ") + phrase + QStringLiteral(" ist nicht zu empfehlen!"));
    LbHinweis->setText(QStringLiteral("Wollen Sie den Eintrag \"") + (entry ? entry->Name : QString())
        + QStringLiteral("\" dennoch löschen,\rso müssen Sie angeben, was mit eventuell\r"
                         "noch vorhandenen Verweisen auf diese Eintrag geschehen soll:"));
    ComboObjectStrings items(CBAuswahl->Items());
    // The items carry pointers to entries of the lookup of the previous call, so they go even when
    // there is no lookup now.
    items.Clear();
    if (lookup)
        lookup->FillStringsExcept(items, entry, false, true);
    CBAuswahl->SetItemIndex(CBAuswahl->Items().Count() > 0 ? 0 : -1);
    // Needed although the radio buttons call it too: they keep their state between calls and send
    // no signal, while the list has just changed.
    UpdateChoice();
    if (ExtDlgSound)
        QApplication::beep();
    CenterOnMainForm(this);
    if (exec() != mrOk)
        return false;
    // Under RBLoeschen the selected list item is ignored and m_replacement stays nullptr.
    if (RBAndereInfo->isChecked() && CBAuswahl->ItemIndex() >= 0)
        m_replacement = static_cast<TLookupInfo *>(CBAuswahl->Items().GetObject(CBAuswahl->ItemIndex()));
    return true;
}
