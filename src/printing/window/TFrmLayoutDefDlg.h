#pragma once

#include "LayoutEditing.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TAdvComboBox;
class TExtDialog;
class TMyRadioGroup;
class TPreview;
class TRadioGroupBox;
class TZorPrinterSetup;

// The inputs of one label kind (back or top labels).
struct TLabelInputs
{
    QGroupBox *Box = nullptr;
    QDoubleSpinBox *RandOben = nullptr, *RandLinks = nullptr, *SpAbst = nullptr, *ReiAbst = nullptr,
                   *Hoehe = nullptr, *Breite = nullptr;
    QSpinBox *Spalten = nullptr, *Reihen = nullptr, *HGruppe = nullptr, *VGruppe = nullptr;
    QCheckBox *Gedreht = nullptr;
};

// The inputs of one inlay area.
struct TAreaInputs
{
    TRadioGroupBox *Box = nullptr;
    QDoubleSpinBox *Breite = nullptr, *Hoehe = nullptr;
};

// Shows, creates, changes and deletes the label layouts or the inlay
// layouts of the open database over a drawing of the sheet, and prints a
// test page. "Anzeige" chooses a layout; "Bearbeiten" edits the inputs
// and cannot be closed until the edit is taken or thrown away. Every
// saving and deleting is one model operation.
class TFrmLayoutDefDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLayoutDefDlg(QWidget *owner = nullptr);
    ~TFrmLayoutDefDlg() override;

    // Runs the dialog on the current layout of the kind; true when a layout
    // was saved or deleted.
    bool Execute(bool forLabels, const QString &titlePrefix);
    // Tests act on the shown dialog here instead of its modal run.
    static void SetExecHook(std::function<void(TFrmLayoutDefDlg &)> hook);

    // The layout as the inputs show it.
    TLayoutValues ShownValues() const;

    bool ForLabels = true;
    bool Editing = false;
    bool NewLayout = false;
    bool LayoutsChanged = false;
    int MeasureTag = 0;
    double PreviousHeightA = 0;

    QPushButton *BtnClose = nullptr;
    QPushButton *BtnHelp = nullptr;
    QStackedWidget *Buttons = nullptr;
    QPushButton *BtnAendern = nullptr, *BtnNeu = nullptr, *BtnLoeschen = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;
    QPushButton *BtnTestdruck = nullptr, *BtnDrucker = nullptr;
    TZorPrinterSetup *ZorPrinterSetup1 = nullptr;
    TMyRadioGroup *RGSeitenFormat = nullptr;
    QWidget *PnSeitenFormat = nullptr;
    QDoubleSpinBox *FISeitenhoehe = nullptr, *FISeitenBreite = nullptr;
    TMyRadioGroup *RGOrientierung = nullptr;
    TPreview *Preview = nullptr;
    QStackedWidget *NBLayout = nullptr;
    TAdvComboBox *ACBEtikettName = nullptr, *ACBEinlegerName = nullptr;
    TMyRadioGroup *RGTyp = nullptr;
    TLabelInputs Ruecken, Oberseite; // GB_Ruecken, GB_Oberseite
    QGroupBox *GBPosition = nullptr;
    QDoubleSpinBox *FIRandOben = nullptr, *FIRandLinks = nullptr, *FISpAbst = nullptr, *FIReiAbst = nullptr;
    QSpinBox *IISpalten = nullptr, *IIReihen = nullptr;
    QCheckBox *CBEDrehung = nullptr;
    QGroupBox *GBOptionen = nullptr;
    QCheckBox *CBSchnittMarken = nullptr, *CBKnickMarken = nullptr, *CBKnickLinien = nullptr;
    TAreaInputs BereichA, BereichB, BereichC; // GBBereichA ... GBBereichC

    TExtDialog *DlgLoeschen = nullptr;
    TExtDialog *MsgDoppelt = nullptr;
    TExtDialog *MsgKeinName = nullptr;
    TExtDialog *DlgKlonen = nullptr;
    TExtDialog *MsgLayout = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildLabelPage();
    QWidget *buildInlayPage();
    TAdvComboBox *nameChooser() const;
    QString kindText() const;
    void fillChooser();
    void showLoaded();
    void showValues(const TLayoutValues &values);
    void setEditing(bool editing);
    void keepTabOrder();
    // A layout is shown while one is current or one is being edited.
    bool showsLayout() const;
    void updateTestPrint();
    void updateGroups();
    void updatePreviewSize();
    void pageFormatClick();
    void chooserChange();
    void heightAChange();
    void btnNeuClick();
    void btnAendernClick();
    void btnOKClick();
    void btnCancelClick();
    void btnLoeschenClick();
    void btnTestdruckClick();
    void paintPreview();
    bool nameRefused(const QString &name);
    TLayoutInfo *currentLayout() const;

    int m_showing = 0; // inputs being set by the dialog, not the user
    int m_loadedFormat = 0;
    int m_loadedOrientation = 0;
    int m_loadedTyp = 0;
};
