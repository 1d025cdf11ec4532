#pragma once

#include "RecordingInfoHost.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

namespace engine {
class Database;
}
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TImgButton;
struct TAufnInfo;
struct TKategorie;

// The read-only view of one recording inside the main window: moving to the
// previous or next recording of its medium, changing it in the entry
// window, copying it to another medium.
class TFrmAufnInfo : public QDialog, public TRecordingInfoView
{
    Q_OBJECT

public:
    explicit TFrmAufnInfo(QWidget *parent = nullptr);
    ~TFrmAufnInfo() override;

    // TRecordingInfoView
    QWidget *Form() override { return this; }
    QString Caption() const override { return windowTitle(); }
    void StopReleaseTimer() override;
    quint8 ShowRecording(TAufnInfo *&recording) override;

    TAufnInfo *Current() const { return FRecording; }
    // The recording whose values are on screen (the one the window came
    // from when the last move ended on a free LongPlay area).
    TAufnInfo *Shown() const { return FShown; }
    quint8 ResultCode() const { return FResult; }

    void BtnPosDecClick();
    void BtnPosIncClick();
    void BtnAendernClick();
    void BtnKopierenClick();
    void BtnCloseClick();

    TImgButton *BtnPosDec;
    TImgButton *BtnPosInc;
    TImgButton *BtnAendern;
    TImgButton *BtnKopieren;
    TImgButton *BtnClose;
    TImgButton *BtnHilfe;
    QLabel *LbKategorie;
    QLabel *TxtGeloescht;
    QLabel *LbKassInfos;
    QLabel *TxtKassInfos;
    QLabel *LbStandort;
    QLabel *TxtStandort;
    QLabel *LbTimeCode;
    QLabel *TxtTimeCode;
    QLabel *LbLaenge;
    QLabel *TxtLaenge;
    QLabel *LbTitel;
    QLabel *TxtTitel;
    QLabel *LbKlasse;
    QLabel *TxtKlasse;
    QTabWidget *PageControl1;
    std::array<QLabel *, 4> LbExtra {};
    std::array<QLabel *, 4> TxtExtra {};
    QSplitter *Splitter1; // PnInhalt over the rest of PnTexte
    QSplitter *Splitter2; // PnKommentar beside the technical infos
    QSplitter *Splitter3; // LVSzenen over LVMusik
    QPlainTextEdit *MmInhalt;
    QPlainTextEdit *MmKommentar;
    QPlainTextEdit *MmTechInfos;
    QScrollArea *SBStwPers;
    std::array<QLabel *, 4> LbStw {};
    std::array<QLabel *, 4> TxtStw {};
    std::array<QLabel *, 6> LbPers {};
    std::array<QLabel *, 6> TxtPers {};
    QTreeWidget *LVSzenen;
    QTreeWidget *LVMusik;
    QGroupBox *GBAufnOpts;
    std::array<QWidget *, 24> OptionSymbols {};
    QLabel *TxtZeitraum;
    QLabel *TxtBildInfo;
    QLabel *TxtTonInfo;
    QLabel *TxtKanalA;
    QLabel *TxtAufnGeraet;
    QLabel *TxtBildQ;
    QLabel *TxtTonQ;
    QLabel *TxtKanalB;

private:
    void ShowCategory(TKategorie *category);
    void ShowValues();
    void ShowPlace();
    void UpdateNavigation();
    void MoveBy(int step);
    void FillScenes();
    void FillMusic();
    void ReadSplitters();
    void WriteSplitters();

    TAufnInfo *FRecording = nullptr;
    TAufnInfo *FShown = nullptr;
    TKategorie *FShownCategory = nullptr;
    quint8 FResult = 0;
    bool FChanged = false;
    bool FScenesByText = false;
    int FMusicColumn = 0;
    std::array<int, 3> FSplitterRatios { 50, 50, 50 };
    QTimer *Timer1;
    std::weak_ptr<engine::Database> FDatabase;

public:
    bool BelongsToOpenDatabase() const;
};

// The view of the main window, made on first use; it frees itself 60 s
// after it was last hidden.
TFrmAufnInfo *FrmAufnInfo();
void FreeFrmAufnInfo();

// Stands in for the copy of a recording to another medium
// (TFrmKopierZiel.AufnahmeKopieren with flag 1) in tests: true when copied,
// the variable then holds the copy. Empty: the copy dialog.
using TRecordingCopyDialog = std::function<bool(QWidget *owner, TAufnInfo *&recording)>;
void SetRecordingCopyDialog(TRecordingCopyDialog dialog);
