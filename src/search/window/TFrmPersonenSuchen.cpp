/*
 * Searches one person group by last and first name and gathers the hits in a list, from which
 * persons can be changed, deleted, merged or handed back to the caller. Execute presets the fields
 * by its mode and runs the window; RunSearch turns the controls into a query and adds the hits
 * through addPerson. Each row carries its entry number, a flag and the plain name as item data.
 * Flag 1 marks a person to merge away, flag 2 the one to keep, whose reference m_kept holds as
 * well; SetFlag keeps both in step.
 */
#include "TFrmPersonenSuchen.h"

#include "EventGuard.h"
#include "FormHelpers.h"
#include "LayoutTabOrder.h"
#include "LinkEditing.h"
#include "MessageParts.h"
#include "PersonSearch.h"
#include "PoolTables.h"
#include "TDlgPersonenAendern.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TPersPool.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shared by all instances and empty until set. Without deletePerson no row can be deleted; without
// mergePerson, Merge calls MergePerson.
std::function<bool(TPoolRef, const QString &)> deletePerson;
std::function<void(TPoolRef, TPoolRef)> mergePerson;
std::function<int(TFrmPersonenSuchen &)> personenRunner;
// The group number from the last run, offered again when a caller names no group; -1 until a run
// has ended with a group selected.
int previousGroup = -1;
constexpr int PersonSearchHelpContext = 1170;

// Gives each radio button its position in items as id, so checkedId yields the mode directly, and
// returns the button group through buttons. An empty text makes a hidden button that still takes
// its id: in the name modes, 0 is hidden and 1 to 3 can be chosen. checked must be a valid
// position, as its button is used without a null test.
QGroupBox *ModeGroup(
    QWidget *parent, const QString &title, QButtonGroup *&buttons, const QStringList &items, int checked)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setSpacing(1);
    buttons = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        buttons->addButton(button, i);
        layout->addWidget(button);
        if (items.at(i).isEmpty())
            button->hide();
    }
    buttons->button(checked)->setChecked(true);
    return box;
}

QString DisplayName(const QString &last, const QString &first)
{
    return PersDisplayName(last, first, true);
}

// The person's name without the mark of its flag.
constexpr int NameRole = Qt::UserRole + 2;

QString PlainName(const QListWidgetItem *item)
{
    return item->data(NameRole).toString();
}

// A result row sorts by the person's name: flagging it puts a mark before
// the name, and the row must stay where it is.
class PersonItem : public QListWidgetItem
{
public:
    explicit PersonItem(const QString &name)
        : QListWidgetItem(name)
    {
        setData(NameRole, name);
    }
    bool operator<(const QListWidgetItem &other) const override
    {
        return PlainName(this) < PlainName(&other);
    }
};

// The mark brings its own trailing space, so it can be put straight before the name. Flags other
// than 1 and 2 give an empty mark.
QString FlagMark(int flag)
{
    switch (flag) {
    case 1:
        return QStringLiteral("\u2192 ");
    case 2:
        return QStringLiteral("\u2713 ");
    default:
        return QString();
    }
}

} // namespace

void TFrmPersonenSuchen::SetDeletePerson(std::function<bool(TPoolRef, const QString &)> ask)
{
    deletePerson = std::move(ask);
}

void TFrmPersonenSuchen::SetMergePerson(std::function<void(TPoolRef, TPoolRef)> merge)
{
    mergePerson = std::move(merge);
}

void TFrmPersonenSuchen::SetRunner(std::function<int(TFrmPersonenSuchen &)> run)
{
    personenRunner = std::move(run);
}

TFrmPersonenSuchen::TFrmPersonenSuchen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPersonenSuchen"));
    setWindowTitle(QStringLiteral("Suche von Personen-Namen"));
    SetHelpContext(this, PersonSearchHelpContext);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Suche in Personen-Gruppe:"), this), 0, 0);
    CBPersGruppe = new QComboBox(this);
    CBPersGruppe->setObjectName(QStringLiteral("CBPersGruppe"));
    top->addWidget(CBPersGruppe, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Nachname:"), this), 1, 0);
    EdtNachname = new QLineEdit(this);
    EdtNachname->setObjectName(QStringLiteral("EdtNachname"));
    top->addWidget(EdtNachname, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Vorname:"), this), 2, 0);
    EdtVorname = new QLineEdit(this);
    EdtVorname->setObjectName(QStringLiteral("EdtVorname"));
    top->addWidget(EdtVorname, 2, 1);
    layout->addLayout(top);
    const QStringList modes { QString(), QStringLiteral("Exakte Übereinstimmung"),
        QStringLiteral("Lautmäßige Übereinstimmung"), QStringLiteral("nur Wortanfang") };
    auto *groups = new QHBoxLayout;
    RGNachname = ModeGroup(this, QStringLiteral("Nachname: "), ModesNachname, modes, 1);
    RGNachname->setObjectName(QStringLiteral("RGNachname"));
    RGVorname = ModeGroup(this, QStringLiteral("Vorname: "), ModesVorname, modes, 1);
    RGVorname->setObjectName(QStringLiteral("RGVorname"));
    RGVerknuepfung = ModeGroup(this, QStringLiteral("Übereinstimmung bei ..."), Verknuepfung,
        { QStringLiteral("Vor- UND Nachname"), QStringLiteral("Vor- ODER Nachname") }, 0);
    RGVerknuepfung->setObjectName(QStringLiteral("RGVerknuepfung"));
    groups->addWidget(RGNachname);
    groups->addWidget(RGVorname);
    groups->addWidget(RGVerknuepfung);
    layout->addLayout(groups);
    auto *buttons = new QHBoxLayout;
    BtnNeueSuche = new QPushButton(QStringLiteral("&Neue Suche starten"), this);
    BtnNeueSuche->setObjectName(QStringLiteral("BtnNeueSuche"));
    BtnNeueSuche->setToolTip(
        QStringLiteral("Löscht das angezeigte Suchergebnis und~startet eine neue Suche."));
    BtnNeueSuche->setDefault(true);
    BtnWeitereSuche = new QPushButton(QStringLiteral("Suchergebnis &erweitern"), this);
    BtnWeitereSuche->setObjectName(QStringLiteral("BtnWeitereSuche"));
    BtnWeitereSuche->setToolTip(
        QStringLiteral("Startet eine erneute Suche und~erweitert das vorhandene Suchergebnis."));
    BtnGeheZu = new QPushButton(QStringLiteral("&Gehe zu Person"), this);
    BtnGeheZu->setObjectName(QStringLiteral("BtnGeheZu"));
    BtnGeheZu->setToolTip(QStringLiteral(
        "Schließt das aktuelle Fenster und~zeigt im vorhergehenden Fenster die markierte Person an."));
    BtnZusammenfuehren = new QPushButton(QStringLiteral("&Zusammenführen"), this);
    BtnZusammenfuehren->setObjectName(QStringLiteral("BtnZusammenfuehren"));
    BtnZusammenfuehren->setToolTip(QStringLiteral("Führt die markierten Personen zusammen."));
    BtnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    // A help button opens the window's own help and leaves it open.
    BtnHilfe = new TImgButton(bkHelp, this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    BtnHilfe->setText(QStringLiteral("&Hilfe"));
    for (QPushButton *b :
        { BtnNeueSuche, BtnWeitereSuche, BtnGeheZu, BtnZusammenfuehren, BtnSchliessen, BtnHilfe })
        buttons->addWidget(b);
    layout->addLayout(buttons);
    auto *result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("Suchergebnis:"), this));
    TxtErgebnis = new QLabel(this);
    TxtErgebnis->setObjectName(QStringLiteral("TxtErgebnis"));
    TxtErgebnis->hide();
    result->addWidget(TxtErgebnis, 1);
    layout->addLayout(result);
    LVErgebnis = new QListWidget(this);
    LVErgebnis->setObjectName(QStringLiteral("LVErgebnis"));
    // Rows are placed by PersonItem's comparison, so a new hit can shift the others. Keep item
    // pointers rather than row numbers.
    LVErgebnis->setSortingEnabled(true);
    LVErgebnis->setToolTip(QStringLiteral("Weitere Funktionen mit der rechten Maustaste ..."));
    LVErgebnis->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(LVErgebnis, 1);

    PMErgebnis = new QMenu(this);
    PMErgebnis->setObjectName(QStringLiteral("PMErgebnis"));
    MIAendern = PMErgebnis->addAction(QStringLiteral("Ändern der ausgewählten Person"));
    MILoeschen = PMErgebnis->addAction(QStringLiteral("Löschen der ausgewählten Person"));
    PMErgebnis->addSeparator();
    MIZusammen = PMErgebnis->addAction(QStringLiteral("Person wird zusammengeführt mit ..."));
    MIBehalten = PMErgebnis->addAction(QStringLiteral("... dieser (ausgewählten) Person"));
    PMErgebnis->addSeparator();
    MIMarkeWeg = PMErgebnis->addAction(QStringLiteral("Markierung entfernen"));

    // Merge fills the three %s in this order: the lead words, the names to merge away, and the
    // name of the person to keep.
    DlgZusammenfuehren
        = MakeMessage(this, "DlgZusammenfuehren", QStringLiteral("Bestätigung"), mtConfirmation,
            { QStringLiteral("%s %s"), QStringLiteral("mit der Person \"%s\""),
                QStringLiteral("zusammengeführt werden?") },
            { mbYes, mbNo });

    Connect(EdtNachname, &QLineEdit::textChanged, this, &TFrmPersonenSuchen::UpdateControls);
    Connect(EdtVorname, &QLineEdit::textChanged, this, &TFrmPersonenSuchen::UpdateControls);
    // Entry numbers count only within their group, so rows and m_kept lose their meaning when
    // another group is picked. The activated signal comes from the user's choice alone;
    // setCurrentIndex in Execute does not clear the list.
    Connect(CBPersGruppe, &QComboBox::activated, this, [this] {
        LVErgebnis->clear();
        m_kept = 0;
        UpdateControls();
    });
    Connect(BtnNeueSuche, &QPushButton::clicked, this, [this] { RunSearch(false); });
    Connect(BtnWeitereSuche, &QPushButton::clicked, this, [this] { RunSearch(true); });
    Connect(BtnZusammenfuehren, &QPushButton::clicked, this, &TFrmPersonenSuchen::Merge);
    Connect(BtnGeheZu, &QPushButton::clicked, this, &QDialog::accept);
    Connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    Connect(LVErgebnis, &QListWidget::itemSelectionChanged, this, &TFrmPersonenSuchen::UpdateControls);
    Connect(LVErgebnis, &QListWidget::itemDoubleClicked, this, &TFrmPersonenSuchen::ChangeSelected);
    Connect(LVErgebnis, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (LVErgebnis->count() == 0)
            return;
        QListWidgetItem *item = LVErgebnis->currentItem();
        // This sets all entries by whether there is a current row; the two with stricter
        // conditions must be set afterwards, or this loop would overwrite them.
        for (QAction *a : PMErgebnis->actions())
            a->setEnabled(item != nullptr);
        // Offered for flag 1 only; flag 2 moves when another row is chosen to be kept.
        MIMarkeWeg->setEnabled(item && Flag(item) == 1);
        // Deleting needs the organizing window, which keeps its trees in step.
        MILoeschen->setEnabled(item && deletePerson);
        PMErgebnis->popup(LVErgebnis->mapToGlobal(at));
    });
    Connect(PMErgebnis, &QMenu::triggered, this, [this](QAction *a) {
        QListWidgetItem *item = LVErgebnis->currentItem();
        if (!item)
            return;
        if (a == MIAendern)
            ChangeSelected();
        else if (a == MILoeschen)
            DeleteSelected();
        else if (a == MIZusammen)
            SetFlag(item, 1);
        else if (a == MIBehalten)
            SetFlag(item, 2);
        else if (a == MIMarkeWeg)
            SetFlag(item, 0);
    });
    UpdateControls();
}

TFrmPersonenSuchen::~TFrmPersonenSuchen() = default;

int TFrmPersonenSuchen::Flag(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole + 1).toInt() : 0;
}

// Execute stores the group pointers in the combo box, which does not own them. With nothing
// selected the data is invalid and the result is null.
TPersInfo *TFrmPersonenSuchen::Group() const
{
    return static_cast<TPersInfo *>(CBPersGruppe->currentData().value<void *>());
}

// Mode 1 searches for the exact last name of ref, mode 2 for its exact first name, mode 3 for
// either name by sound; mode 4 lists the person itself, and another value presets nothing. ref is
// overwritten only when the window is accepted with a current row and a group; otherwise it stays
// as it was and the result is false.
bool TFrmPersonenSuchen::Execute(TPoolRef &ref, int mode)
{
    CBPersGruppe->clear();
    for (int i = 1; i < PersCategoryCount(); ++i) {
        TPersInfo *group = PersCategoryAt(i);
        CBPersGruppe->addItem(group->name, QVariant::fromValue(static_cast<void *>(group)));
    }
    // The group is taken from ref, else from the last run, else the one numbered 1. On a first run
    // with no category in ref, wanted is -1, nothing matches, and the second loop picks number 1.
    // If that is missing too, the index stays -1 and no group is selected.
    int wanted = PoolRefCategory(ref);
    if (wanted <= 0)
        wanted = previousGroup;
    int index = -1;
    for (int i = 0; i < CBPersGruppe->count(); ++i) {
        if (static_cast<TPersInfo *>(CBPersGruppe->itemData(i).value<void *>())->number == wanted)
            index = i;
    }
    if (index < 0) {
        for (int i = 0; i < CBPersGruppe->count(); ++i)
            if (static_cast<TPersInfo *>(CBPersGruppe->itemData(i).value<void *>())->number == 1)
                index = i;
    }
    CBPersGruppe->setCurrentIndex(index);
    QString first;
    QString last;
    PersRefNameParts(ref, first, last);
    switch (mode) {
    case 1:
        // The texts are set before the search because their change handler enables the mode
        // groups, and RunSearch ignores a disabled one. Here the first name is cleared, so only
        // the last name's mode counts.
        EdtNachname->setText(last);
        EdtVorname->clear();
        Verknuepfung->button(0)->setChecked(true);
        ModesNachname->button(1)->setChecked(true);
        RunSearch(false);
        break;
    case 2:
        EdtVorname->setText(first);
        EdtNachname->clear();
        Verknuepfung->button(0)->setChecked(true);
        ModesVorname->button(1)->setChecked(true);
        RunSearch(false);
        break;
    case 3:
        EdtNachname->setText(last);
        EdtVorname->setText(first);
        Verknuepfung->button(1)->setChecked(true);
        ModesNachname->button(2)->setChecked(true);
        ModesVorname->button(2)->setChecked(true);
        RunSearch(true);
        break;
    case 4: {
        // Null means the person is already listed; that row then keeps its flag. A new row gets
        // flag 1, so the user only has to find the person to keep.
        QListWidgetItem *item = addPerson(PoolRefEntry(ref), last, first);
        if (item) {
            SetFlag(item, 1);
            LVErgebnis->setCurrentItem(item);
        }
        break;
    }
    default:
        break;
    }
    UpdateControls();
    // The modes were set for this search: Tab enters each radio group at
    // its checked button, not where Qt left the group's stop before.
    SetTabOrderByLayout(this);
    CenterOnMainForm(this);
    const int result = personenRunner ? personenRunner(*this) : exec();
    // Remembered however the window was closed, so a cancelled run also sets the next default.
    if (TPersInfo *group = Group())
        previousGroup = group->number;
    if (result != QDialog::Accepted || !LVErgebnis->currentItem() || !Group())
        return false;
    ref = MakePoolRef(Group()->number, LVErgebnis->currentItem()->data(Qt::UserRole).toInt());
    return true;
}

// Derives the enabled states from the texts and rows, so it has to run after each change to
// either. RunSearch reads the states of the three mode groups as input, which makes them more than
// display. Merging needs at least one row with flag 1 and one with flag 2.
void TFrmPersonenSuchen::UpdateControls()
{
    const bool last = !EdtNachname->text().isEmpty();
    const bool first = !EdtVorname->text().isEmpty();
    RGNachname->setEnabled(last);
    RGVorname->setEnabled(first);
    RGVerknuepfung->setEnabled(last && first);
    BtnNeueSuche->setEnabled(last || first);
    BtnWeitereSuche->setEnabled((last || first) && LVErgebnis->count() > 0);
    BtnGeheZu->setEnabled(LVErgebnis->currentItem() != nullptr);
    bool merged = false;
    bool kept = false;
    for (int i = 0; i < LVErgebnis->count(); ++i) {
        merged |= Flag(LVErgebnis->item(i)) == 1;
        kept |= Flag(LVErgebnis->item(i)) == 2;
    }
    BtnZusammenfuehren->setEnabled(merged && kept);
}

// Adds a row unless the number is already listed, in which case it returns null; this lets an
// extended search repeat earlier hits. The number and flag are set before the row enters the list,
// which then owns it.
QListWidgetItem *TFrmPersonenSuchen::addPerson(int number, const QString &last, const QString &first)
{
    for (int i = 0; i < LVErgebnis->count(); ++i) {
        if (LVErgebnis->item(i)->data(Qt::UserRole).toInt() == number)
            return nullptr;
    }
    auto *item = new PersonItem(DisplayName(last, first));
    item->setData(Qt::UserRole, number);
    item->setData(Qt::UserRole + 1, 0);
    LVErgebnis->addItem(item);
    return item;
}

// With extend, the rows and their flags stay and new hits join them; without it, the list and
// m_kept are reset together. The wait cursor set here must be restored at the end, so an early
// return in between would leave it on.
void TFrmPersonenSuchen::RunSearch(bool extend)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TxtErgebnis->setText(QStringLiteral("Suche läuft ..."));
    TxtErgebnis->show();
    BtnGeheZu->setEnabled(false);
    if (!extend) {
        m_kept = 0;
        LVErgebnis->clear();
    }
    // Compared with the count afterwards to see whether something new came in. With 5 rows and two
    // hits that are both listed, the count stays 5 and the message says nothing was found.
    const int before = LVErgebnis->count();
    TPersonQuery query;
    query.Nachname = EdtNachname->text();
    query.Vorname = EdtVorname->text();
    // A disabled group stands for an empty name and sends mode 0. With only a last name entered,
    // VornameMode is 0 and Oder is false, whatever buttons are still checked.
    query.NachnameMode = RGNachname->isEnabled() ? ModesNachname->checkedId() : 0;
    query.VornameMode = RGVorname->isEnabled() ? ModesVorname->checkedId() : 0;
    query.Oder = RGVerknuepfung->isEnabled() && Verknuepfung->checkedId() == 1;
    for (const TPersonHit &hit : FindPersons(Group(), query))
        addPerson(hit.Number, hit.Nachname, hit.Vorname);
    if (LVErgebnis->count() > before)
        TxtErgebnis->hide();
    else
        TxtErgebnis->setText(QStringLiteral("Keine Übereinstimmungen gefunden!"));
    UpdateControls();
    QApplication::restoreOverrideCursor();
}

// Many rows can have flag 1, but only one flag 2. Giving out flag 2 first clears the earlier
// holder through a nested call, which also zeroes m_kept; the new reference must therefore be
// stored after that loop. A row that changes from 2 to another flag takes m_kept with it.
void TFrmPersonenSuchen::SetFlag(QListWidgetItem *item, int flag)
{
    const int number = item->data(Qt::UserRole).toInt();
    if (flag == 2) {
        for (int i = 0; i < LVErgebnis->count(); ++i)
            if (Flag(LVErgebnis->item(i)) == 2)
                SetFlag(LVErgebnis->item(i), 0);
        if (Group())
            m_kept = MakePoolRef(Group()->number, number);
    } else if (Flag(item) == 2) {
        m_kept = 0;
    }
    item->setData(Qt::UserRole + 1, flag);
    // Rebuilt from the plain name, so the old mark is replaced and marks do not pile up.
    item->setText(FlagMark(flag) + PlainName(item));
    UpdateControls();
}

// Merges the rows with flag 1 into the one with flag 2 after a confirmation. It changes nothing
// when the group, either kind of row or the user's yes is lacking.
void TFrmPersonenSuchen::Merge()
{
    TPersInfo *group = Group();
    if (!group || m_kept == 0)
        return;
    QStringList merged;
    QList<QListWidgetItem *> items;
    QListWidgetItem *kept = nullptr;
    const auto plain = PlainName;
    for (int i = 0; i < LVErgebnis->count(); ++i) {
        QListWidgetItem *item = LVErgebnis->item(i);
        if (Flag(item) == 1) {
            items.append(item);
            // Each name brings its own line break, so two persons appear below the lead words on
            // separate lines.
            merged.append(QStringLiteral("\n") + plain(item));
        } else if (Flag(item) == 2) {
            kept = item;
        }
    }
    if (items.isEmpty() || !kept)
        return;
    const QString lead
        = items.size() > 1 ? QStringLiteral("Sollen die Personen") : QStringLiteral("Soll die Person");
    if (DlgZusammenfuehren->ExecuteFmt({ lead, merged.join(QString()), plain(kept) }) != mrYes)
        return;
    const int keptNumber = PoolRefEntry(m_kept);
    // The rows were gathered beforehand because taking one out shifts the numbers of those below.
    // takeItem gives up the list's ownership, hence the delete.
    for (QListWidgetItem *item : items) {
        const int merged = item->data(Qt::UserRole).toInt();
        // Through the model's operation, so that the link hook and every
        // view of the changed recordings hear of it.
        const auto merge = mergePerson ? mergePerson : MergePerson;
        merge(MakePoolRef(group->number, merged), MakePoolRef(group->number, keptNumber));
        delete LVErgebnis->takeItem(LVErgebnis->row(item));
    }
    // The kept person stays listed without its mark, ready for another merge.
    SetFlag(kept, 0);
    m_kept = 0;
    UpdateControls();
}

// Lets the dialog edit the entry, then reads the name back from the pool, as the row holds a copy.
// NameRole is set before the text, which is built from it; the flag and its mark survive the
// change.
void TFrmPersonenSuchen::ChangeSelected()
{
    QListWidgetItem *item = LVErgebnis->currentItem();
    TPersInfo *group = Group();
    if (!item || !group)
        return;
    TDlgPersonenAendern dialog(this);
    QString text;
    if (!dialog.Execute(group, item->data(Qt::UserRole).toInt(), true, text))
        return;
    QString first;
    QString last;
    group->pool->NameParts(item->data(Qt::UserRole).toInt(), first, last);
    item->setData(NameRole, first.isEmpty() ? last : last + QStringLiteral(", ") + first);
    item->setText(FlagMark(Flag(item)) + PlainName(item));
    LVErgebnis->sortItems();
}

// Removes the row only after deletePerson has reported success, so a refusal leaves the list as it
// was. The plain name is passed on, without the flag's mark.
void TFrmPersonenSuchen::DeleteSelected()
{
    QListWidgetItem *item = LVErgebnis->currentItem();
    TPersInfo *group = Group();
    if (!item || !group)
        return;
    const TPoolRef ref = MakePoolRef(group->number, item->data(Qt::UserRole).toInt());
    const bool gone = deletePerson && deletePerson(ref, PlainName(item));
    if (!gone)
        return;
    // m_kept must not go on naming a person that was just deleted.
    if (Flag(item) == 2)
        m_kept = 0;
    delete LVErgebnis->takeItem(LVErgebnis->row(item));
    BtnGeheZu->setEnabled(false);
    UpdateControls();
}
