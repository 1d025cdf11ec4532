/*
 * Edits the texts, the GEMA flag and the times of one music entry. The base dialog supplies the
 * group box, the grid for the fields and the time handling; the constructor adds the music fields
 * to them. Execute loads the entry into the fields, runs the dialog and writes back only after
 * confirmation. One instance is made on first use and reused through DlgMusik.
 */
#include "TDlgMusik.h"

#include "TMusikInfo.h"
#include "TMyEdit.h"
#include "TMyRadioButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

TDlgMusik *DlgMusik = nullptr;

TDlgMusik *MusikDialog()
{
    if (!DlgMusik)
        DlgMusik = new TDlgMusik;
    return DlgMusik;
}

TDlgMusik::TDlgMusik(QWidget *parent)
    : TTimedEntryDialog("DlgMusik", QStringLiteral("Informationen zum Musik-Stück: "),
        QStringLiteral("des Musikstücks"), QStringLiteral("  "), 93, parent)
{
    // The fields belong to the base's group box, so the base constructor must have run; each text
    // is limited to 60 characters.
    const auto edit = [this](const char *name) {
        auto *field = new TMyEdit(GBEintrag);
        field->setObjectName(QString::fromLatin1(name));
        field->setMaxLength(60);
        return field;
    };
    EdtTitel = edit("EdtTitel");
    EdtInterpret = edit("EdtInterpret");
    EdtQuelle = edit("EdtQuelle");
    RBGema = new TMyRadioButton(QStringLiteral("GEMA"), GBEintrag);
    RBGema->setObjectName(QStringLiteral("RBGema"));
    RBGemaFrei = new TMyRadioButton(QStringLiteral("GEMA-frei"), GBEintrag);
    RBGemaFrei->setObjectName(QStringLiteral("RBGemaFrei"));
    QGridLayout *fields = EntryFields();
    fields->addWidget(new QLabel(QStringLiteral("Titel:"), GBEintrag), 0, 0);
    fields->addWidget(EdtTitel, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Interpret:"), GBEintrag), 1, 0);
    fields->addWidget(EdtInterpret, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Quelle:"), GBEintrag), 2, 0);
    fields->addWidget(EdtQuelle, 2, 1);
    auto *gema = new QHBoxLayout;
    gema->addWidget(RBGema);
    gema->addWidget(RBGemaFrei);
    gema->addStretch();
    fields->addLayout(gema, 3, 1);
    fields->setColumnStretch(1, 1);
}

TDlgMusik::~TDlgMusik()
{
    // Only the shared instance clears the global; MusikDialog then makes a new one when asked
    // again.
    if (DlgMusik == this)
        DlgMusik = nullptr;
}

bool TDlgMusik::Execute(TMusikInfo *entry, const QString &recordingTitle, bool isNew, TFrameRateMode mode,
    double recordingLength, double recordingStart)
{
    // The dialog is reused, so every field is set anew; otherwise the previous entry's values
    // would show.
    EdtTitel->setText(entry->Titel);
    EdtInterpret->setText(entry->Interpret);
    EdtQuelle->setText(entry->Quelle);
    RBGema->setChecked(entry->Gema);
    RBGemaFrei->setChecked(!entry->Gema);
    const QString caption = (isNew ? QStringLiteral("Hinzufügen") : QStringLiteral("Ändern"))
        + QStringLiteral(" eines Musikstücks");
    // A cancelled run returns before anything is written, so the entry keeps its old values and
    // its changed mark.
    if (!Run(caption, recordingTitle, mode, recordingLength, recordingStart, entry->TimeCode, entry->Laenge))
        return false;
    entry->TimeCode = RelativeStart();
    entry->Laenge = Length();
    entry->Titel = EdtTitel->text();
    entry->Interpret = EdtInterpret->text();
    entry->Quelle = EdtQuelle->text();
    entry->Gema = RBGema->isChecked();
    entry->Geaendert = true;
    return true;
}
