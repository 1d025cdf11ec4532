/*
 * Lets the user search, pick, add and rename the keywords of one group. The list is filled from
 * m_table, a table of the dialog's own that OpenPool sets up and that is open only during Execute
 * or EditKeyword, while duplicate checks and writes go through the group's shared pool. Typing
 * runs SearchChanged and FillList; clicks set m_chosen and Selection, and done(mrOk) makes Execute
 * return m_chosen. Added and renamed keywords are announced through the pool hooks once they are
 * stored.
 */
#include "TDlgStichworte.h"

#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "PickList.h"
#include "PoolHooks.h"
#include "TImgButton.h"
#include "TMyEdit.h"
#include "TMyListBox.h"
#include "TMyTable.h"
#include "TStwPool.h"
#include "TableWrites.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgStichworte *DlgStichworte = nullptr;

TDlgStichworte *StichworteDialog()
{
    if (!DlgStichworte)
        DlgStichworte = new TDlgStichworte;
    return DlgStichworte;
}

namespace {

const QString ListHint
    = QStringLiteral("Liste der vorhandenen Personen. Doppelklick übernimmt den ausgewählten Eintrag.");

TImgButton *makeButton(QWidget *parent, TImgButtonKind kind, const char *name, const QString &caption)
{
    auto *button = new TImgButton(kind, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    // Every kind carries a modal result; only OK and cancel end the dialog.
    // The help button keeps its own: it is what makes it a help button, which
    // opens the dialog's help instead of ending it.
    if (kind != bkOK && kind != bkCancel && kind != bkHelp)
        button->SetModalResult(mrNone);
    return button;
}

} // namespace

TDlgStichworte::TDlgStichworte(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgStichworte"));
    setProperty("HelpContext", 4400);

    GBSuchen = new QGroupBox(QStringLiteral("Stichwort suchen: "), this);
    GBSuchen->setObjectName(QStringLiteral("GBSuchen"));
    EdtSuchen = new TMyEdit(GBSuchen);
    EdtSuchen->setObjectName(QStringLiteral("EdtSuchen"));
    EdtSuchen->setMaxLength(40);
    // The search button shows its caption alone: it has no picture.
    BtnSuchen = makeButton(GBSuchen, bkCustom, "BtnSuchen", QStringLiteral("&Suchen"));
    BtnHinzufuegen = makeButton(GBSuchen, bkNew, "BtnHinzufuegen", QStringLiteral("Hin&zufügen"));
    auto *search = new QHBoxLayout(GBSuchen);
    search->addWidget(EdtSuchen, 1);
    search->addWidget(BtnSuchen);
    search->addWidget(BtnHinzufuegen);

    LbListe = new QLabel(QStringLiteral("Zum Auswählen anklicken:"), this);
    LbListe->setObjectName(QStringLiteral("LbListe"));
    LBStichworte = new TMyListBox(this);
    LBStichworte->setObjectName(QStringLiteral("LBStichworte"));
    LBStichworte->setToolTip(ListHint);
    // Several entries may be marked; UebernehmenClick tells one from several.
    LBStichworte->SetMultiSelect(true);
    LbListe->setBuddy(LBStichworte);

    BtnHilfe = makeButton(this, bkHelp, "BtnHilfe", QStringLiteral("&Hilfe"));
    BtnAendern = makeButton(this, bkEdit, "BtnAendern", QStringLiteral("Stichwort &ändern"));
    BtnUebernehmen = makeButton(this, bkOK, "BtnUebernehmen", QStringLiteral("&Übernehmen"));
    // The selection is read before the dialog closes.
    BtnUebernehmen->SetModalResult(mrNone);
    BtnAbbruch = makeButton(this, bkCancel, "BtnAbbruch", QStringLiteral("&Abbruch"));

    DlgNewStwExists = MakeMessage(this, "DlgNewStwExists", QStringLiteral("Doppeltes Stichwort"), mtWarning,
        { QStringLiteral("Das eingegebene Stichwort "), QStringLiteral("\"%s\""),
            QStringLiteral("existiert bereits!"), QString(),
            QStringLiteral("Soll das gefundene Stichwort übernommen werden?") },
        { mbYes, mbNo, mbAbort });
    DlgStwExists = MakeMessage(this, "DlgStwExists", QStringLiteral("Doppeltes Stichwort"), mtInformation,
        { QStringLiteral("Das geänderte Stichwort "), QStringLiteral("\"%s\""),
            QStringLiteral("ist in der Sammlung bereits vorhanden."), QString(),
            QStringLiteral("Bitte ändern Sie Ihre Eingabe.") },
        { mbOK, mbCancel });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnHilfe);
    buttons->addWidget(BtnAendern);
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnAbbruch);
    auto *column = new QVBoxLayout(this);
    column->addWidget(GBSuchen);
    column->addWidget(LbListe);
    column->addWidget(LBStichworte, 1);
    column->addLayout(buttons);
    resize(520, 420);

    // The filter lets the dialog see the focus changes of the search field, which the default
    // button depends on.
    EdtSuchen->installEventFilter(this);
    Connect(EdtSuchen, &QLineEdit::textEdited, this, &TDlgStichworte::SearchChanged);
    Connect(BtnSuchen, &QPushButton::clicked, this, [this] { FillList(EdtSuchen->text()); });
    Connect(BtnHinzufuegen, &QPushButton::clicked, this, &TDlgStichworte::HinzufuegenClick);
    Connect(BtnAendern, &QPushButton::clicked, this, &TDlgStichworte::AendernClick);
    Connect(BtnUebernehmen, &QPushButton::clicked, this, &TDlgStichworte::UebernehmenClick);
    Connect(LBStichworte, &QListWidget::itemClicked, this, &TDlgStichworte::ListClicked);
    Connect(LBStichworte, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // With multiple selection a click can also unmark an entry; a double-click that ends that
        // way takes nothing over.
        if (item && item->isSelected()) {
            ListClicked();
            UebernehmenClick();
        }
    });
}

TDlgStichworte::~TDlgStichworte()
{
    if (DlgStichworte == this)
        DlgStichworte = nullptr;
}

// The group is remembered for the pool lookups, and any earlier table is closed before the new one
// opens. Ranges and cursor moves of FillList thus act on m_table and leave the pool's own table
// where it is.
void TDlgStichworte::OpenPool(TStwInfo *group)
{
    m_group = group;
    m_table.reset();
    m_table = OpenPrivatePoolTable(group->pool->Table(), QStringLiteral("IdxText"));
}

// Returns the chosen number, 0 when several were chosen (they are in Selection), or -1 after a
// cancel. The dialog is reused, so the results of the previous run are reset first.
int TDlgStichworte::Execute(TStwInfo *group, int threshold)
{
    Renamed = false;
    Selection.clear();
    m_chosen = -1;
    BtnUebernehmen->setEnabled(false);
    BtnAendern->setEnabled(false);
    OpenPool(group);
    // Needs the open table, because the threshold also depends on the number of keywords.
    m_threshold = PickThreshold(threshold, int(m_table->recordCount()));
    // The fixed part has 31 characters, so at most 20 of the group name remain.
    setWindowTitle((QStringLiteral("Stichwort-Auswahl/-Eingabe für ") + group->name).left(51));
    LBStichworte->clear();
    EdtSuchen->clear();
    // Clearing the field in code sends no textEdited, so the list and buttons are brought up to
    // date by hand.
    SearchChanged();
    EdtSuchen->setFocus();
    if (m_threshold == 0)
        FillList(QString());
    const int result = exec();
    m_table.reset();
    return result == mrOk ? m_chosen : -1;
}

// Lists the keywords that begin with the text. The range ends at the text plus "~", which follows
// the letters in ASCII: "ab" to "ab~" takes in "abend". An entry carries its LfdNr as item data,
// from which the click handlers get the number back.
void TDlgStichworte::FillList(const QString &text)
{
    LBStichworte->clear();
    const int fieldText = m_table->FieldIndex(QStringLiteral("Text"), true);
    const int fieldLfdNr = m_table->FieldIndex(QStringLiteral("LfdNr"), true);
    m_table->setRange({ text }, { text + QLatin1Char('~') });
    for (m_table->first(); !m_table->eof(); m_table->next())
        LBStichworte->Items().AddObject(
            m_table->asString(fieldText), PoolNumberToData(qint32(m_table->asInteger(fieldLfdNr))));
    // The range is lifted again so that later uses of the table start from all rows.
    m_table->cancelRange();
    LBStichworte->setEnabled(true);
}

void TDlgStichworte::SearchChanged()
{
    // A new search replaces the list, so there is no longer an entry to take over or rename.
    BtnUebernehmen->setEnabled(false);
    BtnAendern->setEnabled(false);
    const QString text = EdtSuchen->text();
    // With a threshold of 3, "ab" empties the list and "abc" fills it; with 0 even an empty text
    // lists keywords.
    if (text.size() < m_threshold)
        LBStichworte->clear();
    else
        FillList(text);
    DefaultsForSearchText({ BtnSuchen, BtnHinzufuegen, BtnUebernehmen }, text);
}

// Only watches the search field; whether the event is consumed is left to the base class. The
// guard is there because exceptions must not pass through Qt's event handling.
bool TDlgStichworte::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        if (watched == EdtSuchen)
            DefaultsForSearchFocus({ BtnSuchen, BtnHinzufuegen, BtnUebernehmen }, event);
        return QDialog::eventFilter(watched, event);
    });
}

void TDlgStichworte::ListClicked()
{
    const int index = LBStichworte->ItemIndex();
    if (index < 0)
        return;
    // Provisional: UebernehmenClick replaces it when it finds marked entries.
    m_chosen = ListItemNumber(LBStichworte, index);
    BtnUebernehmen->setEnabled(true);
    BtnAendern->setEnabled(true);
    BtnHinzufuegen->setEnabled(false);
}

// The marked entries decide: 7 and 12 give 0, 7 alone gives 7, and none leaves the number from the
// last ListClicked.
void TDlgStichworte::UebernehmenClick()
{
    Selection = SelectedNumbers(LBStichworte);
    if (Selection.size() >= 2)
        m_chosen = 0;
    else if (Selection.size() == 1)
        m_chosen = Selection.first();
    // -1 is Execute's sign for a cancel, so the dialog must not end with OK on it.
    if (m_chosen < 0)
        return;
    done(mrOk);
}

// Adds the search text as a new keyword and chooses it at once, without a detour through the list.
void TDlgStichworte::HinzufuegenClick()
{
    const QString text = EdtSuchen->text().trimmed();
    if (text.isEmpty())
        return;
    const int found = m_group->pool->FindText(text);
    if (found >= 0) {
        // Yes chooses the existing keyword, abort closes the whole dialog, and any other answer
        // goes back to the search field.
        switch (DlgNewStwExists->ExecuteFmt({ text })) {
        case mrYes:
            m_chosen = found;
            Selection = { found };
            done(mrOk);
            break;
        case mrAbort:
            done(mrCancel);
            break;
        default:
            EdtSuchen->setFocus();
            break;
        }
        return;
    }
    const int number = m_group->pool->FindOrAdd(text);
    // The hook runs after the keyword is in the pool and before the dialog closes.
    CallPoolHook(OnStwAdded, MakePoolRef(m_group->number, number));
    m_chosen = number;
    Selection = { number };
    done(mrOk);
}

// Asks until the new text is free, the same keyword is meant or the user gives up. Needs m_group,
// which OpenPool sets. On true, text holds the stored spelling; on false it is unchanged. Calling
// the hook is left to the caller.
bool TDlgStichworte::RenameKeyword(int number, QString &text)
{
    QString edited = text;
    for (;;) {
        if (!ExtInputQuery(QStringLiteral("Stichwort ändern"),
                QStringLiteral("Bitte korrigieren Sie das Stichwort:"), edited, 0, 40))
            return false;
        edited = edited.trimmed();
        const int found = m_group->pool->FindText(edited);
        if (found < 0)
            break;
        // The same keyword with its own text: nothing to change. A change of
        // letter case alone goes through, since the index ignores case.
        if (found == number) {
            if (edited == text)
                return false;
            break;
        }
        // OK asks again, starting from the refused text.
        if (DlgStwExists->ExecuteFmt({ edited }) != mrOk)
            return false;
    }
    TPoolTable *pool = m_group->pool.get();
    // edit() works on the current row, so the cursor must be put on the keyword after the searches
    // above. False means that the row cannot be found.
    if (!pool->Locate(number))
        return false;
    TMyTable *table = pool->Table();
    const int field = table->FieldIndex(QStringLiteral("Text"), true);
    table->edit();
    PostRow(*table, [&] { table->setValue(field, edited); });
    // Set only after the row is posted, so an exception on the way leaves the caller's text as it
    // was.
    text = edited;
    return true;
}

void TDlgStichworte::AendernClick()
{
    const int index = LBStichworte->ItemIndex();
    if (index < 0)
        return;
    const int number = ListItemNumber(LBStichworte, index);
    QString text = LBStichworte->item(index)->text();
    if (!RenameKeyword(number, text))
        return;
    // Stays set even if the dialog is cancelled later: the rename is already stored, and the
    // caller may have to refresh what it shows.
    Renamed = true;
    LBStichworte->item(index)->setText(text);
    // setText sends no textEdited, so the list is not refilled and the renamed entry stays marked.
    EdtSuchen->setText(text);
    CallPoolHook(OnStwRenamed, MakePoolRef(m_group->number, number));
}

// Renames one keyword without showing this dialog. Must not be called while Execute runs: it
// changes m_group and leaves m_table empty, which FillList needs.
bool TDlgStichworte::EditKeyword(TStwInfo *group, int number)
{
    if (!group || !group->pool)
        return false;
    OpenPool(group);
    bool renamed = false;
    try {
        if (group->pool->Locate(number)) {
            QString text = group->pool->TextOf(number);
            renamed = RenameKeyword(number, text);
        }
    } catch (...) {
        // The shared dialog lives on after an error, so its table is closed here before the
        // exception goes on.
        m_table.reset();
        throw;
    }
    m_table.reset();
    if (renamed)
        CallPoolHook(OnStwRenamed, MakePoolRef(group->number, number));
    return renamed;
}

bool TDlgStichworte::EditKeywordRef(TPoolRef ref)
{
    // An unknown group number yields the none category, which has nothing to rename.
    TStwInfo *group = StwCategoryByNumber(PoolRefCategory(ref));
    if (group == StwNoneCategory())
        return false;
    return EditKeyword(group, PoolRefEntry(ref));
}

// Buttons, Escape and the click handlers end the dialog through here, so the search text is
// cleared however it closes.
void TDlgStichworte::done(int result)
{
    RunGuarded([&] {
        EdtSuchen->clear();
        QDialog::done(result);
    });
}
