#pragma once

#include "TTimedEntryDialog.h"

class TMyRadioButton;
struct TMusikInfo;

// Adds or changes one music title of a recording. Lives from its first use
// to the end of the program (DlgMusik).
class TDlgMusik : public TTimedEntryDialog
{
    Q_OBJECT

public:
    explicit TDlgMusik(QWidget *parent = nullptr);
    ~TDlgMusik() override;

    // True when the user confirmed; the entry then holds the new position,
    // length, texts and GEMA flag and is marked changed.
    bool Execute(TMusikInfo *entry, const QString &recordingTitle, bool isNew, TFrameRateMode mode,
        double recordingLength, double recordingStart);

    TMyEdit *EdtTitel;
    TMyEdit *EdtInterpret;
    TMyEdit *EdtQuelle;
    TMyRadioButton *RBGema;
    TMyRadioButton *RBGemaFrei;
};

extern TDlgMusik *DlgMusik;
TDlgMusik *MusikDialog();
