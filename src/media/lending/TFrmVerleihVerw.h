#pragma once

#include <QWidget>

#include <array>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QTabBar;
class QTimer;
class TDataComboBox;
class TDateEdit;
class TExtDialog;
class TImgButton;
class TSortListView;
struct TMediumInfo;
struct TVerlInfo;
struct TVerlPerson;

// The lending window, view 6 of the main window: a borrower card on the
// left, the lendings still lent ("Ausgeliehen") or returned ("Historie")
// on the right, and below them the details of one lending, which can be
// entered, changed, set to returned and deleted.
class TFrmVerleihVerw : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmVerleihVerw(QWidget *parent = nullptr);
    ~TFrmVerleihVerw() override;

    // View hooks.
    void ShowView();
    void HideView();
    void DatabaseOpened();
    void DatabaseClosed();
    // Below this width the list's shown columns no longer fit beside the
    // borrower card at its least width.
    int LeastWidth() const;

    // Components, by their names.
    QGroupBox *GBAusleiher = nullptr;
    TDataComboBox *CBAusleiher = nullptr;
    TImgButton *BtnAuslZurueck = nullptr;
    TImgButton *BtnAuslWeiter = nullptr;
    TImgButton *BtnAuslEdit = nullptr;
    TImgButton *BtnAuslNew = nullptr;
    TImgButton *BtnAuslDelete = nullptr;
    QWidget *PnAusleiher = nullptr;
    QLineEdit *EdtTitel = nullptr;
    QLineEdit *EdtVorname = nullptr;
    QLineEdit *EdtNachname = nullptr;
    QLineEdit *EdtFirma = nullptr;
    QLineEdit *EdtStrasse = nullptr;
    QLineEdit *EdtLand = nullptr;
    QLineEdit *EdtPLZ = nullptr;
    QLineEdit *EdtOrt = nullptr;
    QLineEdit *EdtTelPrivat = nullptr;
    QLineEdit *EdtTelDienst = nullptr;
    QLineEdit *EdtEMail = nullptr;
    QPlainTextEdit *MmKommentare = nullptr;
    TImgButton *BtnAuslUebernehmen = nullptr;
    TImgButton *BtnAuslVerwerfen = nullptr;
    QTabBar *TCUebersicht = nullptr;
    QRadioButton *RBAlleInfos = nullptr;
    QRadioButton *RBNurAusleiher = nullptr;
    TImgButton *BtnInfoNew = nullptr;
    TImgButton *BtnInfoDrucken = nullptr;
    TSortListView *LVVerlInfos = nullptr;
    QMenu *PMVerlInfos = nullptr;
    QMenu *PMListViewCols = nullptr;
    QAction *MIInfoAendern = nullptr;
    QAction *MIInfoLoeschen = nullptr;
    QAction *MIRueckHeute = nullptr;
    QAction *MIRueckGestern = nullptr;
    QGroupBox *GBInfos = nullptr;
    TImgButton *BtnInfoEdit = nullptr;
    TImgButton *BtnInfoDelete = nullptr;
    QWidget *PnInfos = nullptr;
    TDataComboBox *CBInfoAusleiher = nullptr;
    QLineEdit *EdtInfoMedium = nullptr;
    TDateEdit *DEInfoVon = nullptr;
    TDateEdit *DEInfoBis = nullptr;
    TDateEdit *DEInfoMahn1 = nullptr;
    TDateEdit *DEInfoVerl1 = nullptr;
    TDateEdit *DEInfoMahn2 = nullptr;
    TDateEdit *DEInfoVerl2 = nullptr;
    TDateEdit *DEInfoRueckgabe = nullptr;
    TImgButton *BtnInfoUebernehmen = nullptr;
    TImgButton *BtnInfoVerwerfen = nullptr;
    QTimer *Timer1 = nullptr;

    TExtDialog *MsgNameLeer = nullptr;
    TExtDialog *DlgAuslLoeschen = nullptr;
    TExtDialog *DlgInfoLoeschen = nullptr;
    TExtDialog *MsgKeinMedium = nullptr;
    TExtDialog *DlgSchonVerliehen = nullptr;

    // State.
    TVerlPerson *ShownBorrower = nullptr;
    TVerlInfo *ShownLending = nullptr;
    TMediumInfo *ChosenMedium = nullptr;
    bool EditingBorrower = false;
    bool EditingLending = false;

    // Handlers, public for the tests that drive the window as a user would.
    void FillList();
    void FillBorrowerChoices(TVerlPerson *select);
    void ShowBorrower(TVerlPerson *borrower);
    void ShowLending(TVerlInfo *lending);
    void CBAusleiherChange();
    void BtnAuslZurueckClick();
    void BtnAuslWeiterClick();
    void BtnAuslEditClick();
    void BtnAuslNewClick();
    void BtnAuslUebernehmenClick();
    void BtnAuslVerwerfenClick();
    void BtnAuslDeleteClick();
    void BtnInfoNewClick();
    void BtnInfoEditClick();
    bool EdtInfoMediumExit();
    void BtnInfoUebernehmenClick();
    void BtnInfoVerwerfenClick();
    void BtnInfoDeleteClick();
    void ReturnShownLending(int daysBack);
    void BtnInfoDruckenClick();
    QString ListTitle() const;
    // The lendings listed now.
    int ListedCount() const;
    TVerlInfo *Listed(int index) const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBorrowerSide(QWidget *parent);
    void buildListSide(QWidget *parent);
    void buildDetails(QWidget *parent);
    void buildColumnMenu();
    void makeDialogs();
    void updateButtons();
    void setEditMode(bool borrower, bool lending);
    void clearDetails();
    void rowSelected();
    int compareLendings(const TVerlInfo *a, const TVerlInfo *b) const;
    QString cellText(int column, const TVerlInfo *lending) const;
    void lendingDates(TVerlInfo &lending) const;

    void fitTextColumns();
    void splitForList();
    int listWidth(const std::array<int, 10> &widths) const;

    QSplitter *FSplitter = nullptr;
    std::array<int, 10> FOldWidths {};
    std::array<int, 10> FDesignWidths {};
    // A text column narrows in a narrow list down to its caption with the
    // sort mark beside it.
    std::array<int, 10> FLeastWidths {};
    bool FFittingColumns = false;
};

// The lending window while it exists.
TFrmVerleihVerw *FrmVerleihVerw();
