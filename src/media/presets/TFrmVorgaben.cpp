/*
 * Runs the presets window: six tab pages for the categories, the lookup lists of the catalogue and
 * related options. PresetLists() describes the lookup lists as table rows; MakeList() turns a row
 * into a list control and binds the two in m_lists, where the edit handlers find the lookup behind
 * a control. Pages load lazily: ActivatePage() fills a page whose m_loaded flag is false,
 * LeavePage() stores what was reordered, and InvalidatePages() clears the flags. List items carry
 * raw pointers to catalogue entries, so DatabaseClosed() has to empty the controls.
 */
#include "TFrmVorgaben.h"

#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "LayoutTabOrder.h"
#include "LookupCaches.h"
#include "LookupDeletion.h"
#include "MessageParts.h"
#include "TDlgLookupDelete.h"
#include "TExtDialog.h"
#include "TExtListView.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMyMemIniFile.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor, so other code can test whether the window
// exists.
TFrmVorgaben *FrmVorgaben = nullptr;

namespace {

// Items of a list control as the lookup caches fill them.
class ListItemStrings : public ObjectStrings
{
public:
    explicit ListItemStrings(TExtListView &view)
        : m_view(view)
    { }
    void Clear() override { m_view.GetItems()->clear(); }
    void AddObject(const QString &text, void *object) override { m_view.AddItem(text, object); }

private:
    // Held by reference: the adapter must not outlive the view. FillList() makes it on the stack
    // for a single fill.
    TExtListView &m_view;
};

// Reads the array at the time of the call, so the result follows the catalogue that is loaded
// then. The letter is an index from 0 to 5 and is not checked here.
TLookupClass *AnwInfo(int letter)
{
    return MedAnwInfoLookups[size_t(letter)];
}

// Binds the letter by value, which gives the six lists a delete routine with the same two
// parameters as the other rows of the table.
std::function<void(TLookupInfo *, TLookupInfo *)> AnwInfoDelete(int letter)
{
    return [letter](TLookupInfo *e, TLookupInfo *r) { DeleteMedAnwInfoEntry(letter, e, r); };
}

// Indexed by letter: 0 is ELVMedAnwInfosA, 5 is ELVMedAnwInfosF.
const char *const AnwInfoControls[6] = { "ELVMedAnwInfosA", "ELVMedAnwInfosB", "ELVMedAnwInfosC",
    "ELVMedAnwInfosD", "ELVMedAnwInfosE", "ELVMedAnwInfosF" };

} // namespace

// Built once on the first call and not changed afterwards, so the addresses of its rows stay valid
// for m_lists. The lookups are given as functions rather than pointers because the catalogue can
// be replaced while the table stays.
const std::vector<TPresetList> &PresetLists()
{
    using P = TFrmVorgaben;
    static const std::vector<TPresetList> lists = [] {
        // A row without a phrase, here the standard lengths, makes DeleteLookupItem() ask a plain
        // yes/no question and pass no replacement.
        std::vector<TPresetList> l {
            { "ELVVideonormen", "Videonormen:", P::PgMedienInfos, [] { return VideonormenLookup; }, "Neue",
                "Videonorm", "Videonorm", "einer Videonorm", DeleteVideonormEntry },
            { "ELVStdLaengen", "Standard-Längen:", P::PgMedienInfos, [] { return KassLaengenLookup; }, "Neue",
                "Standard-Länge", "Standard-Längen", nullptr,
                [](TLookupInfo *e, TLookupInfo *) { DeleteStdLaengeEntry(e); } },
            { "ELVGenArten", "Generationsarten:", P::PgMedienInfos, [] { return GenArtenLookup; }, "Neue",
                "Generationsart", "Generationart", "einer Generationsart", DeleteGenArtEntry },
            { "ELVKassSysteme", "Systeme:", P::PgMedienInfos, [] { return KassSystemeLookup; }, "Neues",
                "Kassetten-System", "Kassetten-System", "eines Kassetten-Systems", DeleteKassSystemEntry },
            { "ELVKassHersteller", "Hersteller:", P::PgMedienInfos, [] { return KassHerstellerLookup; },
                "Neuer", "Kassetten-Hersteller", "Kassetten-Hersteller", "eines Kassetten-Herstellers",
                DeleteKassHerstellerEntry },
            { "ELVKassTypen", "Typen:", P::PgMedienInfos, [] { return KassTypenLookup; }, "Neuer",
                "Kassetten-Typ", "Kassetten-Typ", "eines Kassetten-Typs", DeleteKassTypEntry },
            { "ELVDvdSysteme", "Systeme:", P::PgMedienInfos, [] { return DvdSystemeLookup; }, "Neues",
                "DVD/CD-System", "DVD/CD-System", "eines DVD/CD-Systems", DeleteDvdSystemEntry },
            { "ELVDvdHersteller", "Hersteller:", P::PgMedienInfos, [] { return DvdHerstellerLookup; },
                "Neuer", "DVD/CD-Hersteller", "DVD/CD-Hersteller", "eines DVD/CD-Herstellers",
                DeleteDvdHerstellerEntry },
            { "ELVDvdTypen", "Typen:", P::PgMedienInfos, [] { return DvdTypenLookup; }, "Neuer", "DVD/CD-Typ",
                "DVD/CD-Typ", "eines DVD/CD-Typs", DeleteDvdTypEntry },
            { "ELVExtSysteme", "Systeme:", P::PgMedienInfos, [] { return ExtSystemeLookup; }, "Neues",
                "Ext. Datenträger-System", "Ext. Datenträger-System", "eines Ext. Datenträger-Systems",
                DeleteExtSystemEntry },
            { "ELVExtHersteller", "Hersteller:", P::PgMedienInfos, [] { return ExtHerstellerLookup; },
                "Neuer", "Ext. Datenträger-Hersteller", "Ext. Datenträger-Hersteller",
                "eines Ext. Datenträger-Herstellers", DeleteExtHerstellerEntry },
            { "ELVExtTypen", "Typen:", P::PgMedienInfos, [] { return ExtTypenLookup; }, "Neuer",
                "Ext. Datenträger-Typ", "Ext. Datenträger-Typ", "eines Ext. Datenträger-Typs",
                DeleteExtTypEntry },
        };
        // These rows have neither caption nor rename noun: the user names these lists himself, and
        // EditLookupItem() takes the noun from DatabaseSettings.MediumInfoName by the row's
        // letter.
        for (int letter = 0; letter < 6; ++letter)
            l.push_back(
                { AnwInfoControls[letter], nullptr, P::PgAnwInfos, [letter] { return AnwInfo(letter); },
                    "Neuer", "Eintrag", nullptr, "eines Eintrages", AnwInfoDelete(letter), letter });
        l.push_back({ "ELVPersFkts", "Funktionen:", P::PgPersStwInfos, [] { return PersFktsLookup; }, "Neue",
            "Funktion", "Funktion", "einer Funktion", DeletePersFktEntry });
        const std::vector<TPresetList> recordings {
            { "ELVAufnGeraet", "Aufnahme-Gerät:", P::PgAufnInfos, [] { return AufnGeraeteLookup; }, "Neues",
                "Aufnahme-Gerät", "Aufnahme-Gerät", "eines Aufnahme-Gerätes", DeleteAufnGeraetEntry },
            { "ELVBildInfos", "Bild-Infos:", P::PgAufnInfos, [] { return BildInfosLookup; }, "Neues",
                "Bild-Info", "Bild-Info", "eines Bild-Infos", DeleteBildInfoEntry },
            { "ELVTonInfos", "Ton-Infos:", P::PgAufnInfos, [] { return TonInfosLookup; }, "Neues", "Ton-Info",
                "Ton-Info", "eines Ton-Infos", DeleteTonInfoEntry },
            { "ELVSprachen", "Tonkanal/Sprache:", P::PgAufnInfos, [] { return SprachenLookup; }, "Neue",
                "Sprache", "Sprache", "einer Sprache", DeleteSpracheEntry },
            { "ELVBildQ", "Bild-Qualität:", P::PgAufnInfos, [] { return QualitaetBildLookup; }, "Neue",
                "Bild-Qualität-Stufe", "Bild-Qualität-Stufe", "einer Bild-Qualitäts-Stufe",
                DeleteBildQualitaetEntry },
            { "ELVTonQ", "Ton-Qualität:", P::PgAufnInfos, [] { return QualitaetTonLookup; }, "Neue",
                "Ton-Qualität-Stufe", "Ton-Qualität-Stufe", "einer Ton-Qualitäts-Stufe",
                DeleteTonQualitaetEntry },
        };
        l.insert(l.end(), recordings.begin(), recordings.end());
        return l;
    }();
    return lists;
}

TFrmVorgaben::TFrmVorgaben(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmVorgaben"));
    setWindowTitle(QStringLiteral("Vorgaben"));
    FrmVorgaben = this;

    // HideView() starts this timer and ShowView() stops it, so OnRelease runs only after the
    // window stayed hidden for 60000 ms.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    Timer1->setSingleShot(true);
    Connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        // The handler may delete this form, so nothing that touches a member may follow the call.
        if (OnRelease)
            OnRelease();
    });

    BuildMessages();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The row number is the page number: Sheets, the help contexts and the Pg constants all count
    // in this order, so a page moved here must be moved there too.
    const char *const sheets[PageCount][2]
        = { { "TSKategorien", "Kategorien" }, { "TSMedienInfos", "Medien-Infos" },
              { "TSAnwInfos", "Anwender-Infos" }, { "TSPersStwInfos", "Personen/Stichworte" },
              { "TSAufnInfos", "Aufnahme-Infos" }, { "TSAufnOpts", "Bild- + Ton-Infos" } };
    for (int page = 0; page < PageCount; ++page) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QLatin1String(sheets[page][0]));
        Sheets[size_t(page)] = sheet;
        // A page that needs more room than the window has scrolls instead
        // of squeezing its captions: the lists' captions and buttons need
        // more than the least width of the window on "Medien-Infos".
        auto *scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        // It holds the whole page: Tab goes to the page's controls, and the
        // box scrolls to the one reached.
        scroller->setFocusPolicy(Qt::NoFocus);
        scroller->setWidgetResizable(true);
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setWidget(sheet);
        sheet->setAutoFillBackground(false);
        PageControl1->addTab(scroller, QString::fromUtf8(sheets[page][1]));
    }
    BuildCategoriesPage();
    BuildLookupPage(PgMedienInfos);
    BuildAnwInfosPage();
    BuildPersStwPage();
    BuildLookupPage(PgAufnInfos);
    BuildAufnOptsPage();
    // The page bar refuses a change while a category is being edited, and
    // runs the leave routine of the page it leaves first.
    PageControl1->tabBar()->installEventFilter(this);
    // Connected after the pages are built, because adding the first tab already changes the
    // current page and would activate a page without controls. The signal brings only the new
    // page, so m_currentPage remembers the one to leave.
    Connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_changingPage)
            return;
        LeavePage(m_currentPage);
        m_currentPage = page;
        ActivatePage();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    setMinimumWidth(748);
    // The pages' controls were made in another order than they show. Each
    // page on its own: read from the window, the pages inside their scroll
    // boxes kept the order they were made in.
    for (QWidget *sheet : Sheets)
        SetTabOrderByLayout(sheet);
    PageControl1->setCurrentIndex(PgKategorien);
    // A window made while a database is open has missed its opening and catches up here; without a
    // database the call returns early.
    DatabaseOpened();
}

TFrmVorgaben::~TFrmVorgaben()
{
    // The form owns this category as long as the pointer is set; DatabaseClosed() deletes it in
    // the same way.
    delete m_newCategory;
    if (FrmVorgaben == this)
        FrmVorgaben = nullptr;
}

bool TFrmVorgaben::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // Returning true swallows the event. Mouse, keyboard and wheel can each switch a tab, so
        // all three are held back while m_editing is set.
        if (watched == PageControl1->tabBar() && m_editing
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress
                || event->type() == QEvent::Wheel)) {
            // Tab and Shift+Tab leave the bar: they change no page, and
            // taken here they would hold the focus on it.
            const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
            // Tab with Ctrl does not count as leaving the bar: it switches pages and is swallowed
            // like the arrow keys.
            const bool leaves = key && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & Qt::ControlModifier);
            if (!leaves)
                return true;
        }
        if (LabelEditEvent(watched, event))
            return true;
        return QWidget::eventFilter(watched, event);
    });
}

// Makes the message boxes once, as children of the form. ExecuteFmt() fills the %s marks in the
// order they appear across the lines, so callers must pass their arguments in that order: for
// DlgDoppelteBezNeu { "Sprache", "Deutsch" } gives "Bei Sprache gibt es die Bezeichnung",
// "Deutsch" bereits!
void TFrmVorgaben::BuildMessages()
{
    DlgLeereEingabe = MakeMessage(this, "DlgLeereEingabe", QStringLiteral("Leere Eingabe!"), mtWarning,
        { QStringLiteral("Ein Eintrag ohne Bezeichnung ist nicht zulässig!"), QString(),
            QStringLiteral("Bitte geben Sie eine Bezeichnung ein.") },
        { mbOK, mbCancel });
    DlgDoppelteBezNeu
        = MakeMessage(this, "DlgDoppelteBezNeu", QStringLiteral("Doppelte Bezeichnung!"), mtWarning,
            { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"), QString(),
                QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."),
                QStringLiteral("Bitte ändern Sie die Eingabe.") },
            { mbOK, mbCancel });
    // Unlike DlgDoppelteBezNeu this one names no buttons, as there is nothing to decide:
    // EditLookupItem() refuses the change whatever the answer.
    DlgDoppelteBezAlt
        = MakeMessage(this, "DlgDoppelteBezAlt", QStringLiteral("Doppelte Bezeichnung!"), mtWarning,
            { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"), QString(),
                QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."), QString(),
                QStringLiteral("Die Änderung wird nicht akzeptiert.") });
    DlgLookupLoeschen = MakeMessage(this, "DlgLookupLoeschen", QStringLiteral("Bestätigung?"), mtConfirmation,
        { QStringLiteral("Soll %s \"%s\" wirklich gelöscht werden?") }, { mbYes, mbNo });
    DlgNeueKategorie = MakeMessage(this, "DlgNeueKategorie", QStringLiteral("Neue Kateogorie anlegen ..."),
        mtConfirmation,
        { QStringLiteral("Soll für die neue Kategorie"), QStringLiteral("die angezeigte Kategorie \"%s\""),
            QStringLiteral("als Vorlage verwendet werden?"), QString(),
            QStringLiteral("(Es werden u.a. die Stichwort- "),
            QStringLiteral("und Personen-Gruppen übernommen.)") },
        { mbYes, mbNo, mbCancel });
    MsgKatBezLeer = MakeMessage(this, "MsgKatBezLeer", QStringLiteral("Hinweis!"), mtInformation,
        { QStringLiteral("Das Feld \"%s\" darf nicht leer sein!") });
    DlgKatExists = MakeMessage(this, "DlgKatExists", QStringLiteral("Doppelte Kategorie!"), mtWarning,
        { QStringLiteral("Es gibt bereits eine (andere) Kategorie"),
            QStringLiteral("mit der Bezeichnung \"%s\"!"), QString(),
            QStringLiteral("Das Programm kann dies zwar verarbeiten,"),
            QStringLiteral("es ist aber zu empfehlen, die Bezeichnung so"),
            QStringLiteral("zu ändern, dass eine Unterscheidung möglich ist.") },
        QStringList { QStringLiteral("&Ändern"), QStringLiteral("&Beibehalten") });
    DlgKatLoeschen = MakeMessage(this, "DlgKatLoeschen", QStringLiteral("Kategorie löschen?"), mtConfirmation,
        { QStringLiteral("Soll die Kategorie \"%s\" wirklich gelöscht werden?"), QString(),
            QStringLiteral("Hinweis: Die von dieser Kategorie verwendeten Stichwort-"),
            QStringLiteral("und Personen-Gruppen werden dabei NICHT gelöscht!") },
        { mbYes, mbNo });
    MsgKatLoeschen
        = MakeMessage(this, "MsgKatLoeschen", QStringLiteral("Kategorie löschen ..."), mtInformation,
            { QStringLiteral("Die Kategorie \"%s\" kann nicht gelöscht werden,"),
                QStringLiteral("da diese noch bei %d Aufnahmen verwendet wird."), QString(),
                QStringLiteral("Ändern Sie ggf. die Kategorien der betreffenden Aufnahmen.") });
    // The three name clashes differ only in their first line; the second takes the name as its
    // single argument.
    auto nameExists = [this](const char *name, const char *first) {
        return MakeMessage(this, name, QStringLiteral("Doppelter Name!"), mtWarning,
            { QString::fromUtf8(first), QStringLiteral("\"%s\""), QStringLiteral("gibt es bereits."),
                QString(), QStringLiteral("Bitte versuchen Sie es mit einem anderen Namen!") });
    };
    MsgStwPoolExists = nameExists("MsgStwPoolExists", "Eine Stichwort-Gruppe mit dem Namen");
    MsgPersPoolExists = nameExists("MsgPersPoolExists", "Eine Personen-Gruppe mit dem Namen");
    DlgPersFktsExists = nameExists("DlgPersFktsExists", "Eine Funktion mit dem Namen");
    // Takes four arguments: the kind of group twice, then what is deleted along with it, then the
    // name of the group.
    DlgPersStwDelete = MakeMessage(this, "DlgPersStwDelete", QStringLiteral("Löschen?"), mtWarning,
        { QStringLiteral("Sie wollen eine %s-Gruppe löschen!"), QString(),
            QStringLiteral("Das Löschen einer %s-Gruppe ist nicht zu empfehlen."),
            QStringLiteral("Es werden ebenfalls alle %s gelöscht, "),
            QStringLiteral("die zu dieser Gruppe gehören."), QString(),
            QStringLiteral("Soll die Gruppe \"%s\" wirklich gelöscht werden?") },
        { mbYes, mbNo });
}

// ---- lookup lists ------------------------------------------------------------

TExtListView *TFrmVorgaben::MakeList(const TPresetList &def, QWidget *parent)
{
    auto *view = new TExtListView(parent);
    view->setObjectName(QLatin1String(def.control));
    if (def.caption)
        view->SetCaption(QString::fromUtf8(def.caption));
    // The handlers set the bool to true only after the catalogue has taken the change; on each
    // earlier return it is false.
    view->OnNewItem = [this](TExtListView *v, QListWidgetItem *i, bool &a) { NewLookupItem(v, i, a); };
    view->OnEditItem = [this](TExtListView *v, QListWidgetItem *i, bool &a) { EditLookupItem(v, i, a); };
    view->OnDeleteItem = [this](TExtListView *v, QListWidgetItem *i, bool &a) { DeleteLookupItem(v, i, a); };
    // Keeps the address of the row, so def must come from PresetLists() and not from a temporary
    // copy.
    m_lists.push_back({ &def, view });
    return view;
}

void TFrmVorgaben::BuildLookupPage(int page)
{
    QWidget *sheet = Sheets[size_t(page)];
    auto *grid = new QGridLayout(sheet);
    // Finds the table row by its control name, so the names used below must match the table letter
    // by letter.
    auto list = [&](const char *control, QWidget *parent) -> TExtListView * {
        for (const TPresetList &def : PresetLists()) {
            if (qstrcmp(def.control, control) == 0)
                return MakeList(def, parent);
        }
        return nullptr;
    };
    if (page == PgAufnInfos) {
        const char *const names[2][3] = { { "ELVAufnGeraet", "ELVBildInfos", "ELVTonInfos" },
            { "ELVSprachen", "ELVBildQ", "ELVTonQ" } };
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column)
                grid->addWidget(list(names[row][column], sheet), row, column);
        }
        return;
    }
    auto group = [&](const char *caption, const char *objectName,
                     std::initializer_list<const char *> controls, int columns) {
        auto *box = new QGroupBox(QString::fromUtf8(caption), sheet);
        box->setObjectName(QLatin1String(objectName));
        auto *inner = new QGridLayout(box);
        int index = 0;
        // Fills column by column. Six controls in 2 columns give 3 per column, so
        // ELVKassHersteller with index 4 lands in row 1 (4 % 3), column 1 (4 / 3). The number of
        // controls has to be a multiple of the columns, or the rest spills into a further column.
        const int perColumn = int(controls.size()) / columns;
        for (const char *control : controls) {
            inner->addWidget(list(control, box), index % perColumn, index / perColumn);
            ++index;
        }
        return box;
    };
    // Spans grid columns 0 and 1 because it holds two columns of lists; the next groups therefore
    // start at 2 and 3.
    grid->addWidget(group("Kassetten:", "GBKassetten",
                        { "ELVVideonormen", "ELVStdLaengen", "ELVGenArten", "ELVKassSysteme",
                            "ELVKassHersteller", "ELVKassTypen" },
                        2),
        0, 0, 1, 2);
    grid->addWidget(
        group("DVDs/CDs:", "GBDvds", { "ELVDvdSysteme", "ELVDvdHersteller", "ELVDvdTypen" }, 1), 0, 2);
    grid->addWidget(
        group("Externe Datenträger:", "GBExtern", { "ELVExtSysteme", "ELVExtHersteller", "ELVExtTypen" }, 1),
        0, 3);
}

// Finds a list by its object name, which MakeList() took from the table; an unknown name gives
// nullptr.
TExtListView *TFrmVorgaben::List(const QString &control) const
{
    for (const ListBinding &binding : m_lists) {
        if (binding.view->objectName() == control)
            return binding.view;
    }
    return nullptr;
}

const TFrmVorgaben::ListBinding *TFrmVorgaben::BindingOf(const TExtListView *view) const
{
    for (const ListBinding &binding : m_lists) {
        if (binding.view == view)
            return &binding;
    }
    return nullptr;
}

// Gives nullptr both for a view that is not bound and for a lookup that does not exist at the
// moment, so callers need one test for the two cases.
TLookupClass *TFrmVorgaben::LookupOf(const TExtListView *view) const
{
    const ListBinding *binding = BindingOf(view);
    return binding ? binding->def->lookup() : nullptr;
}

void TFrmVorgaben::FillList(const ListBinding &binding)
{
    // Cleared even without a lookup, so that no item keeps a pointer to an entry of a former
    // catalogue.
    binding.view->GetItems()->clear();
    if (TLookupClass *lookup = binding.def->lookup()) {
        ListItemStrings items(*binding.view);
        lookup->FillListItems(items);
    }
    // Reset after the fill: what is shown now is the stored order, and ApplyOrder() must not take
    // it for a change by the user.
    binding.view->Modified = false;
}

void TFrmVorgaben::ApplyOrder(const ListBinding &binding)
{
    TLookupClass *lookup = binding.def->lookup();
    // Modified marks an order the user changed; an untouched list costs no write.
    if (!binding.view->Modified || !lookup)
        return;
    // Takes the entries from top to bottom: rows C, A, B give the order C, A, B. The pointers must
    // still be those of the current catalogue.
    QList<TLookupInfo *> order;
    QListWidget *items = binding.view->GetItems();
    for (int row = 0; row < items->count(); ++row)
        order.append(static_cast<TLookupInfo *>(TExtListView::ItemData(items->item(row))));
    try {
        lookup->ApplyOrder(order);
    } catch (...) {
        // Refused: the list shows the stored order again, and the order is
        // not offered for saving once more.
        FillList(binding);
        // Passed on so that the guard in LeavePage() can report it.
        throw;
    }
    binding.view->Modified = false;
}

bool TFrmVorgaben::AskNewName(const QString &title, TLookupClass *lookup, const QString &noun, QString &name)
{
    // Cleared once before the loop and not inside it, so a refused name is offered again for
    // correction.
    name.clear();
    for (;;) {
        if (!ExtInputQuery(title, QStringLiteral("Geben Sie eine neue Bezeichnung an:"), name))
            return false;
        // A name of blanks alone counts as empty. OK in the warning asks again, Cancel gives up
        // the whole entry.
        if (name.trimmed().isEmpty()) {
            if (DlgLeereEingabe->Execute() == mrCancel)
                return false;
            continue;
        }
        // ByName() answers with NoneEntry() when no entry has the name; any other result is a
        // duplicate.
        if (lookup->ByName(name) != lookup->NoneEntry()) {
            if (DlgDoppelteBezNeu->ExecuteFmt({ noun, name }) == mrCancel)
                return false;
            continue;
        }
        return true;
    }
}

void TFrmVorgaben::NewLookupItem(TExtListView *view, QListWidgetItem *item, bool &accept)
{
    // Set first, so that each early return below refuses the new item.
    accept = false;
    const ListBinding *binding = BindingOf(view);
    TLookupClass *lookup = binding ? binding->def->lookup() : nullptr;
    if (!lookup)
        return;
    const QString noun = QString::fromUtf8(binding->def->noun);
    QString name;
    if (!AskNewName(QString::fromUtf8(binding->def->prefix) + QLatin1Char(' ') + noun, lookup, noun, name))
        return;
    // The entry is created before the item is completed, because the item has to carry its
    // address.
    TLookupInfo *entry = lookup->Add(name, -1);
    item->setText(name);
    // The address travels as an integer in the item data; ApplyOrder(), EditLookupItem() and
    // DeleteLookupItem() get it back through ItemData().
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    accept = true;
    // The categories page depends on the functions too, so it is marked to load again on its next
    // activation.
    if (view == ELVPersFkts) {
        BindFunction(entry);
        FlagCategoriesForReload();
    }
}

void TFrmVorgaben::EditLookupItem(TExtListView *view, QListWidgetItem *item, bool &accept)
{
    const ListBinding *binding = BindingOf(view);
    TLookupClass *lookup = binding ? binding->def->lookup() : nullptr;
    auto *entry = static_cast<TLookupInfo *>(TExtListView::ItemData(item));
    if (!lookup || !entry) {
        accept = false;
        return;
    }
    // The item already holds the typed text while the entry still has its old name until Rename().
    const QString text = item->text();
    // The entry itself counts: a change of letter case alone is refused.
    if (lookup->ByName(text) != lookup->NoneEntry()) {
        // For the user's own lists the noun is his label: ELVMedAnwInfosC has letter 2 and shows
        // MediumInfoName[2].
        const QString noun = binding->def->renameNoun
            ? QString::fromUtf8(binding->def->renameNoun)
            : DatabaseSettings.MediumInfoName[size_t(binding->def->letter)];
        DlgDoppelteBezAlt->ExecuteFmt({ noun, text });
        accept = false;
        return;
    }
    lookup->Rename(entry, text);
    accept = true;
    if (view == ELVPersFkts)
        FlagCategoriesForReload();
}

// Deletes an entry after a question, in one of two ways: rows with a phrase go through
// TDlgLookupDelete, which also asks for a replacement, the others through a plain confirmation.
void TFrmVorgaben::DeleteLookupItem(TExtListView *view, QListWidgetItem *item, bool &accept)
{
    accept = false;
    const ListBinding *binding = BindingOf(view);
    TLookupClass *lookup = binding ? binding->def->lookup() : nullptr;
    auto *entry = static_cast<TLookupInfo *>(TExtListView::ItemData(item));
    if (!lookup || !entry)
        return;
    if (!binding->def->phrase) {
        if (DlgLookupLoeschen->ExecuteFmt({ QStringLiteral("die Standard-Länge"), entry->Name }) != mrYes)
            return;
        binding->def->remove(entry, nullptr);
        accept = true;
        return;
    }
    if (!TDlgLookupDelete::Execute(QString::fromUtf8(binding->def->phrase), lookup, entry))
        return;
    // Unbound before the removal, so that m_boundFkt does not point to an entry that no longer
    // exists.
    if (view == ELVPersFkts && m_boundFkt == entry)
        BindFunction(nullptr);
    // Execute() has made the dialog, so the global pointer is set here. A nullptr replacement
    // means that the references go to no other entry.
    binding->def->remove(entry, DlgLookupDelete->Replacement());
    accept = true;
    if (view == ELVPersFkts)
        FlagCategoriesForReload();
}

// ---- pages ---------------------------------------------------------------

int TFrmVorgaben::ActivePage() const
{
    return PageControl1->currentIndex();
}

void TFrmVorgaben::LoadPage(int page)
{
    // Counts attempts: a load that throws has been counted as well.
    ++LoadCounts[size_t(page)];
    switch (page) {
    case PgKategorien:
        LoadCategories();
        break;
    case PgAnwInfos:
        LoadAnwInfos();
        break;
    case PgPersStwInfos:
        LoadPersStw();
        break;
    case PgAufnOpts:
        // Filled when a database opens.
        break;
    default:
        // Pages made up of lookup lists alone need no routine of their own; their lists are found
        // by the page number in the table.
        for (const ListBinding &binding : m_lists) {
            if (binding.def->page == page)
                FillList(binding);
        }
        break;
    }
}

// Brings the current page up to date: it sets the help context, saves pending category ranks and
// loads the page if its flag is not set. It can be called repeatedly, as a loaded page is not
// filled again.
void TFrmVorgaben::ActivatePage()
{
    static constexpr int HelpContexts[PageCount] = { 126, 68, 634, 136, 148, 523 };
    const int page = ActivePage();
    if (page >= 0)
        SetHelpContext(this, HelpContexts[page]);
    // Stands before the test for loaded pages, so changed ranks are saved on each activation and
    // before a reload of the categories.
    SaveCategoryRanksIfChanged();
    if (page < 0 || m_loaded[size_t(page)])
        return;
    // Override cursors are stacked, so both ways out must restore it once, or the wait cursor
    // would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        LoadPage(page);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Set only after LoadPage() has returned: a page whose load failed is tried again on its next
    // activation.
    m_loaded[size_t(page)] = true;
    Sheets[size_t(page)]->setProperty("Tag", 1);
    QApplication::restoreOverrideCursor();
}

// A page is always left: a refused save is reported once, from here, and
// the page shows what is stored.
void TFrmVorgaben::LeavePage(int page)
{
    // A page that was not loaded shows nothing of the user's, so there is nothing to store from
    // it.
    if (page < 0 || page >= PageCount || !m_loaded[size_t(page)])
        return;
    if (page == PgKategorien) {
        RunGuarded([this] { SaveCategoryRanksIfChanged(); });
        return;
    }
    for (const ListBinding &binding : m_lists) {
        // Guarded list by list, so that one refused order does not keep the others from being
        // stored.
        if (binding.def->page == page)
            RunGuarded([&] { ApplyOrder(binding); });
    }
    if (page == PgAnwInfos) {
        // A label still being typed when the page goes is taken as well.
        for (int letter = 0; letter < 6; ++letter) {
            const QString text = EdtMedAnwInfos[size_t(letter)]->text().trimmed();
            // An emptied field leaves the stored label as it was.
            if (!text.isEmpty())
                DatabaseSettings.MediumInfoName[size_t(letter)] = text;
        }
        SaveMedienInfos();
    }
}

void TFrmVorgaben::ShowView(int page)
{
    // Stopped first: shown again within the 60 s, the window must not be released while in use.
    Timer1->stop();
    SelectPage(page);
}

void TFrmVorgaben::SelectPage(int page)
{
    // An invalid page, the page already shown or a category being edited leads to no change; the
    // current page is activated instead.
    if (page >= 0 && page < PageCount && page != ActivePage() && !m_editing) {
        // The page bar's signal runs the leave routine and the activation.
        PageControl1->setCurrentIndex(page);
        return;
    }
    ActivatePage();
}

void TFrmVorgaben::HideView()
{
    // Saves before the countdown begins, since the form may be gone when it ends. The loaded flags
    // stay set, so a window shown again in time does not load anew.
    LeavePage(ActivePage());
    Timer1->start();
}

void TFrmVorgaben::DatabaseOpened()
{
    // Dropped before InvalidatePages(true) reaches the saving of ranks in ActivatePage(): the flag
    // belongs to the database that was open before.
    m_orderChanged = false;
    // This lookup stands for the whole catalogue: without it no database is open and there is
    // nothing to fill.
    if (!VideonormenLookup)
        return;
    FillCategoryChoices();
    // Has to happen here, because LoadPage() does nothing for PgAufnOpts.
    LoadAufnOpts();
    InvalidatePages(true);
    int page = DatabaseIni
        ? DatabaseIni->ReadInteger(QStringLiteral("FrmVorgaben"), QStringLiteral("PageControl1"), 0)
        : 0;
    // The stored number may not fit the pages: 9 or -1 falls back to the categories.
    if (page < 0 || page >= PageCount)
        page = PgKategorien;
    // Made active without loading: it loads on its next activation.
    m_changingPage = true;
    PageControl1->setCurrentIndex(page);
    m_changingPage = false;
    // The signal handler returned early because of m_changingPage, so the page is recorded by
    // hand; otherwise the next change would run the leave routine of the wrong page.
    m_currentPage = page;
}

void TFrmVorgaben::DatabaseClosed()
{
    // The page is remembered in the settings of this database, so this must happen while
    // DatabaseIni still exists; DatabaseOpened() reads it back.
    if (DatabaseIni)
        DatabaseIni->WriteInteger(
            QStringLiteral("FrmVorgaben"), QStringLiteral("PageControl1"), ActivePage());
    // The catalogue goes with the database: nothing may point into it.
    for (const ListBinding &binding : m_lists)
        binding.view->GetItems()->clear();
    LVKategorien->clear();
    ELVPersGrps->GetItems()->clear();
    ELVStwGrps->GetItems()->clear();
    delete m_newCategory;
    m_newCategory = nullptr;
    // Both only refer to catalogue entries and are reset without a delete, unlike m_newCategory.
    m_shown = nullptr;
    m_boundFkt = nullptr;
    // With the flags cleared, LeavePage() stores nothing from the emptied lists, and the next
    // activation loads from the catalogue open by then.
    m_loaded.fill(false);
}

// Marks all pages as out of date. With reloadNow the visible page loads at once and the others
// when they are activated; without it the visible page, too, waits for its next activation.
void TFrmVorgaben::InvalidatePages(bool reloadNow)
{
    m_loaded.fill(false);
    for (QWidget *sheet : Sheets)
        sheet->setProperty("Tag", 0);
    if (reloadNow)
        ActivatePage();
}

// Marks the categories page alone, for changes to the functions; the page on which the user is
// working keeps its content.
void TFrmVorgaben::FlagCategoriesForReload()
{
    m_loaded[PgKategorien] = false;
    Sheets[PgKategorien]->setProperty("Tag", 0);
}
