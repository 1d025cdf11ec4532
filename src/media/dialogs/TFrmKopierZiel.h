#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class TExtDialog;
class TImgButton;
class TMyListBox;
struct TAufnInfo;
struct TMediumInfo;

// The copy-target dialog: the medium a recording is copied or assigned to,
// or onto which all recordings of a medium are copied. Each caller makes it
// before the call and frees it afterwards.
class TFrmKopierZiel : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmKopierZiel(QWidget *parent = nullptr);

    // Copy (true) or assign (false); true unless the user cancelled. Copy:
    // the variable then refers to the new copy. Assign: the recording is on
    // the chosen medium, in memory and in its row.
    bool AufnahmeKopieren(TAufnInfo *&recording, bool copy);
    // True unless the user cancelled; the variable then refers to the chosen
    // target, onto which the recordings were copied unless the user chose to
    // look at the non-empty target instead.
    bool MediumKopieren(TMediumInfo *&medium);

    // In copy mode every medium but the source, in assign mode all.
    void FillTargets(TMediumInfo *source, bool copy);
    TMediumInfo *Target() const { return m_target; }

    QLabel *Label1;
    TMyListBox *LBZiel;
    QFrame *PnTitel;
    QLabel *TxtTitel;
    QLabel *LbHinweis;
    TImgButton *BtnOK;
    TImgButton *BtnAbbruch;
    TImgButton *BtnNeueKassette;
    TExtDialog *DlgNichtLeer;

    // Only Cancel closes without a target.
    void done(int result) override;

private:
    void LBZielClick();
    void Confirm();
    void BtnNeueKassetteClick();
    // Whole-medium mode: false when the dialog stays open (or has closed
    // otherwise).
    bool CheckTarget();

    TMediumInfo *m_source = nullptr;
    TMediumInfo *m_target = nullptr;
    bool m_copy = true;
    bool m_wholeMedium = false;
};

// TFrmMenue.NewMedium: the medium dialog for a new medium after the current
// one; the new medium becomes the current one. nullptr when cancelled or no
// medium dialog is installed.
TMediumInfo *NewMediumAfterCurrent();
