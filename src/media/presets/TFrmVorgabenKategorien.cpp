// The categories page.
#include "EventGuard.h"
#include "TFrmVorgaben.h"

#include "ComboObjectStrings.h"
#include "ExtInputQuery.h"
#include "FormHelpers.h"
#include "FunctionPictograms.h"
#include "ImageButtonKinds.h"
#include "LookupCaches.h"
#include "RecordingsModel.h"
#include "TDMPiktogramme.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMyCheckBox.h"
#include "TMyComboBox.h"
#include "TPersPool.h"
#include "TPicChoiseBox.h"
#include "TSortList.h"
#include "TStwPool.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Qt::UserRole holds the category's address and this role a copy of its Rang. The copy does not
// follow the category by itself, so SortCategoryList refreshes it before it sorts.
constexpr int RankRole = Qt::UserRole + 1;

// Gives nullptr for no item and also for an item without stored data, because an empty variant
// reads as 0. The item does not own the category, so it must not outlive it in the list.
TKategorie *CategoryOfItem(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<TKategorie *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// A list item that sorts by its category's rank.
class CategoryItem : public QListWidgetItem
{
public:
    explicit CategoryItem(const QString &text)
        : QListWidgetItem(text)
    {
        // A category is dropped on another item, which takes it.
        setFlags(flags() | Qt::ItemIsDropEnabled);
    }
    // Compares the copies under RankRole, not the categories' present ranks. An item whose role
    // was not set reads as rank 0 and would sort to the front.
    bool operator<(const QListWidgetItem &other) const override
    {
        return data(RankRole).toInt() < other.data(RankRole).toInt();
    }
};

// The category list takes a drag of any list view, and a drop lands on an
// item, never between two: the target is framed while the drag is over it,
// and the drop is the page's own, so that Qt moves no row.
class CategoryList : public QListWidget
{
public:
    explicit CategoryList(QWidget *parent)
        : QListWidget(parent)
    {
        setDragDropMode(QAbstractItemView::InternalMove);
        setDragDropOverwriteMode(true);
    }
    std::function<void(const QPoint &)> OnDrop;

protected:
    // Looks at the data format alone, the one Qt's item views give their drags. The source widget
    // plays no part here.
    static bool FromAList(const QDropEvent *event)
    {
        return event->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"));
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // The base class goes first and the acceptance comes after it: in InternalMove mode the
        // base does not accept a drag that started in another widget, and the later call overrides
        // that.
        RunGuardedDeferred([&] {
            QListWidget::dragEnterEvent(event);
            if (FromAList(event))
                event->acceptProposedAction();
        });
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // The base call keeps the scrolling and the frame around the target up to date. It may
        // refuse the position, so the event is accepted afterwards.
        RunGuardedDeferred([&] {
            QListWidget::dragMoveEvent(event);
            if (FromAList(event))
                event->accept();
        });
    }
    void dropEvent(QDropEvent *event) override
    {
        RunGuardedDeferred([&] {
            // Accepted without an action: the drag takes no row away afterwards.
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            // The base dropEvent is not called, because it would move the row itself. Its tidying
            // therefore has to happen here: the dragging state is reset, and the repaint removes
            // the frame around the target.
            setState(NoState);
            viewport()->update();
            if (OnDrop)
                OnDrop(event->position().toPoint());
        });
    }
};

// Finds the entry by object address, not by text, so two entries of the same name stay apart. The
// first match wins. When the object is not among the choices, the box is left with nothing chosen
// instead of keeping the former choice.
void Select(TMyComboBox *box, const void *object)
{
    for (int i = 0; i < box->Items().Count(); ++i) {
        if (box->Items().GetObject(i) == object) {
            box->SetItemIndex(i);
            return;
        }
    }
    box->SetItemIndex(-1);
}

// A group or function choice with its new-entry button at the right, as the
// labelled choice fields show it.
QWidget *WithNewButton(QWidget *parent, TMyComboBox *box, TImgSpeedBtn *&button, const QString &name)
{
    // The box moves from its former parent into the holder, so the caller places the returned
    // holder in its grid and not the box. The button goes back through the reference, straight
    // into the caller's array slot.
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    box->setParent(holder);
    // A choice among the groups, nothing to type: a click anywhere on the
    // box opens its list.
    box->SetStyle(csDropDownList);
    button = new TImgSpeedBtn(holder);
    button->setObjectName(name);
    button->setToolTip(QStringLiteral("Neuen Eintrag erzeugen"));
    button->SetDefaultImages(true);
    button->SetEnabledIndex(14);
    button->SetFlat(true);
    button->SetDefaultSize(dsImages18);
    button->setFixedSize(22, 22);
    row->addWidget(box, 1);
    row->addWidget(button);
    return holder;
}

// The cast is unchecked: T has to be the type the box was filled with, such as TLookupInfo for
// ECBKatPersFkt. nullptr means that nothing is chosen or that the chosen entry carries no object,
// and callers have to allow for both.
template<class T> T *Chosen(const TMyComboBox *box)
{
    const int index = box->ItemIndex();
    return index >= 0 ? static_cast<T *>(box->Items().GetObject(index)) : nullptr;
}

// Offers the pictograms by their own numbers, as CBKatPic needs them; the CBPersPic boxes count by
// function position instead. The box gets a pointer to the image list of DMPiktogramme and no
// copy, so that object has to outlive its use here. Without DMPiktogramme the choice is left
// empty.
void FillPictogramNumbers(TPicChoiseBox *box)
{
    ComboObjectStrings items(box->Items());
    items.Clear();
    if (DMPiktogramme) {
        DMPiktogramme->FillNumbers(items);
        box->ImageList = &DMPiktogramme->ILPiktogramme;
        box->PicSystem = PicBase;
    }
}

// An empty icon, when there are no pictograms or none for this number, leaves the row with its
// text alone. The category itself must not be nullptr.
QIcon CategoryIcon(const TKategorie *category)
{
    if (!DMPiktogramme)
        return {};
    const QImage image = DMPiktogramme->Pictogram(category->PicNr);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

// Does nothing while there is no main window, so SetEditMode can call it at any time.
void EnableMainActions(bool enabled)
{
    if (TFrmMenue *menu = FrmMenue())
        menu->EnableActions(enabled);
}

// Builds the page's controls and wires them to the commands. The order matters at the end:
// SetEditMode enables and disables nearly everything made here, so it has to come after the last
// control is created.
void TFrmVorgaben::BuildCategoriesPage()
{
    QWidget *sheet = Sheets[PgKategorien];
    // Kept in a variable of its own type, because LVKategorien is declared as a plain QListWidget,
    // which has no OnDrop.
    auto *list = new CategoryList(sheet);
    LVKategorien = list;
    LVKategorien->setObjectName(QStringLiteral("LVKategorien"));
    LVKategorien->setIconSize(QSize(20, 20));
    LVKategorien->setContextMenuPolicy(Qt::CustomContextMenu);
    LVKategorien->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), sheet);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    BtnKatNeu = button("AcKatNeu", "&Neue Kategorie");
    BtnKatAendern = button("AcKatAendern", "Kategorie &ändern");
    BtnKatLoeschen = button("AcKatLoeschen", "Kategorie &löschen");
    BtnKatLoeschen->setEnabled(false);
    BtnKatNachOben = button("AcKatNachOben", "Nach &oben");
    BtnKatNachUnten = button("AcKatNachUnten", "Nach &unten");
    BtnKatZumAnfang = button("AcKatZumAnfang", "Zum &Anfang");
    BtnKatZumEnde = button("AcKatZumEnde", "Zum &Ende");
    Connect(BtnKatNeu, &QPushButton::clicked, this, [this] { AcKatNeuExecute(); });
    Connect(BtnKatAendern, &QPushButton::clicked, this, [this] { AcKatAendernExecute(); });
    Connect(BtnKatLoeschen, &QPushButton::clicked, this, [this] { AcKatLoeschenExecute(); });
    Connect(BtnKatNachOben, &QPushButton::clicked, this, [this] { MoveCategory(0); });
    Connect(BtnKatNachUnten, &QPushButton::clicked, this, [this] { MoveCategory(1); });
    Connect(BtnKatZumAnfang, &QPushButton::clicked, this, [this] { MoveCategory(2); });
    Connect(BtnKatZumEnde, &QPushButton::clicked, this, [this] { MoveCategory(3); });

    PMKategorien = new QMenu(this);
    PMKategorien->setObjectName(QStringLiteral("PMKategorien"));
    // The menu takes its captions from the buttons, so the two cannot drift apart. Its actions are
    // not disabled along with the buttons, however. That is why the commands test for themselves
    // whether an edit is running or a standard category is shown.
    PMKategorien->addAction(BtnKatNeu->text(), this, Guarded([this] { AcKatNeuExecute(); }));
    PMKategorien->addAction(BtnKatAendern->text(), this, Guarded([this] { AcKatAendernExecute(); }));
    PMKategorien->addAction(BtnKatLoeschen->text(), this, Guarded([this] { AcKatLoeschenExecute(); }));
    PMKategorien->addSeparator();
    MnStwGruppenWie = PMKategorien->addMenu(QStringLiteral("&Stichwort-Gruppen wie ..."));
    MnPersGruppenWie = PMKategorien->addMenu(QStringLiteral("&Personen-Gruppen wie ..."));
    PMKategorien->addSeparator();
    PMKategorien->addAction(BtnKatNachOben->text(), this, Guarded([this] { MoveCategory(0); }));
    PMKategorien->addAction(BtnKatNachUnten->text(), this, Guarded([this] { MoveCategory(1); }));
    PMKategorien->addSeparator();
    PMKategorien->addAction(BtnKatZumAnfang->text(), this, Guarded([this] { MoveCategory(2); }));
    PMKategorien->addAction(BtnKatZumEnde->text(), this, Guarded([this] { MoveCategory(3); }));
    Connect(LVKategorien, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_editing)
            return;
        // The two submenus leave out the category shown and hold addresses of the others, so they
        // are made anew before the menu opens.
        RebuildGroupMenus();
        PMKategorien->popup(LVKategorien->viewport()->mapToGlobal(at));
    });
    // The item is nullptr when the list loses its current row; SelectCategoryItem then empties the
    // fields. Code that blocks the list's signals has to do the work of this handler itself.
    Connect(LVKategorien, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item) { SelectCategoryItem(item); });
    Connect(LVKategorien, &QListWidget::itemDoubleClicked, this, [this] { AcKatAendernExecute(); });
    list->OnDrop = [this](const QPoint &at) { DropCategory(at); };

    PCKategorie = new QTabWidget(sheet);
    PCKategorie->setObjectName(QStringLiteral("PCKategorie"));
    PnKatAllgemein = new QWidget;
    PnKatAllgemein->setObjectName(QStringLiteral("PnKatAllgemein"));
    PnKatGruppen = new QWidget;
    PnKatGruppen->setObjectName(QStringLiteral("PnKatGruppen"));
    PCKategorie->addTab(PnKatAllgemein, QStringLiteral("Allgemeine Infos"));
    PCKategorie->addTab(PnKatGruppen, QStringLiteral("Stichwort- + Personen-Gruppen"));

    auto *general = new QGridLayout(PnKatAllgemein);
    int row = 0;
    // Shares the row counter with the code around it, so the order of the calls is the order on
    // the page. The pictogram row is laid by hand because it needs its own alignment, and it must
    // advance the counter too.
    auto line = [&](const char *caption, QWidget *field, QWidget *extra = nullptr) {
        general->addWidget(new QLabel(QString::fromUtf8(caption), PnKatAllgemein), row, 0);
        general->addWidget(field, row, 1);
        if (extra)
            general->addWidget(extra, row, 2);
        ++row;
    };
    auto edit = [&](const char *name, int length) {
        auto *e = new QLineEdit(PnKatAllgemein);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(length);
        return e;
    };
    auto check = [&](const char *name, const char *caption) {
        auto *c = new TMyCheckBox(QString::fromUtf8(caption), PnKatAllgemein);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    CBKatAktiv = check("CBKatAktiv", "");
    line("Kategorie wird in Auswahl-Listen angeboten:", CBKatAktiv);
    CBKatPic = new TPicChoiseBox(PnKatAllgemein);
    CBKatPic->setObjectName(QStringLiteral("CBKatPic"));
    general->addWidget(new QLabel(QStringLiteral("Piktogramm:"), PnKatAllgemein), row, 0);
    general->addWidget(CBKatPic, row++, 1, Qt::AlignLeft);
    CBKatBasis = new TMyComboBox(PnKatAllgemein);
    CBKatBasis->setObjectName(QStringLiteral("CBKatBasis"));
    CBKatBasis->SetStyle(csDropDownList);
    line("Basiert auf Kategorie:", CBKatBasis);
    // The length limits what can be typed and also what setText shows: a longer text would be cut
    // in the field, and BtnKatOKClick stores what the field holds.
    EdtKatName = edit("EdtKatName", 20);
    line("Langbezeichnung:", EdtKatName);
    EdtKatKurz = edit("EdtKatKurz", 7);
    line("Kurzbez.:", EdtKatKurz);
    EdtKatTitel = edit("EdtKatTitel", 20);
    line("Beschriftung des Titels:", EdtKatTitel);
    EdtKatKlasse = edit("EdtKatKlasse", 20);
    CBKatKlasse = check("CBKatKlasse", "anzeigen");
    line("Beschriftung der Klassifizierung:", EdtKatKlasse, CBKatKlasse);
    EdtKatExtraC = edit("EdtKatExtraC", 20);
    CBKatExtraC = check("CBKatExtraC", "anzeigen");
    line("Beschriftung des Extra-Textes C:", EdtKatExtraC, CBKatExtraC);
    EdtKatExtraD = edit("EdtKatExtraD", 20);
    CBKatExtraD = check("CBKatExtraD", "anzeigen");
    line("Beschriftung des Extra-Textes D:", EdtKatExtraD, CBKatExtraD);
    general->setRowStretch(row, 1);

    auto *groups = new QGridLayout(PnKatGruppen);
    for (int i = 0; i < 4; ++i) {
        auto *box = new TMyComboBox(PnKatGruppen);
        box->setObjectName(QStringLiteral("ECBStwPool%1").arg(i + 1));
        ECBStwPool[size_t(i)] = box;
        // The long caption spans the person rows' caption and group
        // columns, so that the pictogram column still fits the least width.
        groups->addWidget(
            new QLabel(QStringLiteral("Stichworte #%1 aus Stichwort-Gruppe:").arg(i + 1), PnKatGruppen), i, 0,
            1, 2);
        groups->addWidget(WithNewButton(PnKatGruppen, box, BtnStwPoolNeu[size_t(i)],
                              QStringLiteral("BtnStwPoolNeu%1").arg(i + 1)),
            i, 2, 1, 3);
        // Set after WithNewButton, which is what creates the button. The slot is captured by
        // value, because the loop variable is gone when the click comes.
        BtnStwPoolNeu[size_t(i)]->OnClick = [this, i](QObject *) { ECBStwPoolNewItem(i); };
    }
    for (int i = 0; i < 6; ++i) {
        auto *pers = new TMyComboBox(PnKatGruppen);
        pers->setObjectName(QStringLiteral("ECBKatPers%1").arg(i + 1));
        auto *fkt = new TMyComboBox(PnKatGruppen);
        fkt->setObjectName(QStringLiteral("ECBKatPersFkt%1").arg(i + 1));
        auto *pic = new TPicChoiseBox(PnKatGruppen);
        pic->setObjectName(QStringLiteral("CBPersPic%1").arg(i + 1));
        ECBKatPers[size_t(i)] = pers;
        ECBKatPersFkt[size_t(i)] = fkt;
        CBPersPic[size_t(i)] = pic;
        // The four keyword rows take grid rows 0 to 3, so the six person rows lie at 4 to 9 and
        // the stretch goes into row 10. One more keyword slot would move both.
        const int r = 4 + i;
        groups->addWidget(new QLabel(QStringLiteral("Personen #%1:").arg(i + 1), PnKatGruppen), r, 0);
        groups->addWidget(WithNewButton(PnKatGruppen, pers, BtnKatPersNeu[size_t(i)],
                              QStringLiteral("BtnKatPersNeu%1").arg(i + 1)),
            r, 1);
        groups->addWidget(new QLabel(QStringLiteral("als"), PnKatGruppen), r, 2);
        groups->addWidget(WithNewButton(PnKatGruppen, fkt, BtnKatPersFktNeu[size_t(i)],
                              QStringLiteral("BtnKatPersFktNeu%1").arg(i + 1)),
            r, 3);
        BtnKatPersNeu[size_t(i)]->OnClick = [this, i](QObject *) { ECBKatPersNewItem(i); };
        BtnKatPersFktNeu[size_t(i)]->OnClick = [this, i](QObject *) { ECBKatPersFktNewItem(i); };
        groups->addWidget(pic, r, 4);
        fkt->OnChange = [this, i](QObject *) { ShowFunctionPictogram(i); };
        // A pictogram belongs to the function and not to the slot. BtnKatOKClick writes the slots
        // in turn, so they have to agree: with one function in slots 0 and 2, slot 0 changed to 5
        // and slot 2 still at 3, the 5 would be stored first and then overwritten by the 3.
        pic->OnChange = [this, i](QObject *) {
            // Slots with the same function show the same pictogram.
            TLookupInfo *f = Chosen<TLookupInfo>(ECBKatPersFkt[size_t(i)]);
            // Slots without a function share the none entry. Without this test a pictogram picked
            // in one empty slot would spread to the other empty ones.
            if (!f || !PersFktsLookup || f == PersFktsLookup->NoneEntry())
                return;
            for (int other = 0; other < 6; ++other) {
                // A slot that already shows the number is left alone. Should setting the number
                // report a change in turn, the passing on between the slots comes to rest.
                if (other != i && Chosen<TLookupInfo>(ECBKatPersFkt[size_t(other)]) == f
                    && CBPersPic[size_t(other)]->GetPicNr() != CBPersPic[size_t(i)]->GetPicNr())
                    CBPersPic[size_t(other)]->SetPicNr(CBPersPic[size_t(i)]->GetPicNr());
            }
        };
        // Two ways of counting meet here: NewPictogram returns the pictogram's number, while the
        // person boxes and a function's Data use the position that FunctionPositionOf derives from
        // it. Success is judged by the number, where -1 and 0 both mean that no pictogram was
        // made.
        pic->OnNewPic = [this, i](TPicChoiseBox *box, int &picNr, bool &changed) {
            (void)box;
            const int number = DMPiktogramme ? DMPiktogramme->NewPictogram() : -1;
            picNr = FunctionPositionOf(number);
            changed = number > 0;
            if (!changed)
                return;
            TLookupInfo *f = Chosen<TLookupInfo>(ECBKatPersFkt[size_t(i)]);
            // The function gets its new pictogram at once, without waiting for "Übernehmen". The
            // number is not noted in m_drawnPictograms either, so discarding the edit leaves both
            // in place.
            if (f && PersFktsLookup && f != PersFktsLookup->NoneEntry()) {
                f->Data = picNr;
                PersFktsLookup->SetData(f);
            }
            // Every other choice offers the new pictogram too.
            for (TPicChoiseBox *other : CBPersPic) {
                // The box that asked is left out, as it gets the position back through picNr.
                if (other != CBPersPic[size_t(i)])
                    other->Items().AddObject(
                        QString::number(picNr), reinterpret_cast<void *>(intptr_t(picNr)));
            }
            // The category's choice counts by pictogram number, so it gets the number and not the
            // position.
            CBKatPic->Items().AddObject(QString::number(number), reinterpret_cast<void *>(intptr_t(number)));
        };
        pic->OnEditPic = [](TPicChoiseBox *, int &imageIndex, bool &changed) {
            changed = DMPiktogramme && DMPiktogramme->EditPictogram(imageIndex);
        };
    }
    // The reverse of the person boxes' handler: here the number is the result, and the six person
    // boxes get the position made from it. Nothing is stored with the category yet.
    CBKatPic->OnNewPic = [this](TPicChoiseBox *, int &picNr, bool &changed) {
        picNr = DMPiktogramme ? DMPiktogramme->NewPictogram() : -1;
        changed = picNr > 0;
        if (!changed)
            return;
        // The shown category takes it with "Übernehmen", from the choice.
        m_drawnPictograms.append(picNr);
        const int position = FunctionPositionOf(picNr);
        for (TPicChoiseBox *other : CBPersPic)
            other->Items().AddObject(QString::number(position), reinterpret_cast<void *>(intptr_t(position)));
    };
    CBKatPic->OnEditPic = [](TPicChoiseBox *, int &imageIndex, bool &changed) {
        changed = DMPiktogramme && DMPiktogramme->EditPictogram(imageIndex);
    };
    groups->setRowStretch(10, 1);

    BtnKatOK = new TImgButton(bkOK, sheet);
    BtnKatOK->setObjectName(QStringLiteral("BtnKatOK"));
    BtnKatOK->SetCaption(QStringLiteral("&Übernehmen"));
    // The page is no dialog with a result to return; the two buttons just run their click
    // handlers.
    BtnKatOK->SetModalResult(mrNone);
    BtnKatCancel = new TImgButton(bkCancel, sheet);
    BtnKatCancel->setObjectName(QStringLiteral("BtnKatCancel"));
    BtnKatCancel->SetCaption(QStringLiteral("&Verwerfen"));
    BtnKatCancel->SetModalResult(mrNone);
    Connect(BtnKatOK, &QAbstractButton::clicked, this, [this] { BtnKatOKClick(); });
    Connect(BtnKatCancel, &QAbstractButton::clicked, this, [this] { BtnKatCancelClick(); });

    auto *left = new QVBoxLayout;
    left->addWidget(LVKategorien, 1);
    auto *moves = new QGridLayout;
    moves->addWidget(BtnKatNachOben, 0, 0);
    moves->addWidget(BtnKatNachUnten, 0, 1);
    moves->addWidget(BtnKatZumAnfang, 1, 0);
    moves->addWidget(BtnKatZumEnde, 1, 1);
    left->addLayout(moves);
    // The commands run below the list and the sheets together: beside the
    // list they would not fit the window's least width.
    auto *commands = new QHBoxLayout;
    commands->addWidget(BtnKatNeu);
    commands->addWidget(BtnKatAendern);
    commands->addWidget(BtnKatLoeschen);
    commands->addStretch();
    commands->addWidget(BtnKatOK);
    commands->addWidget(BtnKatCancel);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(PCKategorie, 3);
    auto *page = new QVBoxLayout(sheet);
    page->addLayout(top, 1);
    page->addLayout(commands);
    SetEditMode(false);
}

// Renews the choices that depend on the base categories and the pictograms. Emptying a list can
// lose what was chosen in it, so a category has to be shown afterwards, as BtnKatCancelClick does.
void TFrmVorgaben::FillCategoryChoices()
{
    ComboObjectStrings base(CBKatBasis->Items());
    FillBaseCategoryStrings(base);
    FillPictogramNumbers(CBKatPic);
    for (TPicChoiseBox *box : CBPersPic)
        FillFunctionPictograms(box);
}

// The group and function choices are filled before the list. Choosing the first row runs
// SelectCategoryItem and ShowCategory, and these look the category's groups up in the boxes; with
// empty boxes each lookup would end with nothing chosen.
void TFrmVorgaben::LoadCategories()
{
    for (TMyComboBox *box : ECBStwPool) {
        ComboObjectStrings items(box->Items());
        FillStwCategoryStrings(items, nullptr);
    }
    for (TMyComboBox *box : ECBKatPers) {
        ComboObjectStrings items(box->Items());
        FillPersCategoryStrings(items, nullptr);
    }
    for (TMyComboBox *box : ECBKatPersFkt) {
        ComboObjectStrings items(box->Items());
        items.Clear();
        if (PersFktsLookup) {
            // The none entry comes first under an empty text, so that the user can clear a slot
            // again.
            items.AddObject(QString(), PersFktsLookup->NoneEntry());
            PersFktsLookup->FillStrings(items, false, false);
        }
    }
    // While the rows are replaced, the list must not report a change of the current row, or the
    // fields would be refilled from a half-built list.
    LVKategorien->blockSignals(true);
    LVKategorien->clear();
    const TSortList &byRank = CategoriesByRank();
    for (int i = 0; i < byRank.Count(); ++i) {
        auto *category = byRank.Item<TKategorie>(i);
        // The list leaves out categories whose number is not positive and those not marked Normal.
        // They still have ranks, so the ranks of neighbouring rows can have gaps.
        if (category->LfdNr <= 0 || !category->Normal)
            continue;
        auto *item = new CategoryItem(category->Name);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(category)));
        item->setData(RankRole, category->Rang);
        item->setIcon(CategoryIcon(category));
        QFont font = item->font();
        font.setBold(category->Aktiv);
        item->setFont(font);
        LVKategorien->addItem(item);
    }
    LVKategorien->blockSignals(false);
    // Choosing the row shows its category through the list's signal. An empty list sends none, so
    // the fields have to be emptied directly.
    if (LVKategorien->count() > 0)
        LVKategorien->setCurrentRow(0);
    else
        ShowCategory(nullptr);
}

// Gives nullptr for a category without a row. BtnKatOKClick relies on this to recognise that a
// newly saved category still needs one.
QListWidgetItem *TFrmVorgaben::ItemOf(const TKategorie *category) const
{
    for (int row = 0; row < LVKategorien->count(); ++row) {
        if (CategoryOfItem(LVKategorien->item(row)) == category)
            return LVKategorien->item(row);
    }
    return nullptr;
}

// Ranks change in the categories, so they are first copied into the items and the sort follows;
// sorting alone would use the old order. The signals are blocked, and callers that need a certain
// current row set it themselves.
void TFrmVorgaben::SortCategoryList()
{
    for (int row = 0; row < LVKategorien->count(); ++row) {
        QListWidgetItem *item = LVKategorien->item(row);
        if (TKategorie *category = CategoryOfItem(item))
            item->setData(RankRole, category->Rang);
    }
    LVKategorien->blockSignals(true);
    LVKategorien->sortItems();
    LVKategorien->blockSignals(false);
}

// Copies the category into the fields and makes it the one the commands work on. It writes nothing
// to the record, so an edit lives in the controls until BtnKatOKClick. For nullptr a default
// record takes its place, and the same lines then clear the fields.
void TFrmVorgaben::ShowCategory(TKategorie *category)
{
    m_shown = category;
    TKategorie empty;
    const TKategorie &c = category ? *category : empty;
    Select(CBKatBasis, c.Basis);
    CBKatAktiv->SetChecked(c.Aktiv);
    CBKatKlasse->SetChecked(c.ZeigeKlasse);
    CBKatExtraC->SetChecked(c.ZeigeExtraC);
    CBKatExtraD->SetChecked(c.ZeigeExtraD);
    EdtKatName->setText(c.Name);
    EdtKatKurz->setText(c.Kurz);
    EdtKatTitel->setText(c.LbTitel);
    EdtKatKlasse->setText(c.LbKlasse);
    EdtKatExtraC->setText(c.LbExtraC);
    EdtKatExtraD->setText(c.LbExtraD);
    for (int i = 0; i < 4; ++i)
        Select(ECBStwPool[size_t(i)], c.StwGrp(i));
    for (int i = 0; i < 6; ++i) {
        Select(ECBKatPers[size_t(i)], c.PersGrp(i));
        // The function has to be chosen before its pictogram is shown, because
        // ShowFunctionPictogram reads it from the box.
        Select(ECBKatPersFkt[size_t(i)], c.PersFkt(i));
        ShowFunctionPictogram(i);
    }
    CBKatPic->SetPicNr(c.PicNr);
}

// Without a function the slot shows pictogram 0. The number is read back from the box, and a
// negative one, such as -1, is also replaced by 0.
void TFrmVorgaben::ShowFunctionPictogram(int slot)
{
    TLookupInfo *f = Chosen<TLookupInfo>(ECBKatPersFkt[size_t(slot)]);
    TPicChoiseBox *box = CBPersPic[size_t(slot)];
    box->SetPicNr(f ? f->Data : 0);
    if (box->GetPicNr() < 0)
        box->SetPicNr(0);
}

// Locks the list, the main actions and the other commands during an edit, so that the record shown
// cannot change underneath it. The whole panels are switched here, so exceptions such as
// CBKatBasis or a standard category's names have to be set after this call.
void TFrmVorgaben::SetEditMode(bool on)
{
    // Has to be set before UpdateMoveButtons runs below, which keeps the buttons off while this
    // flag is on.
    m_editing = on;
    BtnKatNeu->setEnabled(!on);
    BtnKatAendern->setEnabled(!on);
    // Reads m_shown, so after a change of category ShowCategory has to come before SetEditMode.
    BtnKatLoeschen->setEnabled(!on && m_shown && !m_shown->Standard);
    LVKategorien->setEnabled(!on);
    EnableControls(PnKatAllgemein, on);
    EnableControls(PnKatGruppen, on);
    CBKatPic->SetEnabled(on);
    for (TPicChoiseBox *box : CBPersPic)
        box->SetEnabled(on);
    BtnKatOK->setEnabled(on);
    BtnKatCancel->setEnabled(on);
    EnableMainActions(!on);
    if (on) {
        for (QPushButton *b : { BtnKatNachOben, BtnKatNachUnten, BtnKatZumAnfang, BtnKatZumEnde })
            b->setEnabled(false);
    } else {
        UpdateMoveButtons();
    }
}

// With five rows, row 0 can go down or to the end, row 4 up or to the start, and row 2 either way.
// A single row or no selection turns the four buttons off.
void TFrmVorgaben::UpdateMoveButtons()
{
    const int row = LVKategorien->currentRow();
    const bool selected = row >= 0 && !m_editing;
    const bool notFirst = selected && row > 0;
    const bool notLast = selected && row < LVKategorien->count() - 1;
    BtnKatNachOben->setEnabled(notFirst);
    BtnKatZumAnfang->setEnabled(notFirst);
    BtnKatNachUnten->setEnabled(notLast);
    BtnKatZumEnde->setEnabled(notLast);
}

// Ignored during an edit, because ShowCategory would replace m_shown and overwrite what the user
// has typed. The delete button is set last, since it depends on the m_shown just chosen.
void TFrmVorgaben::SelectCategoryItem(QListWidgetItem *item)
{
    if (m_editing)
        return;
    UpdateMoveButtons();
    ShowCategory(CategoryOfItem(item));
    BtnKatLoeschen->setEnabled(m_shown && !m_shown->Standard);
}

// Moves set m_orderChanged, and this method stores their outcome in one go, however many there
// were. An error is passed on after the list has been put in order.
void TFrmVorgaben::SaveCategoryRanksIfChanged()
{
    if (!m_orderChanged)
        return;
    // Refused or not, the order is offered for saving once: a refusal puts
    // the stored ranks back, and the list shows them.
    m_orderChanged = false;
    try {
        SaveCategoryRanks();
    } catch (...) {
        SortCategoryList();
        UpdateMoveButtons();
        throw;
    }
}

// Asks whether to start from the category shown: mrYes copies it, mrCancel stops, any other answer
// starts with defaults. The record has no row yet and belongs to m_newCategory until BtnKatOKClick
// saves it or BtnKatCancelClick deletes it.
void TFrmVorgaben::AcKatNeuExecute()
{
    if (m_editing)
        return;
    const int answer = DlgNeueKategorie->ExecuteFmt({ m_shown ? m_shown->Name : QString() });
    if (answer == mrCancel)
        return;
    delete m_newCategory;
    m_newCategory = NewCategory(QString());
    TKategorie *record = m_newCategory;
    // The new category goes to the end. The search covers the catalogue and not just the listed
    // rows: with a highest rank of 7 it gets 8, and with no rank above 0 it gets 1.
    int highest = 0;
    const TSortList &all = CategoriesByNumber();
    for (int i = 0; i < all.Count(); ++i)
        highest = std::max(highest, all.Item<TKategorie>(i)->Rang);
    record->Rang = highest + 1;
    if (answer == mrYes && m_shown) {
        // The long and short names are not copied; BtnKatOKClick insists on both, so the user has
        // to give them.
        const TKategorie &from = *m_shown;
        record->Basis = from.Basis;
        record->LbTitel = from.LbTitel;
        record->LbKlasse = from.LbKlasse;
        record->LbExtraC = from.LbExtraC;
        record->LbExtraD = from.LbExtraD;
        record->PicNr = from.PicNr;
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
            record->StwGrp(i) = from.StwGrp(i);
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            record->PersGrp(i) = from.PersGrp(i);
            record->PersFkt(i) = from.PersFkt(i);
        }
        record->StwGrpCount = from.StwGrpCount;
        record->PersGrpCount = from.PersGrpCount;
        record->ZeigeKlasse = from.ZeigeKlasse;
        record->ZeigeExtraC = from.ZeigeExtraC;
        record->ZeigeExtraD = from.ZeigeExtraD;
    } else {
        record->LbTitel = QStringLiteral("Titel");
        record->LbKlasse = QStringLiteral("Klassifizierung");
        record->PicNr = 1;
        record->Basis = nullptr;
        record->ZeigeKlasse = record->ZeigeExtraC = record->ZeigeExtraD = false;
    }
    // These three hold for a copy too. A copy of a standard category is not standard, so it can be
    // renamed and deleted, and LoadCategories lists only Normal ones.
    record->Standard = false;
    record->Aktiv = true;
    record->Normal = true;
    SetEditMode(true);
    // The base can be chosen for a new category alone. It has to be enabled after SetEditMode and
    // is locked again in AcKatAendernExecute.
    CBKatBasis->setEnabled(true);
    PCKategorie->setCurrentWidget(PnKatAllgemein);
    ShowCategory(record);
    EdtKatName->setFocus();
}

void TFrmVorgaben::AcKatAendernExecute()
{
    if (m_editing)
        return;
    // With no current row, the category is found again by the name still in the field. Setting the
    // row shows the category and so also sets m_shown, which the next test needs.
    if (!LVKategorien->currentItem()) {
        for (int row = 0; row < LVKategorien->count(); ++row) {
            if (LVKategorien->item(row)->text() == EdtKatName->text())
                LVKategorien->setCurrentRow(row);
        }
    }
    if (!m_shown)
        return;
    SetEditMode(true);
    CBKatBasis->setEnabled(false);
    // A standard category keeps its long name, short name and title. The focus therefore goes to
    // the classification field, as a disabled field cannot take it.
    if (m_shown->Standard) {
        EdtKatName->setEnabled(false);
        EdtKatKurz->setEnabled(false);
        EdtKatTitel->setEnabled(false);
    }
    if (PCKategorie->currentWidget() == PnKatAllgemein)
        (m_shown->Standard ? EdtKatKlasse : EdtKatName)->setFocus();
}

// Checks the fields, writes them into the record, saves it and brings the list up to date. Each
// early return leaves the edit open with the input intact.
void TFrmVorgaben::BtnKatOKClick()
{
    TKategorie *record = m_shown;
    if (!m_editing || !record)
        return;
    if (EdtKatName->text().trimmed().isEmpty()) {
        MsgKatBezLeer->ExecuteFmt({ QStringLiteral("Langbezeichnung") });
        PCKategorie->setCurrentWidget(PnKatAllgemein);
        EdtKatName->setFocus();
        return;
    }
    if (EdtKatKurz->text().trimmed().isEmpty()) {
        MsgKatBezLeer->ExecuteFmt({ QStringLiteral("Kurzbezeichnung") });
        PCKategorie->setCurrentWidget(PnKatAllgemein);
        EdtKatKurz->setFocus();
        return;
    }
    for (int row = 0; row < LVKategorien->count(); ++row) {
        QListWidgetItem *item = LVKategorien->item(row);
        // The record's own row is skipped, so an unchanged name does not clash with itself. Case
        // does not count: "Film" meets "FILM". A double name is a question and not a refusal:
        // answer 1 goes back to the name field, any other saves, and the question comes once
        // however many rows match.
        if (CategoryOfItem(item) != record
            && item->text().compare(EdtKatName->text(), Qt::CaseInsensitive) == 0) {
            if (DlgKatExists->ExecuteFmt({ EdtKatName->text() }) == 1) {
                PCKategorie->setCurrentWidget(PnKatAllgemein);
                EdtKatName->setFocus();
                return;
            }
            break;
        }
    }
    const bool isNew = record == m_newCategory;
    // What a failed save must put back.
    const TKategorie before = *record;
    // An existing category keeps its base. A new one without a choice gets the default base
    // category.
    if (isNew) {
        TKategorie *base = Chosen<TKategorie>(CBKatBasis);
        record->Basis = base ? base : DefaultBaseCategory();
    }
    record->Aktiv = CBKatAktiv->Checked();
    record->ZeigeKlasse = CBKatKlasse->Checked();
    record->ZeigeExtraC = CBKatExtraC->Checked();
    record->ZeigeExtraD = CBKatExtraD->Checked();
    record->Name = EdtKatName->text();
    record->Kurz = EdtKatKurz->text();
    record->LbTitel = EdtKatTitel->text();
    record->LbKlasse = EdtKatKlasse->text();
    record->LbExtraC = EdtKatExtraC->text();
    record->LbExtraD = EdtKatExtraD->text();
    // An empty choice is stored as the none group and not as nullptr.
    for (int i = 0; i < 4; ++i) {
        TStwInfo *group = Chosen<TStwInfo>(ECBStwPool[size_t(i)]);
        record->StwGrp(i) = group ? group : StwNoneCategory();
    }
    for (int i = 0; i < 6; ++i) {
        TPersInfo *group = Chosen<TPersInfo>(ECBKatPers[size_t(i)]);
        record->PersGrp(i) = group ? group : PersNoneCategory();
        TLookupInfo *f = Chosen<TLookupInfo>(ECBKatPersFkt[size_t(i)]);
        record->PersFkt(i) = f ? f : (PersFktsLookup ? PersFktsLookup->NoneEntry() : nullptr);
    }
    // A negative number means that no pictogram is chosen, and the record keeps the one it had.
    if (CBKatPic->GetPicNr() >= 0)
        record->PicNr = CBKatPic->GetPicNr();
    // The pictogram is stored with the function, so it changes for other categories that use this
    // function as well. The loop reads the functions just written to the record and has to follow
    // that step.
    for (int i = 0; i < 6; ++i) {
        TLookupInfo *f = record->PersFkt(i);
        const int pic = CBPersPic[size_t(i)]->GetPicNr();
        if (f && PersFktsLookup && f != PersFktsLookup->NoneEntry() && pic >= 0 && pic != f->Data) {
            f->Data = pic;
            PersFktsLookup->SetData(f);
        }
    }
    // For an existing category the record is the very object the list points to, so a failed save
    // must not leave the new values in it. The exception also skips the lines below: the edit
    // stays open for another try, and a new record still belongs to m_newCategory.
    try {
        SaveCategory(record);
    } catch (...) {
        *record = before;
        throw;
    }
    if (isNew)
        m_newCategory = nullptr; // the lists own it now
    // The saved edit keeps its pictograms; a later "Verwerfen" must not drop them.
    m_drawnPictograms.clear();
    QListWidgetItem *item = ItemOf(record);
    // A new category gets its row here. The row has no rank yet; SortCategoryList below supplies
    // it before sorting.
    if (!item) {
        item = new CategoryItem(record->Name);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
        LVKategorien->addItem(item);
    }
    item->setText(record->Name);
    item->setIcon(CategoryIcon(record));
    QFont font = item->font();
    font.setBold(record->Aktiv);
    item->setFont(font);
    SortCategoryList();
    SetEditMode(false);
    // The row is set silently, and ShowCategory is called directly afterwards.
    LVKategorien->blockSignals(true);
    LVKategorien->setCurrentItem(item);
    LVKategorien->blockSignals(false);
    // Shown as stored: a new category's base was chosen only now.
    ShowCategory(record);
    // The delete and move buttons depend on m_shown and the current row. Both are final only now,
    // so the mode is set once more.
    SetEditMode(false);
    LVKategorien->setFocus();
}

// Takes the list over and empties it first, so the same numbers are not tried again. A category
// refers to a pictogram by number and a function by position, hence the two comparisons. A
// pictogram that a function has taken meanwhile is kept.
void TFrmVorgaben::DropUnusedDrawnPictograms()
{
    const QList<int> drawn = std::exchange(m_drawnPictograms, {});
    if (!DMPiktogramme)
        return;
    const TSortList &categories = CategoriesByRank();
    const auto used = [&categories](int number) {
        for (int i = 0; i < categories.Count(); ++i) {
            if (categories.Item<TKategorie>(i)->PicNr == number)
                return true;
        }
        if (PersFktsLookup) {
            const TSortList &functions = PersFktsLookup->NumberList();
            for (int i = 0; i < functions.Count(); ++i) {
                if (functions.Item<TLookupInfo>(i)->Data == FunctionPositionOf(number))
                    return true;
            }
        }
        return false;
    };
    bool dropped = false;
    // The last first, so that each goes from the end of the image list.
    for (auto it = drawn.crbegin(); it != drawn.crend(); ++it) {
        if (!used(*it)) {
            DMPiktogramme->DropPictogram(*it);
            dropped = true;
        }
    }
    // The choices would otherwise go on offering the numbers just dropped.
    if (dropped)
        FillCategoryChoices();
}

// The category needs no restoring, as the fields were not yet written to it. The order counts: the
// new record goes first, so that it does not count as using a pictogram. From then until
// ShowCategory sets m_shown anew, m_shown may point to the deleted record, so nothing in between
// may read it, and SetEditMode has to come last.
void TFrmVorgaben::BtnKatCancelClick()
{
    if (!m_editing)
        return;
    delete m_newCategory;
    m_newCategory = nullptr;
    m_editing = false;
    DropUnusedDrawnPictograms();
    ShowCategory(CategoryOfItem(LVKategorien->currentItem()));
    SetEditMode(false);
    LVKategorien->setFocus();
}

void TFrmVorgaben::AcKatLoeschenExecute()
{
    TKategorie *category = m_shown;
    if (m_editing || !category || category->Standard)
        return;
    // A category that recordings still use is not deleted; the message names how many there are.
    int count = 0;
    const TSortList &all = RecordingsByLfdNr();
    for (int i = 0; i < all.Count(); ++i) {
        if (all.Item<TAufnInfo>(i)->Kategorie == category)
            ++count;
    }
    if (count > 0) {
        MsgKatLoeschen->ExecuteFmt({ category->Name, count });
        return;
    }
    if (DlgKatLoeschen->ExecuteFmt({ category->Name }) != mrYes)
        return;
    // The button is disabled once the category chosen next shows; the focus
    // it holds would go on along the Tab chain, out of the page and into
    // the main window's toolbar. It goes to the list, which shows that
    // category.
    if (focusWidget() == BtnKatLoeschen)
        LVKategorien->setFocus(Qt::OtherFocusReason);
    // The row first: a refused delete leaves the list as the table holds it.
    QListWidgetItem *item = ItemOf(category);
    // If this fails, the exception leaves before the row is deleted.
    DeleteCategory(category);
    // Deleting the item also takes it out of the list widget, which may move the current row and
    // run SelectCategoryItem.
    delete item;
    m_shown = nullptr;
    if (LVKategorien->count() > 0) {
        LVKategorien->setCurrentRow(0);
        // Called directly because setCurrentRow reports nothing when row 0 is already current.
        // That happens when the first row was deleted and the next one moved up into its place.
        ShowCategory(CategoryOfItem(LVKategorien->item(0)));
    } else {
        ShowCategory(nullptr);
    }
    SetEditMode(false);
}

// Works out the rank to aim for and leaves the shifting to MoveCategoryRank. From rank 4, up asks
// for 3 and down for 5. The start asks for 0, below the lowest rank AcKatNeuExecute gives out, and
// the end for the highest rank in the catalogue, unlisted categories included.
void TFrmVorgaben::MoveCategory(int how)
{
    TKategorie *category = CategoryOfItem(LVKategorien->currentItem());
    if (m_editing || !category)
        return;
    int rank = category->Rang;
    switch (how) {
    case 0:
        rank -= 1;
        break;
    case 1:
        rank += 1;
        break;
    case 2:
        rank = 0;
        break;
    default: {
        const TSortList &all = CategoriesByNumber();
        for (int i = 0; i < all.Count(); ++i)
            rank = std::max(rank, all.Item<TKategorie>(i)->Rang);
        break;
    }
    }
    MoveCategoryRank(category, rank);
    SortCategoryList();
    // The same category stays current, so its fields need no refill and the signal is blocked. The
    // row number has changed, though, so the move buttons have to be updated by hand.
    LVKategorien->blockSignals(true);
    LVKategorien->setCurrentItem(ItemOf(category));
    LVKategorien->blockSignals(false);
    UpdateMoveButtons();
    m_orderChanged = true;
}

// Moves the current category, not something read from the drag's data. It asks for the rank of the
// item it lands on: dropped from rank 5 onto rank 2, it asks for 2. A drop on itself returns early
// and leaves m_orderChanged as it was.
void TFrmVorgaben::DropCategory(const QPoint &at)
{
    TKategorie *category = CategoryOfItem(LVKategorien->currentItem());
    if (m_editing || !category || LVKategorien->count() == 0)
        return;
    // Below the last item the last one's rank.
    QListWidgetItem *onto = LVKategorien->itemAt(at);
    if (!onto)
        onto = LVKategorien->item(LVKategorien->count() - 1);
    TKategorie *target = CategoryOfItem(onto);
    if (!target || target == category)
        return;
    MoveCategoryRank(category, target->Rang);
    m_orderChanged = true;
    SortCategoryList();
    LVKategorien->blockSignals(true);
    LVKategorien->setCurrentItem(ItemOf(category));
    LVKategorien->blockSignals(false);
    UpdateMoveButtons();
}

// Both menus offer the same active categories, apart from the one shown. The actions hold the
// categories' addresses, so the menus are good only as long as those categories exist and have to
// be rebuilt before use.
void TFrmVorgaben::RebuildGroupMenus()
{
    MnStwGruppenWie->clear();
    MnPersGruppenWie->clear();
    const TSortList &byRank = CategoriesByRank();
    for (int i = 0; i < byRank.Count(); ++i) {
        auto *category = byRank.Item<TKategorie>(i);
        if (category == m_shown || category->LfdNr <= 0 || !category->Aktiv)
            continue;
        MnStwGruppenWie->addAction(
            category->Name, this, Guarded([this, category] { CopyGroupsFrom(category, false); }));
        MnPersGruppenWie->addAction(
            category->Name, this, Guarded([this, category] { CopyGroupsFrom(category, true); }));
    }
}

// Works outside the edit mode and saves at once, without "Übernehmen". An unsaved new category is
// refused, since SaveCategory would store it before its names are given.
void TFrmVorgaben::CopyGroupsFrom(TKategorie *source, bool persons)
{
    if (!m_shown || !source || m_shown == m_newCategory)
        return;
    // The slots are overwritten in the live record, so a failed save has to restore it as a whole.
    // The group count is copied with the slots to keep the two matching.
    const TKategorie before = *m_shown;
    if (persons) {
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            m_shown->PersGrp(i) = source->PersGrp(i);
            m_shown->PersFkt(i) = source->PersFkt(i);
        }
        m_shown->PersGrpCount = source->PersGrpCount;
    } else {
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
            m_shown->StwGrp(i) = source->StwGrp(i);
        m_shown->StwGrpCount = source->StwGrpCount;
    }
    try {
        SaveCategory(m_shown);
    } catch (...) {
        *m_shown = before;
        throw;
    }
    ShowCategory(m_shown);
}

// New groups and functions from the group sheet --------------------------

namespace {

// Refills the choices from `fill`, each keeping what it had chosen, and
// chooses `chosen` in the slot that asked.
template<size_t N>
void Refill(const std::array<TMyComboBox *, N> &boxes, int slot, void *chosen,
    const std::function<void(ComboObjectStrings &)> &fill)
{
    for (size_t i = 0; i < N; ++i) {
        TMyComboBox *box = boxes[i];
        // The choice is remembered as an object, because its index can shift: if the new entry
        // sorts in at 1, an object chosen at 2 moves to 3 and is still found. It has to be read
        // before the list is refilled.
        void *kept = box->ItemIndex() >= 0 ? box->Items().GetObject(box->ItemIndex()) : nullptr;
        {
            ComboObjectStrings items(box->Items());
            fill(items);
        }
        Select(box, int(i) == slot ? chosen : kept);
    }
}

// The input box of a new keyword or person group; a name in use is refused
// with the list's message.
template<class Info, size_t N>
void NewPoolGroup(const QString &title, const QString &prompt, Info *(*addIfNew)(const QString &),
    TExtDialog *exists, const std::array<TMyComboBox *, N> &boxes, int slot,
    void (*fill)(ObjectStrings &, const Info *))
{
    // Shared by keyword and person groups, which differ in the functions passed in. The name is
    // limited to 20 characters and trimmed before it is compared and stored. Cancelling or a name
    // in use leaves the boxes as they were.
    QString name;
    if (!ExtInputQuery(title, prompt, name, 0, 20))
        return;
    name = name.trimmed();
    // The group is stored here already, so it remains when the category edit is discarded. nullptr
    // tells that the name is taken.
    Info *group = addIfNew(name);
    if (!group) {
        exists->ExecuteFmt({ name });
        return;
    }
    Refill(boxes, slot, group, [fill](ComboObjectStrings &items) { fill(items, nullptr); });
}

} // namespace

// The slot counts from 0: the button named BtnStwPoolNeu1 passes 0. The four boxes get the new
// group, but only the one at this slot has it chosen.
void TFrmVorgaben::ECBStwPoolNewItem(int slot)
{
    NewPoolGroup<TStwInfo>(QStringLiteral("Neue Stichwort-Sammlung"),
        QStringLiteral("Bitte geben Sie einen neuen Namen ein:"), AddStwCategoryIfNew, MsgStwPoolExists,
        ECBStwPool, slot, FillStwCategoryStrings);
    FlagCategoriesForReload();
}

void TFrmVorgaben::ECBKatPersNewItem(int slot)
{
    NewPoolGroup<TPersInfo>(QStringLiteral("Neue Personen-Gruppe"),
        QStringLiteral("Bitte geben Sie einen neuen Gruppen-Namen ein:"), AddPersCategoryIfNew,
        MsgPersPoolExists, ECBKatPers, slot, FillPersCategoryStrings);
    FlagCategoriesForReload();
}

void TFrmVorgaben::ECBKatPersFktNewItem(int slot)
{
    if (!PersFktsLookup)
        return;
    QString name;
    // The length limit comes from the lookup list itself, so the input box does not take a name
    // longer than the list allows.
    if (!ExtInputQuery(QStringLiteral("Neue Funktion"),
            QStringLiteral("Bitte geben Sie einen neue Funktion ein:"), name, 0, PersFktsLookup->NameSize()))
        return;
    name = name.trimmed();
    const TLookupInfo *found = PersFktsLookup->ByName(name);
    // The none entry does not count as a function in use.
    if (found && found != PersFktsLookup->NoneEntry()) {
        DlgPersFktsExists->ExecuteFmt({ name });
        return;
    }
    // Stored at once like a new group, independent of how the category edit ends.
    TLookupInfo *entry = PersFktsLookup->Add(name, -1);
    // Now in name order.
    Refill(ECBKatPersFkt, slot, entry, [](ComboObjectStrings &items) {
        items.Clear();
        items.AddObject(QString(), PersFktsLookup->NoneEntry());
        PersFktsLookup->FillStrings(items, true, false);
    });
    // The slot now has another function and its pictogram has to follow. The other slots kept
    // their functions, so theirs still fit.
    ShowFunctionPictogram(slot);
    FlagCategoriesForReload();
}
