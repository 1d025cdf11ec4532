#pragma once

#include "StringHelpers.h"

#include <QDialog>

class TExtDialog;
class TImgButton;
class TMyEdit;
struct TPersInfo;

// "Namen ändern": renames one person of a person group. Made on first use
// into DlgPersonenAendern; freed with the person pick dialog.
class TDlgPersonenAendern : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPersonenAendern(QWidget *parent = nullptr);
    ~TDlgPersonenAendern() override;

    // True when the person was renamed. `text` receives the name as the
    // dialog shows it when it closes: the last name alone without a first
    // name, else "Nachname, Vorname" with lastFirst and "Vorname Nachname"
    // without.
    bool Execute(TPersInfo *group, int number, bool lastFirst, QString &text);

    static bool EditPerson(TPersInfo *group, int number);
    static bool EditPersonText(TPersInfo *group, int number, QString &text, bool lastFirst);
    // False for an unknown group.
    static bool EditPersonRef(TPoolRef ref);

    TMyEdit *EdtNachname;
    TMyEdit *EdtVorname;
    TImgButton *BtnOK;
    TImgButton *BtnVerwerfen;
    TExtDialog *DlgNameExists;

private:
    void OKClick();

    TPersInfo *m_group = nullptr;
    int m_number = -1;
    QString m_lastName;
    QString m_firstName;
};

extern TDlgPersonenAendern *DlgPersonenAendern;
TDlgPersonenAendern *PersonenAendernDialog();
