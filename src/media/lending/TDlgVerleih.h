#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TDataComboBox;
class TExtDialog;
class TImgButton;
struct TMediumInfo;
struct TVerlPerson;

// Lends one or several media to one borrower for a period; a medium still
// lent is taken back from its previous borrower on the same occasion. One
// instance, kept with its borrower and dates between uses.
class TDlgVerleih : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgVerleih(QWidget *parent = nullptr);

    // True when the media were lent (OK); an empty list gives false at once.
    bool LendMedia(const QList<TMediumInfo *> &media);
    bool LendMedium(TMediumInfo *medium);

    QLabel *LbMsg = nullptr;
    TDataComboBox *CBAusleiher = nullptr;
    QDateEdit *DTPVon = nullptr;
    QDateEdit *DTPBis = nullptr;
    TImgButton *BtnNeuerAusleiher = nullptr;
    TImgButton *BtnOK = nullptr;
    TImgButton *BtnCancel = nullptr;
    TExtDialog *MsgKeineAusleiher = nullptr;
    TExtDialog *DlgZukunft = nullptr;
    TExtDialog *DlgVergangen = nullptr;

    void BtnOKClick();
    void BtnNeuerAusleiherClick();
    void DTPVonExit();

private:
    void fillBorrowers(TVerlPerson *select);
    void updateOk();
    void lend();

    QList<TMediumInfo *> FMedia;
    int FBorrowerNr = -1;
    QString FBorrowerDatabase;
};

// The lend dialog while it exists; made on first use.
TDlgVerleih *DlgVerleih();
bool LendMedium(TMediumInfo *medium);
bool LendMedia(const QList<TMediumInfo *> &media);
void FreeDlgVerleih();

// Records a new borrower (first and last name required); true when one was
// stored, which is then in `borrower`. The lending window's borrower
// choices are refilled.
bool AskNewBorrower(TVerlPerson *&borrower);

// The new-borrower dialog, made for each use.
class TDlgVerlVerwAusleiher : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgVerlVerwAusleiher(QWidget *parent = nullptr);

    QLineEdit *EdtTitel = nullptr;
    QLineEdit *EdtVorname = nullptr;
    QLineEdit *EdtNachname = nullptr;
    QLineEdit *EdtStrasse = nullptr;
    QLineEdit *EdtLand = nullptr;
    QLineEdit *EdtPLZ = nullptr;
    QLineEdit *EdtOrt = nullptr;
    QLineEdit *EdtTelPrivat = nullptr;
    QLineEdit *EdtTelDienst = nullptr;
    QLineEdit *EdtEMail = nullptr;
    TImgButton *BtnUebernehmen = nullptr;
    TImgButton *BtnVerwerfen = nullptr;

private:
    void updateAccept();
};
