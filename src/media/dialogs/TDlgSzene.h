#pragma once

#include "TTimedEntryDialog.h"

struct TSzeneInfo;

// Adds or changes one scene ("Szene / Motiv") of a recording. Lives from
// its first use to the end of the program (DlgSzene).
class TDlgSzene : public TTimedEntryDialog
{
    Q_OBJECT

public:
    explicit TDlgSzene(QWidget *parent = nullptr);
    ~TDlgSzene() override;

    bool Execute(TSzeneInfo *entry, const QString &recordingTitle, bool isNew, TFrameRateMode mode,
        double recordingLength, double recordingStart);

    TMyEdit *EdtBeschreibung;
};

extern TDlgSzene *DlgSzene;
TDlgSzene *SzeneDialog();
