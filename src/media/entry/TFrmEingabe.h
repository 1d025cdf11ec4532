#pragma once

#include "TTimeIndexFormat.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace engine {
class Database;
}
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRect;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TDataComboBox;
class TExtComboBox;
class TImgButton;
class TIntInput;
class TLookupClass;
class TMyCheckBox;
class TMyEdit;
class TSetsBox;
struct TAufnInfo;
struct TKategorie;
struct TLookupInfo;
struct TMediumInfo;

// The recording defaults of new recordings ("Vorgaben" of the database
// settings): seven lookup entries, each with its changed flag.
struct TRecordingDefaults
{
    static constexpr int Count = 7;
    std::array<TLookupInfo *, Count> entries {};
    std::array<bool, Count> changed {};
};

// The modal window in which one recording of a medium is entered or changed.
// One class over several files: opening and layout here, the fields in
// TFrmEingabeFields.cpp, saving in TFrmEingabeSave.cpp, the category with
// its keyword and person boxes and the lookups in TFrmEingabeCategory.cpp,
// scenes and music in TFrmEingabeLists.cpp.
class TFrmEingabe : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEingabe(QWidget *parent = nullptr);
    ~TFrmEingabe() override;

    // The new recording, stored and entered into the model, or nullptr when
    // the user cancelled. A negative start or length lets the window propose.
    TAufnInfo *AddRecording(TMediumInfo *medium, bool longPlay, double start, double length);
    // True when the user saved.
    bool ChangeRecording(TAufnInfo *recording, bool copy);
    void LoadRecordingDefaults();
    void SaveRecordingDefaults();
    const TRecordingDefaults &RecordingDefaults() const { return FDefaults; }

    // What a test (or the user) sees while the window is open.
    TAufnInfo *Recording() const { return FRecording; }
    TKategorie *Category() const { return FKategorie; }
    bool Changed() const { return FChanged; }

    // The "OK" button's work; public for the keyboard-free tests.
    void BtnOKClick();

    // Whether the window was made while the database that is open now was
    // open: a window of a database closed since then is not reused.
    bool BelongsToOpenDatabase() const;

    // Components (their names are the form's component names).
    QLabel *LbMediumNummer;
    QLabel *TxtMediumNummer;
    QLabel *LbPosition;
    QLabel *TxtPosition;
    TDataComboBox *CBKategorie;
    TImgButton *BtnKategorieNeu;
    QTabWidget *PageControl1;
    QWidget *TSAufnahme;
    QWidget *TSInhalt;
    QWidget *TSStwPers;
    QWidget *TSMusik;
    QWidget *TSBilder;

    QLabel *LbTitel;
    TMyEdit *EdtTitel;
    QLabel *LbKlasse;
    TDataComboBox *CBKlasse;
    QCheckBox *CBKlasseAZ;
    TImgButton *BtnKlasse;
    TMyCheckBox *CBLoeschen;
    QLabel *LbVonDatum;
    TMyEdit *EdtVonDatum;
    QLabel *LbBisDatum;
    TMyEdit *EdtBisDatum;
    QLabel *LbTimeCode;
    TMyEdit *MEVonTimeCode;
    QLabel *LbTCBis;
    TMyEdit *MEBisTimeCode;
    QLabel *LbLaenge;
    TMyEdit *MELaenge;
    QComboBox *CBTimeFormat;
    TMyCheckBox *CBLongPlay;
    QLabel *LbGeneration;
    TIntInput *IIGeneration;

    QFrame *PnAufnInfos;
    TExtComboBox *ECBAufnGeraet;
    TExtComboBox *ECBBildInfo;
    TExtComboBox *ECBBildQ;
    TExtComboBox *ECBTonInfo;
    TExtComboBox *ECBTonQ;
    QCheckBox *CBAufnGeraetAZ;
    QCheckBox *CBBildInfoAZ;
    QCheckBox *CBBildQAZ;
    QCheckBox *CBTonInfoAZ;
    QCheckBox *CBTonQAZ;
    QCheckBox *CBAufnGeraetVorgabe;
    QCheckBox *CBBildInfoVorgabe;
    QCheckBox *CBBildQVorgabe;
    QCheckBox *CBTonInfoVorgabe;
    QCheckBox *CBTonQVorgabe;
    QLabel *LbTonKanalA;
    TDataComboBox *CBTonKanalA;
    TImgButton *BtnTonKanalA;
    QCheckBox *CBTonKanalAVorgabe;
    QFrame *PnTonKanalB;
    QLabel *LbTonKanalB;
    TDataComboBox *CBTonKanalB;
    TImgButton *BtnTonKanalB;
    QCheckBox *CBTonKanalBVorgabe;
    QCheckBox *CBSprachenAZ;

    QGroupBox *GBBildInfos;
    QGroupBox *GBTonInfos;
    QGroupBox *GBExtraInfos;
    // Options 2 to 25 by number - 2: "S/W" is [0], "Stereo" [8], extra A [16].
    std::array<TMyCheckBox *, 24> OptionBoxes {};
    TMyCheckBox *CBSW;
    TMyCheckBox *CBTeilwSW;
    TMyCheckBox *CBBreitbild;
    TMyCheckBox *CBStereo;
    TMyCheckBox *CBZweikanal;

    std::array<QLabel *, 4> LbExtra {};
    std::array<TMyEdit *, 4> EdtExtra {};

    QFrame *PnDatei;
    QLabel *TxtDateiname;
    QLabel *TxtDateiGroesse;
    TImgButton *BtnDatei;

    QPlainTextEdit *MmInhalt;
    QPlainTextEdit *MmKommentar;
    QPlainTextEdit *MmTechInfos;
    QTreeWidget *LVSzenen;
    TImgButton *BtnSzeneNeu;
    TImgButton *BtnSzeneAendern;
    TImgButton *BtnSzeneLoeschen;

    std::array<TSetsBox *, 4> SBStichworte {};
    std::array<TSetsBox *, 6> SBPersonen {};
    QLabel *LbKeineStwGrp;
    QLabel *LbKeinePersGrp;

    QTreeWidget *LVMusik;
    TImgButton *BtnMusikNeu;
    TImgButton *BtnMusikAendern;
    TImgButton *BtnMusikLoeschen;

    TImgButton *BtnHelp;
    TImgButton *BtnOK;
    TImgButton *BtnNein;

    // Picture actions of the hidden picture page: only their state is kept.
    bool PictureScanEnabled = false;
    bool PicturePasteEnabled = false;

protected:
    // Every way of closing passes here (FormCloseQuery).
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // TFrmEingabe.cpp
    void BuildForm();
    QWidget *BuildRecordingPage();
    QWidget *BuildContentPage();
    QWidget *BuildLinksPage();
    QWidget *BuildMusicPage();
    void InitControls();
    void ShowModalRun();
    void OpenPage(QWidget *page);
    void AddSetsBoxMenu(TSetsBox *box);

    // TFrmEingabeFields.cpp
    void LoadFields(TAufnInfo *recording);
    void ApplyOptionLocks();
    void ApplyEraseColour();
    void StartExit();
    void LengthExit();
    void EndExit();
    void TimeFormatChanged(int index);
    void VonDatumEnter();
    void VonDatumExit();
    void BisDatumExit();
    void UpdateDateCaption();
    // A typed date that reads as no date: the message, the focus back; true.
    bool DateRefused(TMyEdit *field);
    void ShowTimes();
    void FillLookupBoxes();
    void UpdateDefaultBoxes();
    void DefaultBoxClicked(int index);
    void ExtraTextState(int index, bool used, const QString &caption);
    TLookupInfo *DefaultFieldValue(int index) const;

    // TFrmEingabeSave.cpp
    bool CheckFields();
    void FillRecording(TAufnInfo *recording);
    void WriteRecording();

    // TFrmEingabeCategory.cpp
    void ApplyCategory(TAufnInfo *recording, bool picked);
    void CategoryPicked();
    void FillCategories(TKategorie *select);
    // A category with its pictogram, its name 26 pixels to the right.
    void DrawCategoryItem(int index, const QRect &rect);
    void SetupStwBox(TSetsBox *box, struct TStwInfo *group, TAufnInfo *recording);
    void SetupPersBox(TSetsBox *box, struct TPersInfo *group, TAufnInfo *recording, TLookupInfo *function);
    void NewLookupEntry(int which);
    void SortBoxClicked(int which);
    void FillLookupBoxesKeepingSelection(int which, TLookupInfo *select);
    void TitleExit();
    void NewCategoryClicked();
    void FileButtonClicked();

    // TFrmEingabeLists.cpp
    void FillSceneList();
    void FillMusicList();
    void SceneNew();
    void SceneEdit();
    void SceneDelete();
    void MusicNew();
    void MusicEdit();
    void MusicDelete();
    void UpdateListButtons();
    void AfterEntryDialog(bool lengthChangeRequest);

    TAufnInfo *FRecording = nullptr;
    TMediumInfo *FMedium = nullptr;
    TKategorie *FKategorie = nullptr;
    bool FNew = false;
    bool FChanged = false;
    bool FStwChanged = false;
    bool FPersChanged = false;
    bool FLoading = false;
    bool FFieldRefused = false;
    QString FCancelWord;
    int FFrameMode = 0;
    double FStart = 0;
    double FLength = 0;
    double FEnd = 0;
    QString FFileName;
    qint64 FFileSize = 0;
    QString FDateAtEntry;
    bool FSceneByText = false;
    int FMusicColumn = 0;
    TRecordingDefaults FDefaults;
    std::weak_ptr<engine::Database> FDatabase;
    std::array<bool, 7> FSortFlags {};
};

// The catalogue database that is open now; nullptr without one.
std::shared_ptr<engine::Database> OpenCatalogueDatabase();

// The window of the open database, made on first use.
TFrmEingabe *FrmEingabe();
// Frees the window (its defaults are written): the database closes.
void FreeFrmEingabe();

// Stand-ins for the same-title and new-category dialogs (tests); empty
// members use the media dialogs.
struct TEntryDialogs
{
    // The same-title choice: the recordings with that title; the one taken
    // or nullptr.
    std::function<TAufnInfo *(QWidget *owner, const QList<TAufnInfo *> &matches)> sameTitle;
    // A new category; nullptr when cancelled.
    std::function<TKategorie *(QWidget *owner)> newCategory;
};
void SetEntryDialogs(const TEntryDialogs &dialogs);

// Where the file of a recording is chosen (tests answer it): the folder the
// dialog starts in; the chosen file, empty when cancelled. Without one, the
// desktop's file dialog.
using TRecordingFileQuestion = std::function<QString(QWidget *owner, const QString &folder)>;
void SetRecordingFileQuestion(TRecordingFileQuestion question);

const TEntryDialogs &EntryDialogs();

// Two lengths or time codes in seconds, compared to the whole second.
inline int compareSeconds(double a, double b)
{
    const double d = std::nearbyint(a - b);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}
