#pragma once

#include "BackupCore.h"

#include <QDialog>
#include <QList>
#include <QSet>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class TDirTreeView;
class TExtDialog;
class TFrmDBKopieren;

// One row of the restore list.
struct TBackupEntry
{
    QString Folder; // ends with "/"
    QString BaseName;
    bool Automatic = false;
    TDateTime When = 0;
};

// "Datensicherung": backs the open database up, restores one from an
// archive, and holds the settings of the automatic backup; one page per
// mode. Made for each use and freed afterwards.
class TDlgBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgBackup(QWidget *owner = nullptr);
    ~TDlgBackup() override;

    // Mode 0 automatic-backup settings, 1 backup, 2 restore; the flag has no
    // effect. True when closed with OK.
    static bool Execute(int mode, int flag);
    // The window a caller of Execute gets before it is shown (tests).
    static void SetDialogObserver(std::function<void(TDlgBackup &)> observer);

    // The automatic backup (moments: 1 start or opening, 2 end or closing,
    // 3 after new recordings).
    static void CheckAutomaticBackup(QWidget *owner, const QSet<int> &moments);
    bool RunAutomaticBackup();
    void RotateGenerations();
    // Set when a reminder after new recordings was put off (memory only).
    static bool Postponed;

    void Prepare(int mode);
    bool WriteBackup(const QString &target, const QString &displayName, TCompressionLevel level,
        int progressMode, bool automatic);
    void LoadBackupList();
    const QList<TBackupEntry> &BackupList() const { return FBackups; }
    // The restore of the selected row (BtnRestoreStart).
    void StartRestore();
    void StartBackup();
    void ChooseTarget();
    void ChooseSource();
    void UpdateRestoreButton();
    // "Abbruch", Escape and the window's close button: a chosen target or
    // file that was not used yet is asked about first.
    void CloseRequested();
    void reject() override;
    void LoadAutoBackupControls();
    void SaveAutoBackupSettings();
    bool CheckAutoBackupFolder();
    void CreateFolder();
    void MomentClicked();
    void AutoBackupNow();
    void SaveAutoSettingsAndClose();

    // Components, by their names.
    QStackedWidget *PageControl = nullptr;
    QWidget *TSBackup = nullptr;
    QWidget *TSRestore = nullptr;
    QWidget *TSAutoBackup = nullptr;
    QGroupBox *GBBackup = nullptr;
    QLabel *TxtZiel = nullptr;
    QPushButton *BtnZiel = nullptr;
    QGroupBox *GBBackupOpts = nullptr;
    QCheckBox *CBBackupBilder = nullptr;
    QPushButton *BtnBackupStart = nullptr;
    QPushButton *BtnBackupClose = nullptr;
    QPushButton *BtnBackupHilfe = nullptr;
    QGroupBox *GBRestore = nullptr;
    QTreeWidget *LVDateien = nullptr;
    QPushButton *BtnQuelle = nullptr;
    QRadioButton *RB_Komplett = nullptr;
    QRadioButton *RB_Teilweise = nullptr;
    QGroupBox *GBTeilweise = nullptr;
    QCheckBox *CBDatenbank = nullptr;
    QCheckBox *CBBilder = nullptr;
    QCheckBox *CBOptsGlobal = nullptr;
    QCheckBox *CBOptsDatabase = nullptr;
    QPushButton *BtnRestoreStart = nullptr;
    QPushButton *BtnClose_W = nullptr;
    QPushButton *BtnHilfe_W = nullptr;
    QGroupBox *GBAutoBackup = nullptr;
    QGroupBox *RGZeitpunkt = nullptr;
    QList<QRadioButton *> ZeitpunktItems;
    QPushButton *BtnAutoBackup = nullptr;
    QCheckBox *CBAutoBilder = nullptr;
    QSpinBox *NUDGenerationen = nullptr;
    QStackedWidget *NbOptionen = nullptr;
    QSpinBox *NUDIntervall = nullptr;
    QLabel *LbIntervall = nullptr;
    QLabel *TxtLetzteSicherung = nullptr;
    QSpinBox *NUDNeueAufn = nullptr;
    QLabel *TxtNeueAufnahmen = nullptr;
    QLabel *TxtDBPath = nullptr;
    TDirTreeView *Verzeichnis = nullptr;
    QPushButton *BtnCreate = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnClose_A = nullptr;
    QPushButton *BtnHilfe_A = nullptr;
    TFrmDBKopieren *FrmDBKopieren = nullptr;

    TExtDialog *MsgErfolg = nullptr;
    TExtDialog *DlgErsetzen = nullptr;
    TExtDialog *DlgRestore = nullptr;
    TExtDialog *MsgInfoFehlt = nullptr;
    TExtDialog *MsgProgIdentError = nullptr;
    TExtDialog *MsgAlteTVX = nullptr;
    TExtDialog *MsgMajorError = nullptr;
    TExtDialog *DlgMinorError = nullptr;
    TExtDialog *DlgAndererDBName = nullptr;
    TExtDialog *DlgNoBackup = nullptr;
    TExtDialog *DlgNoRestore = nullptr;
    TExtDialog *DlgNeueDiskette = nullptr;
    TExtDialog *DlgAutoSave = nullptr;
    TExtDialog *DlgAutoPath = nullptr;
    TExtDialog *MsgManifestFehler = nullptr;
    TExtDialog *MsgRestoreFehler = nullptr;
    TExtDialog *MsgRestoreAbbruch = nullptr;
    TExtDialog *MsgZielGeschuetzt = nullptr;
    TExtDialog *MsgSicherungFehler = nullptr;
    TExtDialog *MsgSicherungAbbruch = nullptr;
    TExtDialog *MsgNewDirFailed = nullptr;

    bool BackupPending = false;
    bool RestorePending = false;
    bool Refused = false;
    // Ours: the size of one volume on removable drives (0: the whole disk).
    qint64 VolumeSize = 0;

private:
    void buildBackupPage();
    void buildRestorePage();
    void buildAutoBackupPage();
    void buildMessages();
    void showArchiveProgress(TYsflCompress &archive, const TlzhFileStats &stats);
    void askForDisk(TYsflCompress &archive, int disk, QString &folder, bool again);
    bool readBackupManifest(TRestoreStage &stage, TBackupManifest &manifest);
    void addBackupRow(const TBackupEntry &entry, bool showKind);
    void restoreArchive(const QString &archivePath);
    void runRestore(const QString &archivePath, bool &installing);
    const TFileHeaders *FArchiveHeaders = nullptr; // of the archive being restored
    int FPage = -1;
    int FFlag = 0;
    QList<TBackupEntry> FBackups;
};
