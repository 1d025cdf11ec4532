#pragma once

#include "ChangeHub.h"
#include "OrganizingNodes.h"
#include "TDynSet.h"
#include "TLinkNode.h"
#include "TView.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTreeWidgetItem;
class TClassTreeView;
class TFilterBox;
class TImgButton;
class TLinkTreeView;
class TPlaceTreeView;
class TSortListView;
class TUseBar;
struct TUsedInfo;
using PUsedInfo = TUsedInfo *;
struct TAufnInfo;
struct TLookupInfo;
struct TMediumInfo;
struct TProjektInfo;
struct TStandortInfo;

// "Organisieren", view 2 of the main window: the catalogue by media, titles,
// projects and locations on the pages of one page control, rearranged by
// drag and drop. The main window makes it on first use and keeps it.
class TFrmOrganisieren : public QWidget, public TView, public TChangeListener
{
    Q_OBJECT

public:
    // The page indexes, which every hook and setting uses.
    enum Page {
        PageMedien = 0,
        PageAufnahmen = 1,
        PageProjekte = 2,
        PageStandorte = 3,
        PageStichworte = 4,
        PagePersonen = 5,
        PageKlasse = 6,
        PageCount = 7
    };
    // A page's load state: to be built when it becomes active, built and
    // current, built but its has-children flags to be checked again.
    enum LoadState { MustBuild = 0, Built = 1, FlagsStale = 2 };

    explicit TFrmOrganisieren(QWidget *parent = nullptr);
    ~TFrmOrganisieren() override;

    // TView.
    QWidget *Form() override { return this; }
    void ShowView(int page) override;
    void SelectPage(int page) override;
    void SelectItem(int page, TMediumInfo *medium, TAufnInfo *recording) override;
    void DatabaseOpened() override;
    void DatabaseClosed() override;
    int ActivePage() const override;
    void OptionsApplied() override;

    // TFrmOrganisieren.SelectPage: a page (-1 the active one) with a medium
    // and a recording to show on it, either may be nullptr.
    void SelectPageWith(int page, TMediumInfo *medium, TAufnInfo *recording);
    void InvalidatePages();
    // After the catalogue was loaded anew (an import): nothing of the old
    // records stays, every page is built again.
    void CatalogueReloaded();
    LoadState PageState(int page) const { return m_pageState[page]; }

    // TChangeListener.
    void MediumAdded(TMediumInfo *medium) override;
    void MediumChanged(TMediumInfo *medium) override;
    void MediumDeleted(TMediumInfo *medium) override;
    void RecordingAdded(TAufnInfo *recording) override;
    void RecordingChanged(TAufnInfo *recording) override;
    void RecordingDeleted(TAufnInfo *recording) override;

    // The model's location hooks.
    void StandortAdded(TStandortInfo *location);
    void StandortRenamed(TStandortInfo *location);
    void StandortDeleted(TStandortInfo *location);

    // The form's key handlers, also called by the main window.
    void FormKeyDown(int key);
    void FormKeyUp(int key);

    // The recording commands of the title list and of the trees' recording
    // nodes.
    void RecordingInfos(TAufnInfo *recording);
    void RecordingChange(TAufnInfo *recording, bool copy);
    void RecordingCopy(TAufnInfo *recording);
    void RecordingDelete(TAufnInfo *recording);
    void RecordingAssign(TAufnInfo *recording);
    // Commands of the media list.
    void MI_KLAndererStandortClick();
    void MI_KLEntfernenClick();
    // Location and project commands (menus, keys, drops).
    void NewLocation(TPlaceTreeView *tree);
    void AskDeletePlace(TPlaceTreeView *tree, const TOrgNode &place, bool afterMerge);
    void MergePlaces(TPlaceTreeView *tree, const TOrgNode &from, const TOrgNode &to);
    void RemoveAllMedia(TPlaceTreeView *tree, const TOrgNode &place);
    void MoveMediumToPlace(TPlaceTreeView *tree, const TOrgNode &medium, qint32 place);
    void RenameLocation(TPlaceTreeView *tree, const TOrgNode &place, const QString &text);
    void PlaceDrop(
        TPlaceTreeView *source, const TOrgNode &dragged, TPlaceTreeView *target, const TOrgNode &onto);

    QScrollArea *SCMain = nullptr;
    QWidget *PnClient = nullptr;
    QTabWidget *PageControl1 = nullptr;
    std::array<QWidget *, PageCount> Pages {};
    TSortListView *LVKassetten = nullptr;
    TUseBar *UBKassListe = nullptr;
    TSortListView *LVAufnahmen = nullptr;
    TPlaceTreeView *TVProjekte = nullptr;
    TUseBar *UBProjekte = nullptr;
    TPlaceTreeView *StandorteL = nullptr;
    TPlaceTreeView *StandorteR = nullptr;
    QComboBox *CBKassettenL = nullptr;
    QComboBox *CBKassettenR = nullptr;
    TUseBar *UBBelegungL = nullptr;
    TUseBar *UBBelegungR = nullptr;
    QMenu *PMStandorte = nullptr;
    QMenu *PMProjekte = nullptr;
    QMenu *PMKassetten = nullptr;
    QMenu *PMKassListe = nullptr;
    QMenu *PMAufn = nullptr;
    QMenu *PMAufnListe = nullptr;

    // The keyword and person pages (TFrmOrganisierenLinks.cpp,
    // TFrmOrganisierenLinkCommands.cpp): the controls of one page.
    struct LinkPageControls
    {
        TLinkPage page = TLinkPage::Keywords;
        TLinkTreeView *left = nullptr;
        TLinkTreeView *right = nullptr;
        QCheckBox *akt = nullptr; // "sofort aktualisieren"
        QPushButton *btnAkt = nullptr;
        QCheckBox *nurAufn = nullptr; // left tree: only used entries
        QCheckBox *nurLinked = nullptr; // right tree: only recordings with links
        QCheckBox *kategorien = nullptr;
        TFilterBox *fbKategorien = nullptr;
        QCheckBox *gruppen = nullptr; // keyword groups, person functions
        TFilterBox *fbGruppen = nullptr;
        QPushButton *syncLeft = nullptr; // to the entry in the left tree
        QPushButton *syncRight = nullptr; // to the recording in the right tree
        TDynSet categorySet;
        TDynSet groupSet;
        bool stale = false; // KeywordsStale, PersonsStale
    };
    LinkPageControls Stw;
    LinkPageControls Pers;
    QPushButton *BtnSuchePersonen = nullptr;
    QMenu *PMLinks = nullptr;

    // The model's keyword and person hooks.
    void StwAdded(TPoolRef ref);
    void StwRenamed(TPoolRef ref);
    void StwLinksChanged(TPoolRef ref);
    void PersAdded(TPoolRef ref);
    void PersRenamed(TPoolRef ref);
    void PersLinksChanged(TPoolRef ref);
    // Asks and deletes the person with its links; true when it went.
    bool AskDeletePerson(TPoolRef ref, const QString &name);
    void MergePerson(TPoolRef from, TPoolRef to);
    // Commands of the two pages, by the node they act on.
    void AskDeleteKeyword(TPoolRef ref);
    void AskUnlink(LinkPageControls &page, TLinkTreeView *tree, const TLinkNode &node);
    void NewLinks(LinkPageControls &page, int recording, int category, int fkt);
    void EditEntry(LinkPageControls &page, TPoolRef ref);
    void ChangeFunction(const TLinkNode &person, int fkt, bool keepOld);
    void SearchPersons(TPoolRef ref, int mode);
    void LinkDrop(
        TLinkTreeView *source, const TLinkNode &dragged, TLinkTreeView *target, const TLinkNode &onto);
    // Refills the page's trees (both, or one).
    void FillLinkTrees(LinkPageControls &page, bool left, bool right);
    // The function chosen for the person at the recording; 0 when cancelled.
    int AskFunction(bool personOntoRecording, TPoolRef ref, int recording, const QList<int> &functions);
    // The classification page (TFrmOrganisierenClasses.cpp).
    // AskNewLookupName: the input box loop of a new entry; true with the
    // name when one was accepted.
    bool AskNewLookupName(const QString &prefix, const QString &kind, TLookupInfo *&entry);
    void MIKlasseNeuClick();
    void MIKlasseUmbenennenClick();
    void MIKlasseLoeschenClick();
    // Moves the selected class to the rank (the order commands and drops).
    void MoveClassTo(qint32 classNumber, int rank);
    QComboBox *CBKlasse = nullptr;
    TImgButton *BtnKlasseNeu = nullptr;
    TClassTreeView *TVKlasse = nullptr;
    QMenu *PMKlasse = nullptr;

    // The project editor (TFrmOrganisierenProjects.cpp).
    TProjektInfo *CurrentProject() const;
    bool ProjectEditing() const { return m_projectEditing; }
    void BtnPrjNeuClick();
    void BtnPrjAendernClick();
    void BtnPrjLoeschenClick();
    void BtnPrjUebernehmenClick();
    void BtnPrjVerwerfenClick();
    QGroupBox *GBProjekt = nullptr;
    TImgButton *BtnPrjNeu = nullptr;
    TImgButton *BtnPrjAendern = nullptr;
    TImgButton *BtnPrjLoeschen = nullptr;
    QWidget *PnProjekt = nullptr;
    QLineEdit *EdtPrjBez = nullptr;
    QLineEdit *EdtPrjKuerzel = nullptr;
    QLineEdit *EdtPrjBeginn = nullptr;
    QLineEdit *EdtPrjEnde = nullptr;
    QPlainTextEdit *MmPrjKommentar = nullptr;
    TImgButton *BtnPrjUebernehmen = nullptr;
    TImgButton *BtnPrjVerwerfen = nullptr;

    // Printing and the text export of the lists (TFrmOrganisierenPrint.cpp).
    // The media and title pages print their lists.
    bool CanPrint() const override;
    void PrintView() override;
    void PrintRecordingList();
    void PrintMediaList();
    // "Liste e&xportieren ..." of the title list's header menu.
    void ExportTitleList();
    // The text file's lines: the captions of the columns wider than 5
    // pixels, then each row's cell texts, in the list's orders, each text
    // followed by a tab.
    QStringList TitleListLines() const;

    // XML export and import, label and inlay queues
    // (TFrmOrganisierenExchange.cpp).
    void ExportMediumToFile(TMediumInfo *medium);
    void ExportMediaToFile(const QList<TMediumInfo *> &media, const QString &name);
    void ExportRecordingToFile(TAufnInfo *recording);
    void ImportMediaFromFile(TProjektInfo *project, TStandortInfo *location);
    void ImportRecordingIntoMedium(TMediumInfo *medium);
    // The selected media's cassettes queued for labels or inlays.
    void QueueSelectedMedia(bool inlays);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMediaPage();
    void buildTitlePage();
    void buildPlacePages();
    TPlaceTreeView *makePlaceTree(TPlaceTree kind, QWidget *parent, const char *name);
    void pageChanged(int page);
    void buildPage(int page);
    void clearPages();
    void fillMediaList();
    void fillTitleList();
    void fillCombos();
    void showMediumInCombo(TPlaceTreeView *tree, const TMediumInfo *medium);
    void placeNodeChosen(TPlaceTreeView *tree);
    void mediaSelectionChanged();
    void placeContextMenu(TPlaceTreeView *tree, const QPoint &pos);
    void recordingMenu(QMenu *menu, TAufnInfo *recording, bool titleList, const QPoint &globalPos);
    void mediaListMenu(const QPoint &pos);
    void recordingWithoutMedium(TAufnInfo *recording);
    void showAfterRecordingChange();
    void mediumContextMenu(TPlaceTreeView *tree, const QPoint &pos);
    void refreshMediumNodes(const TMediumInfo *medium, bool going = false);
    void recordingDrop(TPlaceTreeView *target, const TOrgNode &dragged, const TOrgNode &onto);
    QList<TPlaceTreeView *> placeTrees() const;
    TPlaceTreeView *activePlaceTree() const;
    void unhook();
    TMediumInfo *barMedium(const TUseBar *bar) const;
    void useBarClick(TUseBar *bar, PUsedInfo segment);
    void useBarDblClick(TUseBar *bar, PUsedInfo segment);
    void buildLinkPage(LinkPageControls &page);
    void linkFilterClicked(LinkPageControls &page, QCheckBox *box);
    TLinkFilters linkFilters(const LinkPageControls &page) const;
    void fillLinkBoxes(LinkPageControls &page);
    void clearLinkPages();
    void hookLinks();
    void unhookLinks();
    void loadLinkSettings();
    void saveLinkSettings();
    void linkRecordingAdded(TAufnInfo *recording);
    void linkRecordingChanged(TAufnInfo *recording);
    void linkRecordingDeleted(TAufnInfo *recording);
    void refreshLinkRecording(LinkPageControls &page, int recording, bool expand);
    void linkSelectionChanged(LinkPageControls &page, TLinkTreeView *tree);
    void linkContextMenu(LinkPageControls &page, TLinkTreeView *tree, const QPoint &pos);
    void linkKey(LinkPageControls &page, TLinkTreeView *tree, int key);
    void syncLink(LinkPageControls &page, bool toLeft);
    LinkPageControls *linkPageOf(const QObject *tree);

    // Classification page and project editor.
    void buildClassPage();
    void fillClassPage();
    void expandClassNode(QTreeWidgetItem *item);
    void classNodeClicked();
    void classContextMenu(const QPoint &pos);
    void classDoubleClicked(QTreeWidgetItem *item);
    TLookupInfo *selectedClass() const;
    QWidget *buildProjectEditor(QWidget *page);
    void showProjectFields();
    void setProjectEditing(bool on);
    void projectNodeChosen();
    void addProjectMenuItems(QMenu *menu);
    void addRecordingExchangeItems(QMenu *menu, qint32 recordingNumber, const QString &caption);
    void addMediaListExchangeItems(QMenu *menu);
    void addMediumExchangeItems(QMenu *menu, const TOrgNode &node);
    void addPlaceExchangeItems(QMenu *menu, TPlaceTreeView *tree, const TOrgNode &node);
    QString m_lastNewLookupName;
    qint32 m_currentProject = -1; // the project shown by number; -1 none
    bool m_projectEditing = false;

    std::array<LoadState, PageCount> m_pageState {};
    bool m_showLocationBars = false;
    bool m_skipBarClick = false;
    TPlaceTreeView *m_lastLocationTree = nullptr;
};

// The window while it exists, else nullptr.
TFrmOrganisieren *FrmOrganisieren();
