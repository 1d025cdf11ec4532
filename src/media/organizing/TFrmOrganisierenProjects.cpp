// The project editor of the project page: a project's name, short name,
// period and comment, checked before the model stores them.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "ImageButtonKinds.h"
#include "OrganizingMenus.h"
#include "OrganizingQuestion.h"
#include "ProjectEditing.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TPartialDate.h"
#include "TPlaceTreeView.h"
#include "TProjektInfo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// QLineEdit cuts text beyond its maximum length whether it is typed or set, so the editor hands on
// names of at most 30 characters and short names of at most 3.
constexpr int NameLength = 30;
constexpr int KuerzelLength = 3;

// A date of 0 or less counts as no date and gives an empty string, so an open beginning or end
// shows as an empty field.
QString DateText(TPartialDate date)
{
    QString text;
    if (date > 0)
        FormatPartialDate(date, false, text);
    return text;
}

// Leaving a date field shows what was understood; an unreadable entry
// becomes empty.
void Reformat(QLineEdit *edit)
{
    // Parsing and then formatting puts the entry into the one form DateText produces, which is
    // also the form showProjectFields uses for stored dates.
    edit->setText(DateText(ParsePartialDate(edit->text().trimmed())));
}

TImgButton *MakeButton(TImgButtonKind kind, QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new TImgButton(kind, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    return button;
}

} // namespace

// Builds the group box from the three command buttons above and the panel PnProjekt below. The
// panel holds the input fields together with the two confirming buttons, so enabling or disabling
// that one widget switches the whole form. TVProjekte must exist before this runs, because its
// selection is connected here and setProjectEditing enables or disables it.
QWidget *TFrmOrganisieren::buildProjectEditor(QWidget *page)
{
    GBProjekt = new QGroupBox(QStringLiteral("Projekt: "), page);
    GBProjekt->setObjectName(QStringLiteral("GBProjekt"));
    BtnPrjNeu = MakeButton(bkNew, GBProjekt, "BtnPrjNeu", QStringLiteral("&Neu"));
    BtnPrjAendern = MakeButton(bkEdit, GBProjekt, "BtnPrjAendern", QStringLiteral("&Ändern"));
    BtnPrjLoeschen = MakeButton(bkDelete, GBProjekt, "BtnPrjLoeschen", QStringLiteral("&Löschen"));
    PnProjekt = new QWidget(GBProjekt);
    PnProjekt->setObjectName(QStringLiteral("PnProjekt"));
    // A maxLength of 0 leaves the field at Qt's own limit. The date fields use it, since their
    // text is judged by the parser and not by its length.
    const auto edit = [this](const char *name, int maxLength) {
        auto *line = new QLineEdit(PnProjekt);
        line->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            line->setMaxLength(maxLength);
        return line;
    };
    EdtPrjBez = edit("EdtPrjBez", NameLength);
    EdtPrjKuerzel = edit("EdtPrjKuerzel", KuerzelLength);
    EdtPrjBeginn = edit("EdtPrjBeginn", 0);
    EdtPrjEnde = edit("EdtPrjEnde", 0);
    MmPrjKommentar = new QPlainTextEdit(PnProjekt);
    MmPrjKommentar->setObjectName(QStringLiteral("MmPrjKommentar"));
    // Tab goes on to "Übernehmen", as in the other windows' memos: Qt's memo
    // would keep the focus and store a tab the user never meant.
    MmPrjKommentar->setTabChangesFocus(true);
    MmPrjKommentar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnPrjUebernehmen = MakeButton(bkOK, PnProjekt, "BtnPrjUebernehmen", QStringLiteral("&Übernehmen"));
    BtnPrjVerwerfen = MakeButton(bkCancel, PnProjekt, "BtnPrjVerwerfen", QStringLiteral("&Verwerfen"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnPrjNeu);
    buttons->addWidget(BtnPrjAendern);
    buttons->addWidget(BtnPrjLoeschen);
    buttons->addStretch();
    auto *form = new QFormLayout(PnProjekt);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Bezeichnung:"), EdtPrjBez);
    form->addRow(QStringLiteral("Kürzel:"), EdtPrjKuerzel);
    form->addRow(QStringLiteral("Beginn:"), EdtPrjBeginn);
    form->addRow(QStringLiteral("Ende:"), EdtPrjEnde);
    form->addRow(QStringLiteral("Kommentar:"), MmPrjKommentar);
    auto *confirm = new QHBoxLayout;
    confirm->addStretch();
    confirm->addWidget(BtnPrjUebernehmen);
    confirm->addWidget(BtnPrjVerwerfen);
    form->addRow(confirm);
    auto *column = new QVBoxLayout(GBProjekt);
    column->addLayout(buttons);
    column->addWidget(PnProjekt, 1);
    GBProjekt->setMinimumWidth(300);

    Connect(BtnPrjNeu, &QAbstractButton::clicked, this, &TFrmOrganisieren::BtnPrjNeuClick);
    Connect(BtnPrjAendern, &QAbstractButton::clicked, this, &TFrmOrganisieren::BtnPrjAendernClick);
    Connect(BtnPrjLoeschen, &QAbstractButton::clicked, this, &TFrmOrganisieren::BtnPrjLoeschenClick);
    Connect(BtnPrjUebernehmen, &QAbstractButton::clicked, this, &TFrmOrganisieren::BtnPrjUebernehmenClick);
    Connect(BtnPrjVerwerfen, &QAbstractButton::clicked, this, &TFrmOrganisieren::BtnPrjVerwerfenClick);
    for (QLineEdit *line : { EdtPrjBeginn, EdtPrjEnde })
        Connect(line, &QLineEdit::editingFinished, this, [line] { Reformat(line); });
    // "&Übernehmen" is the panel's default button, "&Verwerfen" its cancel
    // button.
    for (QLineEdit *line : { EdtPrjBez, EdtPrjKuerzel, EdtPrjBeginn, EdtPrjEnde })
        Connect(line, &QLineEdit::returnPressed, this, [this] {
            if (m_projectEditing)
                BtnPrjUebernehmenClick();
        });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), PnProjekt);
    // Escape works only while the focus is in the panel or one of its children, so elsewhere in
    // the window the key is not taken by this shortcut.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    Connect(escape, &QShortcut::activated, this, [this] {
        if (m_projectEditing)
            BtnPrjVerwerfenClick();
    });
    Connect(TVProjekte, &QTreeWidget::itemSelectionChanged, this, &TFrmOrganisieren::projectNodeChosen);
    // The editor starts in viewing mode. Both calls touch the buttons, the panel and the fields,
    // so they have to come after all of these were created.
    setProjectEditing(false);
    showProjectFields();
    return GBProjekt;
}

// The editor remembers the number of a project, not a pointer, and looks it up anew on each call.
// A project that has gone meanwhile therefore gives null instead of a stale pointer. The number of
// the project found is compared once more, so a lookup that answers with a different project
// counts as none.
TProjektInfo *TFrmOrganisieren::CurrentProject() const
{
    if (m_currentProject < 0)
        return nullptr;
    TProjektInfo *project = NodeProjekt({ 0, m_currentProject });
    return project && project->LfdNr == m_currentProject ? project : nullptr;
}

// Takes over the project of the selected node. While a project is edited the call does nothing,
// otherwise a selection change would overwrite the fields the user is filling in.
void TFrmOrganisieren::projectNodeChosen()
{
    if (m_projectEditing)
        return;
    QTreeWidgetItem *item = TVProjekte->currentItem();
    // Climbs to the top node, because only that one stands for a project: choosing a node below
    // project 7 also makes 7 the current number. Without a current item the number becomes -1,
    // which CurrentProject turns into null.
    while (item && item->parent())
        item = item->parent();
    m_currentProject = item ? TPlaceTreeView::NodeOf(item).number : -1;
    showProjectFields();
}

// Loads the fields from the model and drops whatever was typed in them. Without a current project
// they all become empty, which is how the form for a new project gets its blank start.
void TFrmOrganisieren::showProjectFields()
{
    const TProjektInfo *project = CurrentProject();
    EdtPrjBez->setText(project ? project->Bezeichnung : QString());
    EdtPrjKuerzel->setText(project ? project->Kuerzel : QString());
    EdtPrjBeginn->setText(project ? DateText(project->Beginn) : QString());
    EdtPrjEnde->setText(project ? DateText(project->Ende) : QString());
    MmPrjKommentar->setPlainText(project ? project->Kommentar : QString());
    // OhneProjekt() can be selected and its fields are shown, but it is not a project the user may
    // change or delete, so both buttons stay off for it.
    const bool real = project && project != OhneProjekt();
    BtnPrjAendern->setEnabled(!m_projectEditing && real);
    BtnPrjLoeschen->setEnabled(!m_projectEditing && real);
}

// Switches between viewing and editing, which exclude each other: while the panel is enabled, the
// tree and the three command buttons are disabled, and the reverse, except that changing and
// deleting also need a real project. The fields keep their contents, so callers that need other
// values call showProjectFields themselves.
void TFrmOrganisieren::setProjectEditing(bool on)
{
    m_projectEditing = on;
    BtnPrjNeu->setEnabled(!on);
    TVProjekte->setEnabled(!on);
    PnProjekt->setEnabled(on);
    const TProjektInfo *project = CurrentProject();
    const bool real = project && project != OhneProjekt();
    BtnPrjAendern->setEnabled(!on && real);
    BtnPrjLoeschen->setEnabled(!on && real);
    // The view cannot be left while a project is edited.
    if (TFrmMenue *menu = FrmMenue())
        menu->EnableActions(!on);
}

void TFrmOrganisieren::BtnPrjNeuClick()
{
    // The number -1 marks a new project: CurrentProject gives null, showProjectFields empties the
    // form, and BtnPrjUebernehmenClick later passes null on to the store. The selection in the
    // tree stays as it is, so that discarding can return to it.
    m_currentProject = -1;
    // The panel has to be enabled before the focus is set, because a disabled widget does not
    // accept it.
    setProjectEditing(true);
    showProjectFields();
    EdtPrjBez->setFocus();
}

// The popup menu calls this as well as the button, so the conditions are tested again here. The
// fields already show the project since it was chosen and need no reloading.
void TFrmOrganisieren::BtnPrjAendernClick()
{
    const TProjektInfo *project = CurrentProject();
    if (!project || project == OhneProjekt())
        return;
    setProjectEditing(true);
    EdtPrjEnde->setFocus();
}

// Deletes nothing itself: it names the project's node, level 0 with the project's number, and
// leaves the question and the deletion to AskDeletePlace.
void TFrmOrganisieren::BtnPrjLoeschenClick()
{
    const TProjektInfo *project = CurrentProject();
    if (project && project != OhneProjekt())
        AskDeletePlace(TVProjekte, { 0, project->LfdNr }, false);
}

// Checks the entries and stores them. Each fault shows its message, puts the focus on the field
// concerned and returns with edit mode still on, so no input is lost. Only a successful store ends
// the editing.
void TFrmOrganisieren::BtnPrjUebernehmenClick()
{
    if (!m_projectEditing)
        return;
    // Enter in a date field leads here directly through returnPressed, so this does not rely on
    // the field having been reformatted on leaving. What is parsed below is then exactly what the
    // user sees.
    Reformat(EdtPrjBeginn);
    Reformat(EdtPrjEnde);
    TProjektFields fields;
    fields.Bezeichnung = EdtPrjBez->text();
    fields.Kuerzel = EdtPrjKuerzel->text();
    fields.Beginn = ParsePartialDate(EdtPrjBeginn->text());
    fields.Ende = ParsePartialDate(EdtPrjEnde->text());
    fields.Kommentar = MmPrjKommentar->toPlainText();
    // Null means a new project; both the check and the store get it in this form.
    TProjektInfo *project = CurrentProject();
    // The two texts fill the placeholders in order. For a short name the message reads "Es gibt
    // bereits ein anderes Projekt mit dem gleichen Kürzel!" followed by "Die Kürzel müssen sich
    // unterscheiden."
    const auto notUnique = [this](const QString &with, const QString &plural, QLineEdit *field) {
        Ask(this, "DlgDoppelterWert", QStringLiteral("Wert nicht eindeutig!"), mtInformation,
            { QStringLiteral("Es gibt bereits ein anderes Projekt mit "), QStringLiteral("%s!"), QString(),
                QStringLiteral("Die %s müssen sich unterscheiden."),
                QStringLiteral("Bitte ändern Sie die Eingabe.") },
            { mbOK }, { with, plural });
        field->setFocus();
    };
    switch (CheckProjektFields(project, fields)) {
    case TProjektFieldsFault::EmptyName:
        Ask(this, "DlgLeereEingabe", QStringLiteral("Leere Eingabe!"), mtInformation,
            { QStringLiteral("Ein Eintrag ohne Bezeichnung ist nicht zulässig!"), QString(),
                QStringLiteral("Bitte geben Sie eine Bezeichnung ein.") },
            { mbOK, mbCancel }, {});
        EdtPrjBez->setFocus();
        return;
    case TProjektFieldsFault::NameTaken:
        notUnique(QStringLiteral("der gleichen Bezeichnung"), QStringLiteral("Bezeichnungen"), EdtPrjBez);
        return;
    case TProjektFieldsFault::KuerzelTaken:
        notUnique(QStringLiteral("dem gleichen Kürzel"), QStringLiteral("Kürzel"), EdtPrjKuerzel);
        return;
    case TProjektFieldsFault::PeriodReversed:
        Ask(this, "DlgZeitraum", QStringLiteral("Warnung!"), mtWarning,
            { QStringLiteral("Der Beginn des Projektes muss"),
                QStringLiteral("vor dem Ende des Projektes liegen."), QString(),
                QStringLiteral("Ändern Sie die Angaben bei \"Beginn\" und/oder \"Ende\"!"), QString(),
                QStringLiteral("(Falls das Ende noch nicht bekannt ist, "),
                QStringLiteral("so lassen Sie das Feld einfach leer.)") },
            { mbOK }, {});
        EdtPrjBeginn->setFocus();
        return;
    case TProjektFieldsFault::None:
        break;
    }
    // Has to be noted before the next line, which replaces the null pointer with the stored
    // project.
    const bool created = project == nullptr;
    project = StoreProjektFields(project, fields);
    // When nothing was stored, edit mode stays on and the entries remain in the fields.
    if (!project)
        return;
    // The number comes first, because setProjectEditing uses it to decide which buttons to enable.
    // Edit mode in turn must be over before the tree is touched, since projectNodeChosen ignores
    // selection changes as long as it is on.
    m_currentProject = project->LfdNr;
    setProjectEditing(false);
    // A new project has no node yet, so the tree is filled again and the node selected. For a
    // changed one it is enough to replace the node's text, which leaves the rest of the tree
    // alone.
    if (created) {
        TVProjekte->Fill();
        TVProjekte->SelectNode({ 0, project->LfdNr }, false);
    } else {
        TVProjekte->SetNodeText({ 0, project->LfdNr }, project->Bezeichnung);
    }
    showProjectFields();
}

// Leaves edit mode first, because projectNodeChosen would otherwise return at once. After "Neu"
// the number is still -1, so the project is taken from the tree's selection again; after "Ändern"
// the number is still valid and the stored values simply replace the typed ones.
void TFrmOrganisieren::BtnPrjVerwerfenClick()
{
    if (!m_projectEditing)
        return;
    setProjectEditing(false);
    if (!CurrentProject()) {
        // The project of the selected node is shown again.
        projectNodeChosen();
        return;
    }
    showProjectFields();
}

// Adds the same commands as the buttons, under the same conditions, so that the menu cannot start
// a second edit or one of OhneProjekt().
void TFrmOrganisieren::addProjectMenuItems(QMenu *menu)
{
    AddMenuCommand(menu, this, "MI_Projekte_Neu", QStringLiteral("Neues Projekt"), !m_projectEditing,
        [this] { BtnPrjNeuClick(); });
    const TProjektInfo *project = CurrentProject();
    AddMenuCommand(menu, this, "MI_Projekte_Aendern", QStringLiteral("Ändern ..."),
        !m_projectEditing && project && project != OhneProjekt(), [this] { BtnPrjAendernClick(); });
}
