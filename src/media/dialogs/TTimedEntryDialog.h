#pragma once

#include "TTimeIndexFormat.h"

#include <QDialog>

class QGridLayout;
class QGroupBox;
class QLabel;
class TExtDialog;
class TImgButton;
class TMyEdit;

// What the music and the scene dialog share: the recording at the top and
// the position of the entry, shown and typed both from the start of the
// medium (absolute) and from the start of the recording (relative), with
// the length; the checks and questions of both.
class TTimedEntryDialog : public QDialog
{
    Q_OBJECT

public:
    // The length of the recording should change (chosen in the question
    // on illogical values); the caller reads it after Execute.
    bool LengthChangeRequest() const { return m_lengthChangeRequest; }

    double RelativeStart() const { return m_relStart; }
    double Length() const { return m_length; }
    double AbsoluteStart() const { return m_recStart + m_relStart; }
    double AbsoluteEnd() const { return AbsoluteStart() + m_length; }
    double RelativeEnd() const { return m_relStart + m_length; }

    // Takes the typed value of the field as leaving it does: the check, the
    // message and the recomputation of the other fields. False when the
    // value was refused (the field then has the focus again).
    bool ExitField(TMyEdit *field);

    QLabel *TxtAufnTitel;
    QLabel *TxtAufnStart;
    QLabel *TxtAufnLaenge;
    QLabel *TxtAufnEnde;
    QGroupBox *GBAufnahme;
    QGroupBox *GBEintrag;
    TMyEdit *MEAbsVonTC;
    TMyEdit *MEAbsBisTC;
    TMyEdit *MERelVonTC;
    TMyEdit *MERelBisTC;
    TMyEdit *MELaenge;
    TImgButton *BtnUebernehmen;
    TImgButton *BtnVerwerfen;
    TImgButton *BtnHilfe;
    TExtDialog *DlgUnlogischeWerte;
    TExtDialog *DlgLaengeNull;
    TExtDialog *MsgNegativeRelPos;
    TExtDialog *MsgNegativeLaenge;

protected:
    // `subject` names the entry in the messages ("des Musikstücks"), `blanks`
    // the blanks after "sinnvoll," in the question on illogical values.
    TTimedEntryDialog(const char *name, const QString &entryCaption, const QString &subject,
        const QString &blanks, int helpContext, QWidget *parent);

    // The place for the entry's own fields, above the positions.
    QGridLayout *EntryFields() const { return m_entryFields; }

    // Shows the dialog for an entry at relStart with the length; true when
    // the user confirmed.
    bool Run(const QString &caption, const QString &recordingTitle, TFrameRateMode mode,
        double recordingLength, double recordingStart, double relStart, double length);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ComputeAndShow();
    void UebernehmenClick();
    double Parse(const TMyEdit *field) const;
    void Show(TMyEdit *field, double seconds) const;
    TTimeIndexFormat FormatOf(const TMyEdit *field) const;
    int DigitsOf(const TMyEdit *field) const;

    QGridLayout *m_entryFields;
    TFrameRateMode m_mode = 0;
    double m_recStart = 0;
    double m_recEnd = 0;
    double m_relStart = 0;
    double m_length = 0;
    double m_storedRelStart = 0;
    double m_storedLength = 0;
    bool m_lengthChangeRequest = false;
};
