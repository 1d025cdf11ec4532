#pragma once

#include "FreeCapacity.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class TImgButton;
class TNumUpDown;
class TUseBar;
struct TAufnInfo;
struct TMediumInfo;

// "Freie Kapazitäten / Leerstellen suchen": the cassettes (and, when asked,
// external media) with room for a wanted length, best fit first, the
// occupancy of the selected one, and a new recording straight into a free
// stretch.
class TFrmFreieKapazitaet : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmFreieKapazitaet(QWidget *parent = nullptr);

    TNumUpDown *NUDSuchWert = nullptr;
    QCheckBox *CBLongPlay = nullptr;
    QCheckBox *CBAuchExtMedien = nullptr;
    QCheckBox *CBFilter = nullptr;
    QGroupBox *GBFilter = nullptr;
    QCheckBox *CBMinLaenge = nullptr;
    TNumUpDown *NUDMinLaenge = nullptr;
    QCheckBox *CBMaxLaenge = nullptr;
    TNumUpDown *NUDMaxLaenge = nullptr;
    QCheckBox *CBVideonormen = nullptr;
    QListWidget *LBVideonormen = nullptr;
    QCheckBox *CBSysteme = nullptr;
    QListWidget *LBSysteme = nullptr;
    QCheckBox *CBHersteller = nullptr;
    QListWidget *LBHersteller = nullptr;
    QCheckBox *CBTypen = nullptr;
    QListWidget *LBTypen = nullptr;
    TImgButton *BtnSuchen = nullptr;
    QWidget *PnResult = nullptr;
    QLabel *LbKeine = nullptr;
    QLabel *LbMsg = nullptr;
    QLabel *LbSuchen = nullptr;
    QTreeWidget *LVListe = nullptr;
    TUseBar *Belegung = nullptr;
    TImgButton *BtnAnzeigen = nullptr;
    TImgButton *BtnDrucken = nullptr;
    TImgButton *BtnHelp = nullptr;
    TImgButton *BtnSchliessen = nullptr;

    void LoadSettings();
    void SaveSettings();
    void Search();
    void UpdateButtons();
    // The listed medium of the selected row; nullptr without one.
    TMediumInfo *SelectedMedium() const;
    const std::vector<TFreeCapacityHit> &Hits() const { return FHits; }
    // A double click on a bar segment (free: a new recording there;
    // erasable: changed); closes the dialog with OK when it acted.
    void SegmentDoubleClicked(const struct TUsedInfo *segment);
    // The recording made or changed from the bar.
    TAufnInfo *Recording() const { return FRecording; }

    static void SetExecHook(std::function<int(TFrmFreieKapazitaet &)> hook);
    int Run();

private:
    void clearResult();
    void wantedChanged();
    void showSelected();
    TCassetteConditions conditions() const;

    std::vector<TFreeCapacityHit> FHits;
    TAufnInfo *FRecording = nullptr;
    bool FShowBars = true;
    int FSearchedMinutes = -1;
    bool FSearchedLongPlay = false;
};

// The printed list of the free stretches (the printing library installs
// it); "&Drucken" stays disabled while it is empty. The minutes are the
// tape the search asked for (half the wanted playing time with LongPlay).
using TFreeCapacityPrinter
    = std::function<void(QWidget *owner, const std::vector<TFreeStretch> &stretches, int neededMinutes)>;
void SetFreeCapacityPrinter(TFreeCapacityPrinter printer);

// Runs the dialog; true when it closed with OK. With a selected row the
// medium receives its medium and the recording what the bar made or
// changed (nullptr when nothing).
bool LeerstellenSuchen(QWidget *owner, TMediumInfo *&medium, TAufnInfo *&recording);
