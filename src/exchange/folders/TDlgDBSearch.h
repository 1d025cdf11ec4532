#pragma once

#include "DatabaseWalk.h"
#include "TDirTreeView.h"

#include <QDialog>
#include <QMutex>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QThread;
class QTimer;
class TImgButton;
class TInfoLabel;
class TWin7Animate;

// The drives the database search can search: the fixed and network mount
// points, fixed ones ticked, with the columns "Laufwerk" and "Typ".
class TMyShellListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TMyShellListView(QWidget *parent = nullptr);

    // Where the drives come from (tests give their own).
    std::function<std::vector<TDriveInfo>()> DriveSource = MountedDrives;
    void Fill();
    // The mount point of a row, ending with "/".
    static QString RootPath(const QTreeWidgetItem *item);
};

// "Datenbank suchen ...": searches the ticked drives for database folders,
// off the GUI thread with a working cancel button, and lets the user open
// one of the databases found.
class TDlgDBSearch : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgDBSearch(QWidget *parent = nullptr);
    ~TDlgDBSearch() override;

    // True when a database was chosen.
    static bool Execute(QWidget *owner, QString &name, QString &folder);

    using TModalRunner = std::function<int(TDlgDBSearch &dialog)>;
    static void SetModalRunner(TModalRunner runner);
    // Called in the walking thread before each folder is searched (tests).
    static void SetFolderHook(std::function<void(const QString &folder)> hook);

    TMyShellListView *LVDrives = nullptr;
    QTreeWidget *LVFound = nullptr;
    TInfoLabel *TxtStatus = nullptr;
    TWin7Animate *Animate1 = nullptr;
    TImgButton *BtnSearchStart = nullptr;
    TImgButton *BtnSearchAbort = nullptr;
    TImgButton *BtnOK = nullptr;
    TImgButton *BtnCancel = nullptr;

    bool Busy() const { return FBusy; }
    QString ChosenName() const { return FName; }
    QString ChosenFolder() const { return FFolder; }

    void BtnSearchStartClick();
    void BtnSearchAbortClick();
    void BtnOKClick();
    void UpdateControls();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void takeResults();
    void searchEnded();

    bool FBusy = false;
    QString FName;
    QString FFolder;
    std::unique_ptr<TDatabaseWalk> FWalk;
    QThread *FThread = nullptr;
    QTimer *FPoll = nullptr;
    QMutex FMutex;
    QString FCurrentFolder;
    QList<TFoundDatabase> FPending;
};
