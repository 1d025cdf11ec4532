#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class TImgButton;
struct TProjektInfo;
struct TStandortInfo;

// "Importieren von Medien-Informationen ...": what a media import does with
// duplicate medium numbers and which project and location the imported
// media get. Made for each import and freed afterwards; on OK it sets the
// import options (MediaImportOptions), which stay until it runs again.
class TDlgImport : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgImport(QWidget *parent = nullptr);

    // Shows the dialog with the project and location preselected (either
    // may be nullptr); true, with the options set, when the user pressed OK.
    bool Execute(TProjektInfo *project, TStandortInfo *location);

    QGroupBox *GBNummern;
    QLabel *LbNummern;
    QRadioButton *RBNrFragen;
    QRadioButton *RBNrPraefix;
    QComboBox *CBPraefix;
    QRadioButton *RBNrNeuNummer;
    QRadioButton *RBNrErsetzen;
    QGroupBox *GBProjekte;
    QRadioButton *RBZuProjekt;
    QRadioButton *RBGgfProjekt;
    QRadioButton *RBNeuProjekt;
    QComboBox *CBProjekt;
    QGroupBox *GBStandorte;
    QRadioButton *RBZuStandort;
    QRadioButton *RBGgfStandort;
    QRadioButton *RBNeuStandort;
    QComboBox *CBStandort;
    TImgButton *BtnOK;
    TImgButton *BtnCancel;

private:
    void RBNrFragenClick();
    void CBPraefixExit();
    // The place options: the combo stands below the chosen option, or is
    // hidden when the imported place is kept or created.
    void placeOptionClicked(QVBoxLayout *layout, QComboBox *combo, QRadioButton *chosen,
        QRadioButton *toPlace, QRadioButton *ifMissing);
    void accepted();

    QVBoxLayout *m_projectLayout = nullptr;
    QVBoxLayout *m_locationLayout = nullptr;
};

// AskImportOptions: runs the dialog; true when the options were set.
bool AskImportOptions(QWidget *owner, TProjektInfo *project, TStandortInfo *location);
