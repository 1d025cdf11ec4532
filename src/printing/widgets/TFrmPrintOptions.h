#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class TImgButton;
class TMyRadioButton;
class TMyRadioGroup;
class TMyUpDown;
class TNumEdit;
class TZorPrinterSetup;

// "Druckoptionen": which pages of a list to print (all, the first N, or from
// page to page), all, odd or even pages, and the printer set-up. Made on
// first use (FrmPrintOptions) and kept.
class TFrmPrintOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPrintOptions(QWidget *parent = nullptr);

    // True when closed with "&Drucken": the four values are replaced. A To
    // below From becomes From first, also when the dialog is cancelled.
    bool Execute(int &from, int &to, bool &odd, bool &even);
    // The state of "Diesen Dialog nicht mehr anzeigen." when it was closed
    // with OK.
    bool DontShowAgain = false;

    // Tests run the real dialog through this instead of exec.
    void SetExecHook(std::function<int(TFrmPrintOptions &)> hook) { m_execHook = std::move(hook); }

    QGroupBox *GBBereich;
    TMyRadioButton *RBBereichAlles;
    TMyRadioButton *RBBereichNur;
    TNumEdit *EdtSeiten;
    TMyUpDown *UDSeiten;
    QLabel *LblSeiten;
    TMyRadioButton *RBBereichVonBis;
    TNumEdit *EdtVonSeite;
    TMyUpDown *UDVonSeite;
    QLabel *LblBisSeite;
    TNumEdit *EdtBisSeite;
    TMyUpDown *UDBisSeite;
    TMyRadioGroup *RGDrucken;
    QCheckBox *CBDialog;
    QLabel *LblDialogHinweis;
    TImgButton *BtnEinrichten;
    TImgButton *BtnDrucken;
    TImgButton *BtnCancel;
    TImgButton *BtnHilfe;
    TZorPrinterSetup *ZorPrinterSetup1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EdtSeitenEnter();
    void EdtVonSeiteEnter();
    void UDSeitenChange();
    void UDVonSeiteChange();
    void UDBisSeiteChange();
    void EdtSeitenExit();
    void EdtVonSeiteExit();
    void EdtBisSeiteExit();
    void BtnEinrichtenClick();

    std::function<int(TFrmPrintOptions &)> m_execHook;
    // Events that set positions do not start each other.
    int m_updating = 0;
    // How the page input being entered got the focus.
    bool m_enteredByTab = false;
};

TFrmPrintOptions *FrmPrintOptions();

// The list prints' first step: with the program option "DlgDruck" on, the
// page-range dialog on the page selection; false cancels the print. Its
// "do not show again" box switches the option off and writes it at once.
bool AskPrintOptions();
