#pragma once

#include "DatabaseFolderDialogs.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class TDirTreeView;
class TExtDialog;
class TImgButton;
class TInfoLabel;

// "Datenbank-Verzeichnis auswählen ...": the folder and name of a database
// that is to be created, taken over on a first start, moved or copied.
// Checks the folder (length, program folders, emptiness) and the name
// before it closes with OK; folders it made and that were not chosen are
// removed again when empty.
class TDlgDBVerzeichnis : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgDBVerzeichnis(QWidget *parent = nullptr);

    // Folder and name in and out; true on OK.
    static bool Execute(
        QWidget *owner, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create);

    // Runs the dialog in place of exec() (tests): returns the dialog's result.
    using TModalRunner = std::function<int(TDlgDBVerzeichnis &dialog)>;
    static void SetModalRunner(TModalRunner runner);

    TInfoLabel *TxtDBPfad = nullptr;
    TDirTreeView *DirTreeView1 = nullptr;
    QLabel *LbDBName = nullptr;
    QLineEdit *EdtDBName = nullptr;
    QStackedWidget *Hinweis = nullptr;
    TImgButton *BtnOK = nullptr;
    TImgButton *BtnCancel = nullptr;
    TImgButton *BtnNewDir = nullptr;
    TExtDialog *DlgOldDBExists = nullptr;
    TExtDialog *DlgProgDir = nullptr;
    TExtDialog *MsgDirNotEmpty = nullptr;
    TExtDialog *MsgPathToLong = nullptr;
    TExtDialog *MsgNewDirFailed = nullptr;

    TDatabaseFolderMode Mode() const { return FMode; }
    bool CreateFlag() const { return FCreate; }
    // The folder chosen: the label's text, ending with "/".
    QString ChosenFolder() const;
    // Chooses a folder as the tree would.
    void ChooseFolder(const QString &folder);
    const QStringList &CreatedFolders() const { return FCreatedFolders; }

    void BtnOKClick();
    void BtnNewDirClick();
    void UpdateOKButton();
    void MakeFolders(const QString &folder);

private:
    void setMode(TDatabaseFolderMode mode);

    TDatabaseFolderMode FMode = dfmNewDatabase;
    bool FFirstStart = false;
    bool FCreate = true;
    QStringList FCreatedFolders;
    // The system's error number of the first folder MakeFolders could not make.
    int FMakeError = 0;
};

// True for a folder inside the folder the program runs from or inside a
// system folder (/usr, /bin, /etc ...), never for one inside the user's home.
bool IsProgramFolder(const QString &folder);
