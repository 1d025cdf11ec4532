// The pages of user infos, persons and keywords, and picture and sound infos.
#include "EventGuard.h"
#include "TFrmVorgaben.h"

#include "CatalogueSchema.h"
#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "ExtInputQuery.h"
#include "FunctionPictograms.h"
#include "LookupCaches.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"
#include "TDlgPicEditor.h"
#include "TExtDialog.h"
#include "TExtListView.h"
#include "TFrmMenue.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMyCheckBox.h"
#include "TMyComboBox.h"
#include "TPersPool.h"
#include "TPicChoiseBox.h"
#include "TStwPool.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A list of pool categories for the group lists.
template<class Info> void FillGroups(TExtListView *view, int count, Info *(*at)(int), const Info *none)
{
    // Clearing first lets a page be loaded again without doubling its rows. Null entries, the
    // pool's none category and categories numbered 0 or below get no row. Each row carries the
    // category's own pointer, which the edit and delete handlers of BindGroupList cast back to
    // Info.
    view->GetItems()->clear();
    for (int i = 0; i < count; ++i) {
        Info *category = at(i);
        if (category && category != none && category->number > 0)
            view->AddItem(category->name, category);
    }
}

// Turns an index from 0 to 5 into the letter that ends the control names, so index 2 gives
// "CBMedAnwInfosC".
const QString LetterNames = QStringLiteral("ABCDEF");

} // namespace

// ---- "Anwender-Infos" ------------------------------------------------------

void TFrmVorgaben::BuildAnwInfosPage()
{
    // Builds six like blocks, three to a row: letter 4 lands in row 4 / 3 = 1, column 4 % 3 = 1.
    // Only the controls are made here; LoadAnwInfos puts the values in.
    QWidget *sheet = Sheets[PgAnwInfos];
    auto *grid = new QGridLayout(sheet);
    for (int letter = 0; letter < 6; ++letter) {
        const QChar l = LetterNames.at(letter);
        auto *block = new QWidget(sheet);
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        auto *box = new TMyCheckBox(QStringLiteral("verwenden:"), block);
        box->setObjectName(QStringLiteral("CBMedAnwInfos") + l);
        auto *edit = new QLineEdit(block);
        edit->setObjectName(QStringLiteral("EdtMedAnwInfos") + l);
        edit->setMaxLength(20);
        // The preset list belonging to this letter is searched by its letter field, the last match
        // winning. The result is dereferenced without a test, so PresetLists() must hold an entry
        // for each letter from 0 to 5.
        const TPresetList *def = nullptr;
        for (const TPresetList &d : PresetLists()) {
            if (d.letter == letter)
                def = &d;
        }
        TExtListView *view = MakeList(*def, block);
        // The label edit takes the place of the caption, centred in the
        // list's 30-pixel caption bar (4 pixels in) and up to its buttons
        // (the new button stands 90 pixels from the right edge).
        view->SetCaption(QString());
        // The list and the layout holding the edit share cell 0,0, which is what puts the edit on
        // top of the list's caption bar.
        auto *bar = new QGridLayout;
        bar->addWidget(view, 0, 0);
        auto *over = new QHBoxLayout;
        // The top margin centres the edit: with a height of 22 it is 4 + (30 - 22) / 2 = 8. An
        // edit taller than 30 stays at 4, as max() stops the offset from going negative. On the
        // right, 96 leaves 6 pixels of gap before the new button.
        over->setContentsMargins(4, 4 + std::max(0, (30 - edit->sizeHint().height()) / 2), 96, 0);
        over->addWidget(edit);
        bar->addLayout(over, 0, 0, Qt::AlignTop);
        edit->setMinimumWidth(100);
        // The list, made after the edit, would lie on top of it and take
        // its clicks.
        edit->raise();
        column->addWidget(box);
        column->addLayout(bar, 1);
        grid->addWidget(block, letter / 3, letter % 3);
        CBMedAnwInfos[size_t(letter)] = box;
        EdtMedAnwInfos[size_t(letter)] = edit;
        // A click goes straight into DatabaseSettings, and list and edit follow the box. The
        // letter is captured by value because the loop variable is gone when the click comes.
        Connect(box, &QCheckBox::clicked, this, [this, letter, view](bool on) {
            DatabaseSettings.MediumInfoInUse[size_t(letter)] = on;
            view->SetEnabled(on);
            EdtMedAnwInfos[size_t(letter)]->setEnabled(on);
        });
        // Lets the form see the edit's events before the edit does; LabelEditEvent picks the focus
        // changes out of them.
        edit->installEventFilter(this);
    }
}

// Fills this page's preset lists, then brings box, label edit and list of each letter in line with
// DatabaseSettings. m_labelBefore gets the same name, and LeaveAnwInfo keeps the two equal when it
// takes a new label.
void TFrmVorgaben::LoadAnwInfos()
{
    for (const ListBinding &binding : m_lists) {
        if (binding.def->page == PgAnwInfos)
            FillList(binding);
    }
    for (int letter = 0; letter < 6; ++letter) {
        const bool on = DatabaseSettings.MediumInfoInUse[size_t(letter)];
        CBMedAnwInfos[size_t(letter)]->SetChecked(on);
        EdtMedAnwInfos[size_t(letter)]->setText(DatabaseSettings.MediumInfoName[size_t(letter)]);
        m_labelBefore[size_t(letter)] = DatabaseSettings.MediumInfoName[size_t(letter)];
        EdtMedAnwInfos[size_t(letter)]->setEnabled(on);
        // The list is looked up by control name, so the names in PresetLists() must keep the form
        // "ELVMedAnwInfos" plus letter.
        List(QLatin1String("ELVMedAnwInfos") + LetterNames.at(letter))->SetEnabled(on);
    }
}

// Leaving a label edit: a text of more than blanks becomes the label.
void TFrmVorgaben::LeaveAnwInfo(int letter)
{
    // The label is stored without its outer blanks and the trimmed text is written back, so edit
    // and setting show the same. For an empty text the user decides: cancel brings the stored
    // label back, any other answer returns the focus to the edit for another try.
    QLineEdit *edit = EdtMedAnwInfos[size_t(letter)];
    const QString text = edit->text().trimmed();
    if (!text.isEmpty()) {
        DatabaseSettings.MediumInfoName[size_t(letter)] = text;
        m_labelBefore[size_t(letter)] = text;
        edit->setText(text);
        return;
    }
    if (DlgLeereEingabe->Execute() == mrCancel) {
        edit->setText(DatabaseSettings.MediumInfoName[size_t(letter)]);
        return;
    }
    edit->setFocus();
}

// Returns false for every event, so the edit still does its own focus handling. Other watched
// objects fall through the loop untouched.
bool TFrmVorgaben::LabelEditEvent(QObject *watched, QEvent *event)
{
    for (int letter = 0; letter < 6; ++letter) {
        if (watched != EdtMedAnwInfos[size_t(letter)])
            continue;
        if (event->type() == QEvent::FocusIn)
            EnableMainActions(false);
        else if (event->type() == QEvent::FocusOut) {
            // The main actions must be switched on before LeaveAnwInfo runs. That call may give
            // the focus back to the edit, whose FocusIn switches them off again; in the reverse
            // order they would end up enabled while the edit is in use.
            EnableMainActions(true);
            // The label is taken when the edit is left; an empty one is asked about.
            if (m_loaded[PgAnwInfos] && isVisible())
                LeaveAnwInfo(letter);
        }
        return false;
    }
    return false;
}

// ---- "Personen/Stichworte" -----------------------------------------------

// What the person and the keyword groups' lists differ in.
template<class Info> struct TGroupListCalls
{
    // The plain texts here are read with fromUtf8, so their literals have to be UTF-8.
    const char *newTitle;
    const char *noun; // in the refused rename
    std::array<const char *, 3> deleteWords; // the three words of the delete question
    // Shown with the typed name when addIfNew returns null.
    TExtDialog *exists;
    Info *(*addIfNew)(const QString &);
    Info *(*byName)(const QString &);
    // Stands for "not found": a name counts as free when byName returns this same pointer.
    Info *(*none)();
    void (*rename)(Info *, const QString &);
    std::function<void(Info *)> remove; // out of every category, then with its entries
};

// Sets the three handlers through which the list asks before it adds, renames or deletes a row;
// each answers in accept. They capture calls by value, since the struct passed by BuildPersStwPage
// is a temporary that is gone before the first handler runs.
template<class Info> void TFrmVorgaben::BindGroupList(TExtListView *view, const TGroupListCalls<Info> &calls)
{
    view->OnNewItem = [this, calls](TExtListView *, QListWidgetItem *item, bool &accept) {
        // Refusal is the starting answer, so both early returns, after a cancelled input and after
        // a refused name, leave no new row.
        accept = false;
        QString name;
        if (!ExtInputQuery(QString::fromUtf8(calls.newTitle),
                QStringLiteral("Bitte geben Sie einen neuen Gruppen-Namen ein:"), name, 0, 20))
            return;
        Info *group = calls.addIfNew(name);
        if (!group) {
            calls.exists->ExecuteFmt({ name });
            return;
        }
        // The row takes the name from the group itself and carries its pointer in the user role,
        // as later edits and deletes get the group from there.
        item->setText(group->name);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
        accept = true;
        FlagCategoriesForReload();
    };
    view->OnEditItem = [this, calls](TExtListView *, QListWidgetItem *item, bool &accept) {
        auto *group = static_cast<Info *>(TExtListView::ItemData(item));
        // The item already holds the new text here while the group still has its old name, so the
        // pool is asked whether the new text is free before the rename is passed on.
        accept = calls.byName(item->text()) == calls.none();
        if (!accept) {
            DlgDoppelteBezAlt->ExecuteFmt({ QString::fromUtf8(calls.noun), item->text() });
            return;
        }
        calls.rename(group, item->text());
        FlagCategoriesForReload();
    };
    view->OnDeleteItem = [this, calls](TExtListView *, QListWidgetItem *item, bool &accept) {
        auto *group = static_cast<Info *>(TExtListView::ItemData(item));
        // The group's name is needed for the question, so it is read before remove deletes the
        // group.
        accept = DlgPersStwDelete->ExecuteFmt(
                     { QString::fromUtf8(calls.deleteWords[0]), QString::fromUtf8(calls.deleteWords[1]),
                         QString::fromUtf8(calls.deleteWords[2]), group->name })
            == mrYes;
        if (!accept)
            return;
        calls.remove(group);
        FlagCategoriesForReload();
    };
}

void TFrmVorgaben::BuildPersStwPage()
{
    QWidget *sheet = Sheets[PgPersStwInfos];
    auto *row = new QHBoxLayout(sheet);
    auto *stw = new QGroupBox(QStringLiteral("Stichworte: "), sheet);
    auto *stwLayout = new QVBoxLayout(stw);
    ELVStwGrps = new TExtListView(stw);
    ELVStwGrps->setObjectName(QStringLiteral("ELVStwGrps"));
    ELVStwGrps->SetCaption(QStringLiteral("Gruppen:"));
    ELVStwGrps->SetShowRank(false);
    stwLayout->addWidget(ELVStwGrps);
    auto *pers = new QGroupBox(QStringLiteral("Personen: "), sheet);
    auto *persLayout = new QGridLayout(pers);
    ELVPersGrps = new TExtListView(pers);
    ELVPersGrps->setObjectName(QStringLiteral("ELVPersGrps"));
    ELVPersGrps->SetCaption(QStringLiteral("Gruppen:"));
    ELVPersGrps->SetShowRank(false);
    // The functions list is an ordinary preset list, picked by its control name. Layout and
    // handlers below use ELVPersFkts at once, so that entry must exist.
    for (const TPresetList &def : PresetLists()) {
        if (qstrcmp(def.control, "ELVPersFkts") == 0)
            ELVPersFkts = MakeList(def, pers);
    }
    LbPersFktPic = new QLabel(QStringLiteral("Piktogramm:"), pers);
    LbPersFktPic->setObjectName(QStringLiteral("LbPersFktPic"));
    PCBPersFkts = new TPicChoiseBox(pers);
    PCBPersFkts->setObjectName(QStringLiteral("PCBPersFkts"));
    persLayout->addWidget(ELVPersGrps, 0, 0, 2, 1);
    persLayout->addWidget(ELVPersFkts, 0, 1, 1, 2);
    persLayout->addWidget(LbPersFktPic, 1, 1);
    persLayout->addWidget(PCBPersFkts, 1, 2, Qt::AlignLeft);
    persLayout->setRowStretch(0, 1);
    row->addWidget(stw, 1);
    row->addWidget(pers, 2);

    // The pictogram box has to follow both a change to an item and a move to another row, hence
    // the same binding in two places. Without a current item it is unbound.
    ELVPersFkts->OnChangeItem = [this](TExtListView *, QListWidgetItem *item) {
        BindFunction(item ? static_cast<TLookupInfo *>(TExtListView::ItemData(item)) : nullptr);
    };
    Connect(ELVPersFkts->GetItems(), &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        BindFunction(item ? static_cast<TLookupInfo *>(TExtListView::ItemData(item)) : nullptr);
    });
    PCBPersFkts->OnChange = [this](QObject *) {
        // BindFunction keeps m_boundFkt null while it sets the box, so a picture set by the
        // program is not saved as a choice of the user.
        if (!m_boundFkt || !PersFktsLookup)
            return;
        const int number = PCBPersFkts->GetPicNr();
        // A negative number means no picture is chosen, and an unchanged one needs no saving or
        // reload.
        if (number < 0 || number == m_boundFkt->Data)
            return;
        m_boundFkt->Data = number;
        PersFktsLookup->SetData(m_boundFkt);
        FlagCategoriesForReload();
    };
    PCBPersFkts->OnNewPic = [](TPicChoiseBox *, int &picNr, bool &changed) {
        // NewPictogram yields a pictogram number, but the box works with positions, so it is
        // converted. Only a number above 0 counts as a new picture; without DMPiktogramme it is -1
        // and nothing changes.
        const int number = DMPiktogramme ? DMPiktogramme->NewPictogram() : -1;
        picNr = FunctionPositionOf(number);
        changed = number > 0;
    };
    PCBPersFkts->OnEditPic = [](TPicChoiseBox *, int &imageIndex, bool &changed) {
        changed = DMPiktogramme && DMPiktogramme->EditPictogram(imageIndex);
    };

    BindGroupList<TPersInfo>(ELVPersGrps,
        { "Neue Personen-Gruppe", "Personen-Gruppe", { "Personen", "Personen", "Personen" },
            MsgPersPoolExists, AddPersCategoryIfNew, PersCategoryByName, PersNoneCategory, RenamePersCategory,
            [](TPersInfo *group) {
                // The group is taken out of the categories while its pointer is still valid; only
                // then is it deleted.
                ClearPersGroupInCategories(group);
                DeletePersCategory(group);
            } });
    BindGroupList<TStwInfo>(ELVStwGrps,
        { "Neue Stichwort-Gruppe", "Stichwort-Gruppe", { "Stichwort", "Stichwort", "Stichworte" },
            MsgStwPoolExists, AddStwCategoryIfNew, StwCategoryByName, StwNoneCategory, RenameStwCategory,
            [](TStwInfo *group) {
                ClearStwGroupInCategories(group);
                DeleteStwCategory(group);
            } });
}

void TFrmVorgaben::LoadPersStw()
{
    // The pictures go in first, so that the box has its choices before BindFunction selects one.
    FillFunctionPictograms(PCBPersFkts);
    FillGroups<TStwInfo>(ELVStwGrps, StwCategoryCount(), StwCategoryAt, StwNoneCategory());
    FillGroups<TPersInfo>(ELVPersGrps, PersCategoryCount(), PersCategoryAt, PersNoneCategory());
    for (const ListBinding &binding : m_lists) {
        if (binding.def->page == PgPersStwInfos)
            FillList(binding);
    }
    // Ends the load with no function bound, so m_boundFkt keeps no pointer from before the lists
    // were refilled.
    BindFunction(nullptr);
}

void TFrmVorgaben::BindFunction(TLookupInfo *fkt)
{
    // Unbinding first keeps PCBPersFkts->OnChange quiet during the calls below; the new function
    // is bound only once the box shows its picture. If the box reports a negative number for the
    // stored one, it shows 0 instead, and the function's Data stays as it was.
    m_boundFkt = nullptr;
    LbPersFktPic->setEnabled(fkt != nullptr);
    PCBPersFkts->SetEnabled(fkt != nullptr);
    PCBPersFkts->SetPicNr(fkt ? fkt->Data : 0);
    if (fkt && PCBPersFkts->GetPicNr() < 0)
        PCBPersFkts->SetPicNr(0);
    m_boundFkt = fkt;
}

// ---- "Bild- + Ton-Infos" ---------------------------------------------------

void TFrmVorgaben::BuildAufnOptsPage()
{
    // The numbers in the table are indexes into AufnOptList and into the arrays of controls. They
    // run from 2 to 25, each used once, and the other slots get no control here.
    QWidget *sheet = Sheets[PgAufnOpts];
    auto *row = new QHBoxLayout(sheet);
    struct Group
    {
        const char *caption;
        // Fixed options show their text in a label; editable ones get a check box and an edit.
        std::vector<std::pair<int, const char *>> fixed;
        std::vector<std::pair<int, char>> editable;
    };
    const Group groups[] = {
        { "Bild-Infos: ", { { 2, "TxtSW" }, { 3, "TxtTeilwSW" }, { 4, "TxtBreitbild" } },
            { { 5, 'D' }, { 6, 'E' }, { 7, 'F' }, { 8, 'G' }, { 9, 'H' } } },
        { "Ton-Infos: ", { { 10, "TxtStereo" }, { 11, "TxtZweikanal" } },
            { { 12, 'C' }, { 13, 'D' }, { 14, 'E' }, { 15, 'F' }, { 16, 'G' }, { 17, 'H' } } },
        { "Extra-Infos: ", {},
            { { 18, 'A' }, { 19, 'B' }, { 20, 'C' }, { 21, 'D' }, { 22, 'E' }, { 23, 'F' }, { 24, 'G' },
                { 25, 'H' } } },
    };
    // Runs parallel to groups through g, so both must keep the same order. Number 5 with letter
    // 'D' in the first group gives "CBBildD" and "EdtBildD".
    const char *const stems[] = { "Bild", "Ton", "Extra" };
    int g = 0;
    for (const Group &group : groups) {
        auto *box = new QGroupBox(QString::fromUtf8(group.caption), sheet);
        auto *grid = new QGridLayout(box);
        int line = 0;
        // Places the button in the current line, which it sees by reference, so it must be called
        // before line is raised. The click handler takes number by value, as it outlives this
        // call.
        auto symbolButton = [&](int number) {
            auto *button = new QPushButton(box);
            button->setObjectName(QStringLiteral("BtnSymbol%1").arg(number));
            button->setFixedSize(28, 28);
            button->setIconSize(QSize(20, 20));
            button->setToolTip(QStringLiteral("Symbol ändern"));
            Connect(button, &QPushButton::clicked, this, [this, number] { EditAufnOptSymbol(number); });
            BtnAufnOptSymbol[size_t(number)] = button;
            grid->addWidget(button, line, 0);
        };
        for (const auto &[number, name] : group.fixed) {
            symbolButton(number);
            auto *label = new QLabel(box);
            label->setObjectName(QLatin1String(name));
            TxtAufnOpt[size_t(number)] = label;
            grid->addWidget(label, line, 1, 1, 2);
            ++line;
        }
        for (const auto &[number, letter] : group.editable) {
            symbolButton(number);
            const QString suffix = QLatin1String(stems[g]) + QLatin1Char(letter);
            auto *check = new TMyCheckBox(box);
            check->setObjectName(QStringLiteral("CB") + suffix);
            auto *edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("Edt") + suffix);
            // The option's text is stored whole or not at all.
            edit->setMaxLength(CatalogueFieldSize(QString(TableNames::AufnOpts), QStringLiteral("Text")));
            CBAufnOpt[size_t(number)] = check;
            EdtAufnOpt[size_t(number)] = edit;
            grid->addWidget(check, line, 1);
            grid->addWidget(edit, line, 2);
            Connect(check, &QCheckBox::clicked, this, [this, number] { AufnOptBoxClicked(number); });
            // editingFinished can come for Return and again when the focus leaves; AufnOptEditLeft
            // compares the texts, so the second one saves nothing.
            Connect(edit, &QLineEdit::editingFinished, this, [this, number] { AufnOptEditLeft(number); });
            ++line;
        }
        // The empty row after the last option takes the spare height and keeps the options
        // together at the top.
        grid->setRowStretch(line, 1);
        row->addWidget(box);
        ++g;
    }
}

namespace {
QIcon SymbolIcon(int number)
{
    QPixmap pixmap(20, 20);
    // A new pixmap has undefined content, so it is cleared before drawing; the button shows
    // through where the symbol paints nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawAufnOptSymbol(painter, number);
    return QIcon(pixmap);
}
} // namespace

void TFrmVorgaben::LoadAufnOpts()
{
    // Walks all 32 options and skips those without controls. Testing the check box also covers its
    // edit, since BuildAufnOptsPage makes them in pairs.
    for (int number = 0; number < 32; ++number) {
        const TAufnOpt &option = AufnOptList[size_t(number)];
        if (TxtAufnOpt[size_t(number)])
            TxtAufnOpt[size_t(number)]->setText(option.Text);
        if (CBAufnOpt[size_t(number)]) {
            // The bit of value 2 in System marks an option as in use; an unused one keeps its text
            // but its edit is locked.
            const bool inUse = (option.System & 2) != 0;
            CBAufnOpt[size_t(number)]->SetChecked(inUse);
            EdtAufnOpt[size_t(number)]->setText(option.Text);
            EdtAufnOpt[size_t(number)]->setEnabled(inUse);
        }
        if (BtnAufnOptSymbol[size_t(number)])
            BtnAufnOptSymbol[size_t(number)]->setIcon(SymbolIcon(number));
    }
}

void TFrmVorgaben::AufnOptBoxClicked(int number)
{
    TAufnOpt &option = AufnOptList[size_t(number)];
    const bool on = CBAufnOpt[size_t(number)]->Checked();
    EdtAufnOpt[size_t(number)]->setEnabled(on);
    // Nothing is marked or saved when the option already has the state of the box.
    if (on == ((option.System & 2) != 0))
        return;
    // Only the in-use bit changes: System 5 becomes 7 when switched on and 5 again when switched
    // off. The cast is needed because the bit operations yield an int.
    option.System = on ? quint16(option.System | 2) : quint16(option.System & ~2);
    option.Geaendert = true;
    SaveAufnOpt(number);
}

void TFrmVorgaben::AufnOptEditLeft(int number)
{
    TAufnOpt &option = AufnOptList[size_t(number)];
    // The text is taken as typed, without the trimming that LeaveAnwInfo does.
    const QString text = EdtAufnOpt[size_t(number)]->text();
    if (text == option.Text)
        return;
    option.Text = text;
    option.Geaendert = true;
    SaveAufnOpt(number);
}

void TFrmVorgaben::EditAufnOptSymbol(int number)
{
    TAufnOpt &option = AufnOptList[size_t(number)];
    // The dialog works on a copy, so leaving it without accepting keeps the option's symbol as it
    // is.
    QImage symbol = option.Symbol;
    if (!TDlgPicEditor::Execute(symbol))
        return;
    option.Symbol = symbol;
    // A new symbol has its own flag beside the general one; both must be set before SaveAufnOpt is
    // called.
    option.SymbolGeaendert = true;
    option.Geaendert = true;
    SaveAufnOpt(number);
    // SymbolIcon is given only the number, not the image, so the icon is redrawn after the option
    // has its new symbol.
    BtnAufnOptSymbol[size_t(number)]->setIcon(SymbolIcon(number));
}
