#pragma once

#include <QDialog>

class QLabel;
class QTabWidget;
class QTreeWidget;
class TImgButton;
class TInfoGrid;
class TSortList;
struct TAufnInfo;

// "Gleiche Titel vorhanden ...": the recordings whose title equals the one
// just typed for a new recording, with the infos of each; the user may take
// over the values of one. Made for each use and freed afterwards.
class TDlgGleicheTitel : public QDialog
{
    Q_OBJECT

public:
    TDlgGleicheTitel(const QString &title, const TSortList &recordings, QWidget *parent = nullptr);

    TAufnInfo *SelectedRecording() const;

    QLabel *LbInfo;
    QTreeWidget *LVTitel;
    QTabWidget *PCInfos;
    TInfoGrid *SGMedien;
    TInfoGrid *SGTitel;
    TImgButton *BtnOK;
    TImgButton *BtnAbbruch;

private:
    void SelectionChanged();
};

// Sounds the information beep and lists the recordings found
// (FindRecordingsByTitle). True and the chosen recording when the user takes
// one; false otherwise, and `chosen` stays.
bool ShowSameTitles(const QString &title, const TSortList &recordings, TAufnInfo *&chosen);
