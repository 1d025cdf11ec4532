#pragma once

#include "EventGuard.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QPushButton;
class QTabWidget;
class QTimer;
class TExtDialog;
class TExtListView;
class TImgButton;
class TImgSpeedBtn;
class TLookupClass;
class TMyCheckBox;
class TMyComboBox;
class TPicChoiseBox;
struct TKategorie;
struct TLookupInfo;
template<class Info> struct TGroupListCalls;

// One lookup list of the window: where it lies, what it edits and how its
// messages name its entries.
struct TPresetList
{
    const char *control;
    const char *caption; // nullptr: the user label lies over the caption bar
    int page;
    std::function<TLookupClass *()> lookup;
    const char *prefix; // "Neue", "Neues", "Neuer"
    const char *noun; // in the name prompt and the duplicate message of a new entry
    const char *renameNoun; // in the duplicate message of a rename; nullptr: the user label
    const char *phrase; // in the delete question; nullptr: the plain confirmation
    std::function<void(TLookupInfo *entry, TLookupInfo *replacement)> remove;
    int letter = -1; // user infos: 0 = A ... 5 = F
};
// The 25 lists: twelve medium lists, six user-info lists, the functions
// and six recording lists.
const std::vector<TPresetList> &PresetLists();

// "Vorgaben": the view of the main window (view 7) in which the user keeps
// everything the other windows offer as fixed choices: categories, the
// lookup lists of media and recordings, the person functions, the labels
// and use of the six user infos of media, the person and keyword groups and
// the texts and symbols of the recording options. It owns no table; every
// change goes through the catalogue model's routines, one per user action.
class TFrmVorgaben : public QWidget
{
    Q_OBJECT

public:
    enum Page { PgKategorien, PgMedienInfos, PgAnwInfos, PgPersStwInfos, PgAufnInfos, PgAufnOpts, PageCount };

    explicit TFrmVorgaben(QWidget *parent = nullptr);
    ~TFrmVorgaben() override;

    // View hooks.
    void ShowView(int page);
    void SelectPage(int page);
    void HideView();
    void DatabaseOpened();
    void DatabaseClosed();
    void InvalidatePages(bool reloadNow);

    bool PageLoaded(int page) const { return m_loaded[size_t(page)]; }
    int ActivePage() const;
    // The release timer: a window hidden for 60 s is freed.
    QTimer *Timer1 = nullptr;
    // Called on the release timer's first tick (the view frees the window).
    std::function<void()> OnRelease;
    // How often each page was loaded (for the window's tests).
    std::array<int, PageCount> LoadCounts {};

    QTabWidget *PageControl1;
    std::array<QWidget *, PageCount> Sheets {};
    // The lookup lists by control name ("ELVVideonormen" ...).
    TExtListView *List(const QString &control) const;

    // "Kategorien"
    QListWidget *LVKategorien;
    QMenu *PMKategorien;
    QMenu *MnStwGruppenWie;
    QMenu *MnPersGruppenWie;
    QPushButton *BtnKatNeu;
    QPushButton *BtnKatAendern;
    QPushButton *BtnKatLoeschen;
    QPushButton *BtnKatNachOben;
    QPushButton *BtnKatNachUnten;
    QPushButton *BtnKatZumAnfang;
    QPushButton *BtnKatZumEnde;
    QTabWidget *PCKategorie;
    QWidget *PnKatAllgemein;
    QWidget *PnKatGruppen;
    TMyCheckBox *CBKatAktiv;
    TPicChoiseBox *CBKatPic;
    TMyComboBox *CBKatBasis;
    QLineEdit *EdtKatName;
    QLineEdit *EdtKatKurz;
    QLineEdit *EdtKatTitel;
    QLineEdit *EdtKatKlasse;
    QLineEdit *EdtKatExtraC;
    QLineEdit *EdtKatExtraD;
    TMyCheckBox *CBKatKlasse;
    TMyCheckBox *CBKatExtraC;
    TMyCheckBox *CBKatExtraD;
    std::array<TMyComboBox *, 4> ECBStwPool {};
    std::array<TMyComboBox *, 6> ECBKatPers {};
    std::array<TMyComboBox *, 6> ECBKatPersFkt {};
    std::array<TPicChoiseBox *, 6> CBPersPic {};
    // The new-entry buttons of the group and function choices, and what
    // they run for their slot: a new keyword group, person group or person
    // function, stored at once and chosen in that slot.
    std::array<TImgSpeedBtn *, 4> BtnStwPoolNeu {};
    std::array<TImgSpeedBtn *, 6> BtnKatPersNeu {};
    std::array<TImgSpeedBtn *, 6> BtnKatPersFktNeu {};
    void ECBStwPoolNewItem(int slot);
    void ECBKatPersNewItem(int slot);
    void ECBKatPersFktNewItem(int slot);
    TImgButton *BtnKatOK;
    TImgButton *BtnKatCancel;
    TKategorie *ShownCategory() const { return m_shown; }
    bool CategoryOrderChanged() const { return m_orderChanged; }

    // "Anwender-Infos"
    std::array<TMyCheckBox *, 6> CBMedAnwInfos {};
    std::array<QLineEdit *, 6> EdtMedAnwInfos {};

    // "Personen/Stichworte"
    TExtListView *ELVPersFkts = nullptr;
    TExtListView *ELVPersGrps;
    TExtListView *ELVStwGrps;
    QLabel *LbPersFktPic;
    TPicChoiseBox *PCBPersFkts;

    // "Bild- + Ton-Infos": by option number; nullptr where the page shows none.
    std::array<QLabel *, 32> TxtAufnOpt {};
    std::array<TMyCheckBox *, 32> CBAufnOpt {};
    std::array<QLineEdit *, 32> EdtAufnOpt {};
    std::array<QPushButton *, 32> BtnAufnOptSymbol {};

    // Message boxes.
    TExtDialog *DlgLeereEingabe;
    TExtDialog *DlgDoppelteBezNeu;
    TExtDialog *DlgDoppelteBezAlt;
    TExtDialog *DlgLookupLoeschen;
    TExtDialog *DlgNeueKategorie;
    TExtDialog *MsgKatBezLeer;
    TExtDialog *DlgKatExists;
    TExtDialog *DlgKatLoeschen;
    TExtDialog *MsgKatLoeschen;
    TExtDialog *MsgStwPoolExists;
    TExtDialog *MsgPersPoolExists;
    TExtDialog *DlgPersFktsExists;
    TExtDialog *DlgPersStwDelete;

    // The category page's commands.
    void AcKatNeuExecute();
    void AcKatAendernExecute();
    void AcKatLoeschenExecute();
    void BtnKatOKClick();
    void BtnKatCancelClick();
    void MoveCategory(int how); // 0 up, 1 down, 2 to first, 3 to last
    void CopyGroupsFrom(TKategorie *source, bool persons);
    void RebuildGroupMenus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ListBinding
    {
        const TPresetList *def;
        TExtListView *view;
    };

    void BuildMessages();
    void BuildLookupPage(int page);
    void BuildAnwInfosPage();
    void BuildPersStwPage();
    void BuildAufnOptsPage();
    void BuildCategoriesPage();
    TExtListView *MakeList(const TPresetList &def, QWidget *parent);

    void ActivatePage();
    void LeavePage(int page);
    void LoadPage(int page);
    void FillList(const ListBinding &binding);
    void ApplyOrder(const ListBinding &binding);
    const ListBinding *BindingOf(const TExtListView *view) const;
    TLookupClass *LookupOf(const TExtListView *view) const;

    void NewLookupItem(TExtListView *view, QListWidgetItem *item, bool &accept);
    void EditLookupItem(TExtListView *view, QListWidgetItem *item, bool &accept);
    void DeleteLookupItem(TExtListView *view, QListWidgetItem *item, bool &accept);
    // The name loop of a new entry; empty when cancelled.
    bool AskNewName(const QString &title, TLookupClass *lookup, const QString &noun, QString &name);

    // "Anwender-Infos"
    void LoadAnwInfos();
    void LeaveAnwInfo(int letter);
    bool LabelEditEvent(QObject *watched, QEvent *event);
    // The selected category dropped at that position of the list's viewport.
    void DropCategory(const QPoint &at);
    // "Personen/Stichworte"
    void LoadPersStw();
    void BindFunction(TLookupInfo *fkt);
    template<class Info> void BindGroupList(TExtListView *view, const TGroupListCalls<Info> &calls);
    // "Bild- + Ton-Infos"
    void LoadAufnOpts();
    void AufnOptBoxClicked(int number);
    void AufnOptEditLeft(int number);
    void EditAufnOptSymbol(int number);

    // "Kategorien"
    void LoadCategories();
    void FillCategoryChoices();
    void ShowCategory(TKategorie *category);
    void SetEditMode(bool on);
    void SelectCategoryItem(QListWidgetItem *item);
    void UpdateMoveButtons();
    void SortCategoryList();
    void ShowFunctionPictogram(int slot);
    void SaveCategoryRanksIfChanged();
    QListWidgetItem *ItemOf(const TKategorie *category) const;
    void FlagCategoriesForReload();
    void DropUnusedDrawnPictograms();

    std::vector<ListBinding> m_lists;
    std::array<bool, PageCount> m_loaded {};
    int m_currentPage = 0;
    bool m_changingPage = false;
    TKategorie *m_shown = nullptr;
    TKategorie *m_newCategory = nullptr; // a new, unsaved record
    bool m_orderChanged = false;
    bool m_editing = false;
    // The category pictograms drawn in this edit: stored as drawn, they go
    // again when the edit is discarded and nothing uses them.
    QList<int> m_drawnPictograms;
    TLookupInfo *m_boundFkt = nullptr;
    std::array<QString, 6> m_labelBefore {};
};

// Switches the main window's actions off while a page edits in place, and
// on again.
void EnableMainActions(bool enabled);

// The window once made (the view's); nullptr before and after.
extern TFrmVorgaben *FrmVorgaben;
