#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class TExtDialog;
class TImgButton;
class TMyComboBox;
class TNumEdit;
struct TMediumInfo;

// "Import von Medien-Informationen ...": asks for another number for an
// imported medium whose number exists already. It accepts only a number no
// medium has.
class TDlgImpMediumNr : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgImpMediumNr(QWidget *parent = nullptr);
    ~TDlgImpMediumNr() override;

    // Shows the dialog for the medium (as imported) and gives the chosen
    // prefix and number.
    void AskNewNumber(TMediumInfo *medium, QString &prefix, int &number);

    // Fills the dialog for the medium; AskNewNumber's first step.
    void Prepare(TMediumInfo *medium);
    // "&OK": closes the dialog when the number is free, else tells so.
    void BtnOKClick();

    // Tests run the shown dialog themselves (filling it and pressing OK);
    // the program shows it modally.
    static void SetExecHook(std::function<void(TDlgImpMediumNr &dialog)> hook);

    QLabel *FLbMsg1 = nullptr;
    QLabel *FLbMsg2 = nullptr;
    QPlainTextEdit *TBTitel = nullptr;
    QLabel *LbNummer = nullptr;
    TMyComboBox *CBPraefix = nullptr;
    QLabel *TxtTrenner = nullptr;
    TNumEdit *NENummer = nullptr;
    TImgButton *BtnOK = nullptr;
    TExtDialog *MsgDoppelteNummer = nullptr;

private:
    QString ChosenPrefix() const;
};
