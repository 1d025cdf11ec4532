/*
 * Lets the user pick one or more persons from a pool, or enter a new one, and reports them by
 * number. Execute opens a private table, shows the search part and runs modally; typing or the
 * search button fills the list from that table. The new-person part takes the place of the search
 * part until it is confirmed or discarded. Each way of taking a person sets m_chosen and Selection
 * before calling done, because Execute returns m_chosen once the dialog has closed.
 */
#include "TDlgPersonen.h"

#include "EventGuard.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "PickList.h"
#include "PoolHooks.h"
#include "TDlgPersonenAendern.h"
#include "TDlgStichworte.h"
#include "TImgButton.h"
#include "TMyEdit.h"
#include "TMyListBox.h"
#include "TMyTable.h"
#include "TPersPool.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgPersonen *DlgPersonen = nullptr;

// Made on first use and then reused, so Execute has to reset what the last run left behind.
TDlgPersonen *PersonenDialog()
{
    if (!DlgPersonen)
        DlgPersonen = new TDlgPersonen;
    return DlgPersonen;
}

void FreePickDialogs()
{
    // Deleting a null pointer does nothing, so a dialog that was never opened needs no test here.
    delete DlgStichworte;
    delete DlgPersonen;
    delete DlgPersonenAendern;
}

namespace {

TImgButton *makeButton(QWidget *parent, TImgButtonKind kind, const char *name, const QString &caption)
{
    auto *button = new TImgButton(kind, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    // Every kind carries a modal result; only OK and cancel end the dialog.
    if (kind != bkOK && kind != bkCancel)
        button->SetModalResult(mrNone);
    return button;
}

} // namespace

// Builds both parts at once; ShowSearchPart, called by Execute before the dialog shows, decides
// which one is visible.
TDlgPersonen::TDlgPersonen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPersonen"));
    setProperty("HelpContext", 4300);

    PnSuchen = new QWidget(this);
    PnSuchen->setObjectName(QStringLiteral("PnSuchen"));
    GBSuchen = new QGroupBox(QStringLiteral("Nachnamen suchen:"), PnSuchen);
    GBSuchen->setObjectName(QStringLiteral("GBSuchen"));
    EdtSuchen = new TMyEdit(GBSuchen);
    EdtSuchen->setObjectName(QStringLiteral("EdtSuchen"));
    EdtSuchen->setMaxLength(20);
    // The search button shows its caption alone: it has no picture.
    BtnSuchen = makeButton(GBSuchen, bkCustom, "BtnSuchen", QStringLiteral("&Suchen"));
    BtnHinzufuegen = makeButton(GBSuchen, bkNew, "BtnHinzufuegen", QStringLiteral("Hin&zufügen"));
    auto *search = new QHBoxLayout(GBSuchen);
    search->addWidget(EdtSuchen, 1);
    search->addWidget(BtnSuchen);
    search->addWidget(BtnHinzufuegen);
    LbListe = new QLabel(QStringLiteral("Zum Auswählen anklicken:"), PnSuchen);
    LbListe->setObjectName(QStringLiteral("LbListe"));
    LBPersonen = new TMyListBox(PnSuchen);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    LBPersonen->setToolTip(
        QStringLiteral("Liste der vorhandenen Personen. Doppelklick übernimmt den ausgewählten Eintrag."));
    LbListe->setBuddy(LBPersonen);
    LbWahl = new QLabel(PnSuchen);
    LbWahl->setObjectName(QStringLiteral("LbWahl"));
    LbWahl->setTextFormat(Qt::PlainText);
    BtnAendern = makeButton(PnSuchen, bkEdit, "BtnAendern", QStringLiteral("Markierten Eintrag &ändern"));
    BtnUebernehmen = makeButton(PnSuchen, bkOK, "BtnUebernehmen", QStringLiteral("&Übernehmen"));
    // The button must not close the dialog by itself: UebernehmenClick first works out the chosen
    // number and then calls done, or stays open when there is none.
    BtnUebernehmen->SetModalResult(mrNone);
    BtnAbbruch = makeButton(PnSuchen, bkCancel, "BtnAbbruch", QStringLiteral("&Abbruch"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnAendern);
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnAbbruch);
    auto *searchColumn = new QVBoxLayout(PnSuchen);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->addWidget(GBSuchen);
    searchColumn->addWidget(LbListe);
    searchColumn->addWidget(LBPersonen, 1);
    searchColumn->addWidget(LbWahl);
    searchColumn->addLayout(buttons);

    PnNeu = new QGroupBox(this);
    PnNeu->setObjectName(QStringLiteral("PnNeu"));
    EdtNachname = new TMyEdit(PnNeu);
    EdtNachname->setObjectName(QStringLiteral("EdtNachname"));
    EdtNachname->setMaxLength(20);
    EdtVorname = new TMyEdit(PnNeu);
    EdtVorname->setObjectName(QStringLiteral("EdtVorname"));
    EdtVorname->setMaxLength(20);
    BtnNeuOK = makeButton(PnNeu, bkOK, "BtnNeuOK", QStringLiteral("&OK"));
    // NeuOKClick ends the dialog itself, since empty fields or a name that already exists can keep
    // it open.
    BtnNeuOK->SetModalResult(mrNone);
    BtnNeuVerwerfen = makeButton(PnNeu, bkCancel, "BtnNeuVerwerfen", QStringLiteral("&Verwerfen"));
    // Escape in the new-person part goes back to the search, not out.
    BtnNeuVerwerfen->SetModalResult(mrNone);
    BtnNeuVerwerfen->SetCancel(false);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nachname:"), EdtNachname);
    fields->addRow(QStringLiteral("Vorname:"), EdtVorname);
    auto *newButtons = new QHBoxLayout;
    newButtons->addStretch();
    newButtons->addWidget(BtnNeuOK);
    newButtons->addWidget(BtnNeuVerwerfen);
    auto *newColumn = new QVBoxLayout(PnNeu);
    newColumn->addLayout(fields);
    newColumn->addLayout(newButtons);

    // The two placeholders take the last and the first name, in the order NeuOKClick passes them.
    DlgNewNameExists = MakeMessage(this, "DlgNewNameExists", QStringLiteral("Doppelter Name"), mtWarning,
        { QStringLiteral("Der eingegebene Name "), QStringLiteral("%s, %s"),
            QStringLiteral("existiert bereits!"), QString(),
            QStringLiteral("Soll der gefundene Name übernommen werden?") },
        { mbYes, mbNo, mbAbort });

    auto *column = new QVBoxLayout(this);
    column->addWidget(PnSuchen, 1);
    column->addWidget(PnNeu);
    column->addStretch();
    resize(520, 460);

    EdtSuchen->installEventFilter(this);
    // textEdited reports typing only, not texts set by code, so clearing the field in Execute or
    // done does not refill the list.
    Connect(EdtSuchen, &QLineEdit::textEdited, this, &TDlgPersonen::SearchChanged);
    Connect(BtnSuchen, &QPushButton::clicked, this, [this] { FillList(EdtSuchen->text()); });
    Connect(BtnHinzufuegen, &QPushButton::clicked, this, &TDlgPersonen::HinzufuegenClick);
    Connect(BtnAendern, &QPushButton::clicked, this, &TDlgPersonen::AendernClick);
    Connect(BtnUebernehmen, &QPushButton::clicked, this, &TDlgPersonen::UebernehmenClick);
    Connect(BtnNeuOK, &QPushButton::clicked, this, &TDlgPersonen::NeuOKClick);
    Connect(BtnNeuVerwerfen, &QPushButton::clicked, this, [this] {
        ShowSearchPart();
        EdtSuchen->setFocus();
    });
    Connect(LBPersonen, &QListWidget::itemClicked, this, &TDlgPersonen::ListClicked);
    Connect(LBPersonen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // A double-click that leaves the entry unselected takes nothing. Otherwise ListClicked
        // runs first, so that m_chosen is set before the entry is taken.
        if (item && item->isSelected()) {
            ListClicked();
            UebernehmenClick();
        }
    });
}

TDlgPersonen::~TDlgPersonen()
{
    // Clears the global so that PersonenDialog never hands out a deleted dialog.
    if (DlgPersonen == this)
        DlgPersonen = nullptr;
    delete DlgPersonenAendern;
}

void TDlgPersonen::ShowSearchPart()
{
    PnNeu->hide();
    PnSuchen->show();
    // A valid size means the new-person part had shrunk the dialog. It is restored once and then
    // made invalid, so a later switch saves the size afresh.
    if (m_searchSize.isValid()) {
        resize(m_searchSize);
        m_searchSize = QSize();
    }
    LBPersonen->setEnabled(true);
    DefaultsForSearchText({ BtnSuchen, BtnHinzufuegen, BtnUebernehmen }, EdtSuchen->text());
}

// Returns the chosen person's number, 0 when several were taken and Selection holds them, or -1
// when the dialog was cancelled. The group's pool must have its table, which the private one is
// opened from.
int TDlgPersonen::Execute(TPersInfo *group, const QString &captionSuffix, bool multiSelect, int threshold)
{
    Renamed = false;
    Selection.clear();
    m_chosen = -1;
    m_group = group;
    BtnUebernehmen->setEnabled(false);
    BtnAendern->setEnabled(false);
    m_table.reset();
    m_table = OpenPrivatePoolTable(group->pool->Table(), QStringLiteral("IdxName"));
    // Needs the open table, as a negative threshold is settled by the record count; SearchChanged
    // below then relies on the result.
    m_threshold = PickThreshold(threshold, int(m_table->recordCount()));
    ShowSearchPart();
    setWindowTitle(QStringLiteral("Auswahl/Eingabe für ") + captionSuffix);
    LBPersonen->clear();
    LBPersonen->SetMultiSelect(multiSelect);
    LbWahl->clear();
    EdtSuchen->clear();
    // Called by hand because clearing the field in code sends no textEdited.
    SearchChanged();
    EdtSuchen->setFocus();
    if (m_threshold == 0)
        FillList(QString());
    const int result = exec();
    // The table is open only while the dialog runs; the slots that read it must not be called
    // outside Execute.
    m_table.reset();
    return result == mrOk ? m_chosen : -1;
}

// Lists the persons whose last name starts with the text, in index order, each item carrying its
// number. Needs the private table to be open.
void TDlgPersonen::FillList(const QString &text)
{
    LBPersonen->clear();
    const int fieldLfdNr = m_table->FieldIndex(QStringLiteral("LfdNr"), true);
    const int fieldLast = m_table->FieldIndex(QStringLiteral("Nachname"), true);
    const int fieldFirst = m_table->FieldIndex(QStringLiteral("Vorname"), true);
    // The upper bound is the text plus a tilde, which follows the letters in ASCII: "Mei" ranges
    // from "Mei" to "Mei~" and so takes in "Meier" and "Meinert". An empty text starts the range
    // at the beginning.
    m_table->setRange({ text }, { text + QLatin1Char('~') });
    for (m_table->first(); !m_table->eof(); m_table->next())
        LBPersonen->Items().AddObject(
            PersDisplayName(m_table->asString(fieldLast), m_table->asString(fieldFirst), true),
            PoolNumberToData(qint32(m_table->asInteger(fieldLfdNr))));
    // The range is lifted again so that NeuOKClick looks up names in the whole table, not just
    // among those listed.
    m_table->cancelRange();
    LBPersonen->setEnabled(true);
    BtnHinzufuegen->setDefault(true);
}

void TDlgPersonen::SearchChanged()
{
    // The list is about to change, so nothing may be taken or edited until an entry is clicked
    // again.
    BtnUebernehmen->setEnabled(false);
    BtnAendern->setEnabled(false);
    const QString text = EdtSuchen->text();
    // With a threshold of 2, "M" empties the list and "Me" fills it. A threshold of 99 is out of
    // reach, as the field takes 20 characters, so then only the search button fills the list.
    if (text.size() < m_threshold)
        LBPersonen->clear();
    else
        FillList(text);
    // Comes after FillList, which makes the add button the default whatever the text is.
    DefaultsForSearchText({ BtnSuchen, BtnHinzufuegen, BtnUebernehmen }, text);
}

bool TDlgPersonen::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // The filter only adjusts the default buttons; the event itself goes on to the base class.
        if (watched == EdtSuchen)
            DefaultsForSearchFocus({ BtnSuchen, BtnHinzufuegen, BtnUebernehmen }, event);
        return QDialog::eventFilter(watched, event);
    });
}

void TDlgPersonen::ListClicked()
{
    const int index = LBPersonen->ItemIndex();
    if (index < 0)
        return;
    // Remembers the entry by its number, since row positions change whenever the list is refilled.
    m_chosen = ListItemNumber(LBPersonen, index);
    BtnUebernehmen->setEnabled(true);
    BtnAendern->setEnabled(true);
    LbWahl->setText(LBPersonen->item(index)->text());
}

void TDlgPersonen::UebernehmenClick()
{
    Selection = SelectedNumbers(LBPersonen);
    // Two or more entries give 0, and the caller reads the numbers from Selection; a single one
    // gives its own number. With nothing selected, the number from the last click stays.
    if (Selection.size() >= 2)
        m_chosen = 0;
    else if (Selection.size() == 1)
        m_chosen = Selection.first();
    if (m_chosen < 0)
        return;
    done(mrOk);
}

// Switches to the name fields, with the search text as a proposal for the last name: "meier"
// becomes "Meier" and the cursor goes to the first name. With an empty text both fields start
// empty.
void TDlgPersonen::HinzufuegenClick()
{
    // The two name fields need only a part of the room of the list: the
    // dialog fits them while they show, and gets its size back with the
    // search part.
    if (!m_searchSize.isValid())
        m_searchSize = size();
    PnSuchen->hide();
    PnNeu->show();
    // The layout must take in the hidden and shown parts first, or the minimum height would still
    // be that of the search part.
    layout()->activate();
    resize(width(), minimumSizeHint().height());
    LBPersonen->setEnabled(false);
    EdtVorname->clear();
    const QString text = EdtSuchen->text().trimmed();
    if (!text.isEmpty()) {
        EdtNachname->setText(WithCapital(text));
        EdtVorname->setFocus();
    } else {
        EdtNachname->clear();
        EdtNachname->setFocus();
    }
    // Return in either field enters the person; the search part's default
    // is hidden now.
    BtnNeuOK->setDefault(true);
}

// Takes an existing person or adds a new one. One of the two names is enough; with both empty, the
// dialog stays open.
void TDlgPersonen::NeuOKClick()
{
    const QString last = EdtNachname->text().trimmed();
    const QString first = EdtVorname->text().trimmed();
    if (last.isEmpty() && first.isEmpty()) {
        EdtNachname->setFocus();
        return;
    }
    const int fieldLfdNr = m_table->FieldIndex(QStringLiteral("LfdNr"), true);
    // The key follows the index order, last name before first name. On a match the table stands on
    // that record, so its number is read before the message box opens.
    if (m_table->findKey({ last, first })) {
        const int found = int(m_table->asInteger(fieldLfdNr));
        switch (DlgNewNameExists->ExecuteFmt({ last, first })) {
        case mrYes:
            m_chosen = found;
            Selection = { found };
            done(mrOk);
            break;
        // Abort gives up the entry and returns to the search, while any other answer but Yes keeps
        // the fields so that the name can be changed.
        case mrAbort:
            ShowSearchPart();
            EdtSuchen->setFocus();
            break;
        default:
            EdtVorname->setFocus();
            break;
        }
        return;
    }
    // The pool takes the first name before the last name, the reverse of the key above. The hook
    // is told the group and the number before the dialog closes.
    const int number = m_group->pool->FindOrAdd(first, last);
    CallPoolHook(OnPersAdded, MakePoolRef(m_group->number, number));
    m_chosen = number;
    Selection = { number };
    done(mrOk);
}

void TDlgPersonen::AendernClick()
{
    const int index = LBPersonen->ItemIndex();
    if (index < 0)
        return;
    QString text;
    if (!TDlgPersonenAendern::EditPersonText(m_group, ListItemNumber(LBPersonen, index), text, true))
        return;
    // Only the text is replaced; the item keeps its number, so selection and m_chosen remain
    // valid.
    LBPersonen->item(index)->setText(text);
    LbWahl->setText(text);
    // Stays set even if the dialog is cancelled later, so the caller can still see that a name was
    // changed.
    Renamed = true;
}

// QDialog's accept and reject also end here, so the search text is cleared however the dialog is
// closed.
void TDlgPersonen::done(int result)
{
    RunGuarded([&] {
        EdtSuchen->clear();
        QDialog::done(result);
    });
}
