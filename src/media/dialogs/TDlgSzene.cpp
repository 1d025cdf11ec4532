/*
 * Lets the user edit one scene's description, start and length in a single dialog that is made on
 * the first request. The base class supplies the time fields and their checks. This code adds the
 * description field, loads the entry into the dialog before the run and copies the values back
 * after acceptance.
 */
#include "TDlgSzene.h"

#include "TMyEdit.h"
#include "TSzeneInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

TDlgSzene *DlgSzene = nullptr;

TDlgSzene *SzeneDialog()
{
    if (!DlgSzene)
        DlgSzene = new TDlgSzene;
    return DlgSzene;
}

TDlgSzene::TDlgSzene(QWidget *parent)
    : TTimedEntryDialog("DlgSzene", QStringLiteral("Informationen zur Szene / zum Motiv : "),
        QStringLiteral("des Motivs bzw. der Szene"), QStringLiteral(" "), 75, parent)
{
    EdtBeschreibung = new TMyEdit(GBEintrag);
    EdtBeschreibung->setObjectName(QStringLiteral("EdtBeschreibung"));
    EdtBeschreibung->setMaxLength(60);
    EntryFields()->addWidget(new QLabel(QStringLiteral("Beschreibung:"), GBEintrag), 0, 0);
    EntryFields()->addWidget(EdtBeschreibung, 0, 1);
    EntryFields()->setColumnStretch(1, 1);
}

TDlgSzene::~TDlgSzene()
{
    if (DlgSzene == this)
        DlgSzene = nullptr;
}

bool TDlgSzene::Execute(TSzeneInfo *entry, const QString &recordingTitle, bool isNew, TFrameRateMode mode,
    double recordingLength, double recordingStart)
{
    EdtBeschreibung->setText(entry->Beschreibung);
    const QString caption
        = (isNew ? QStringLiteral("Hinzufügen") : QStringLiteral("Ändern")) + QStringLiteral(" einer Szene");
    if (!Run(caption, recordingTitle, mode, recordingLength, recordingStart, entry->TimeCode, entry->Laenge))
        return false;
    // A cancelled run has returned by now, so the entry is written on acceptance alone; Geaendert
    // is then set even if the values stayed the same.
    entry->TimeCode = RelativeStart();
    entry->Laenge = Length();
    entry->Beschreibung = EdtBeschreibung->text();
    entry->Geaendert = true;
    return true;
}
