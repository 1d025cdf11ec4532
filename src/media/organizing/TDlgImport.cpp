/*
 * Asks how a media import treats duplicate numbers and where the imported media go, and stores the
 * answer in the global MediaImportOptions. The constructor builds three groups of radio buttons
 * and connects them. Execute then fills the combos from the open database, preselects project and
 * location and runs the dialog. OK leads to accepted, which reads the widgets, writes the options
 * and only then closes with mrOk. After a cancel the options keep their former values. Places
 * travel as numbers in the combos' item data, not as pointers.
 */
#include "TDlgImport.h"

#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "MediaModel.h"
#include "TImgButton.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "XMLImport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>

namespace {

QRadioButton *Option(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QComboBox *Combo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// A group of the three place options with the place's combo, which starts
// below the first option (checked).
struct PlaceGroup
{
    QGroupBox *box;
    QRadioButton *toChosen, *ifMissing, *create;
    QComboBox *combo;
    QVBoxLayout *layout;
};

PlaceGroup MakePlaceGroup(
    QWidget *parent, const std::array<const char *, 5> &names, const std::array<QString, 4> &captions)
{
    PlaceGroup g {};
    g.box = new QGroupBox(captions[0], parent);
    g.box->setObjectName(QString::fromLatin1(names[0]));
    g.toChosen = Option(g.box, names[1], captions[1]);
    g.ifMissing = Option(g.box, names[2], captions[2]);
    g.create = Option(g.box, names[3], captions[3]);
    g.combo = Combo(g.box, names[4]);
    // Checked here, before the constructor connects the toggled signals, so that setting the
    // default runs no handler.
    g.toChosen->setChecked(true);
    g.layout = new QVBoxLayout(g.box);
    for (QWidget *w : std::initializer_list<QWidget *> { g.toChosen, g.combo, g.ifMissing, g.create })
        g.layout->addWidget(w);
    return g;
}

// One option of a group is checked at a time, so two buttons tell three modes apart: the first
// checked gives Chosen, the second KeepUnlessMissing, and neither means the third, KeepOrCreate.
TImportPlaceMode PlaceMode(const QRadioButton *toPlace, const QRadioButton *ifMissing)
{
    if (toPlace->isChecked())
        return TImportPlaceMode::Chosen;
    return ifMissing->isChecked() ? TImportPlaceMode::KeepUnlessMissing : TImportPlaceMode::KeepOrCreate;
}

} // namespace

TDlgImport::TDlgImport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgImport"));
    setWindowTitle(QStringLiteral("Importieren von Medien-Informationen ..."));

    GBNummern = new QGroupBox(QStringLiteral("Bei doppelten Medien-Nummern:"), this);
    GBNummern->setObjectName(QStringLiteral("GBNummern"));
    LbNummern = new QLabel(QStringLiteral("Wenn die Nummer eines importierten Mediums bereits\n"
                                          "in der aktuellen Datenbank vorhanden ist ..."),
        GBNummern);
    // All four number options have GBNummern as their parent; Qt makes radio buttons exclusive
    // among siblings, so this keeps them apart from the two place groups.
    RBNrFragen = Option(GBNummern, "RBNrFragen", QStringLiteral("... für neue Medium-Nummer nachfragen."));
    RBNrPraefix = Option(GBNummern, "RBNrPraefix",
        QStringLiteral("... neue fortlaufende Nummer mit folgendem Präfix erzeugen:"));
    CBPraefix = Combo(GBNummern, "CBPraefix");
    CBPraefix->setEditable(true);
    // With an inserting policy, Enter would add typed text to the list. New prefixes go through
    // AddMediumPrefix in accepted instead, and Execute fills the list from MediumPrefixes.
    CBPraefix->setInsertPolicy(QComboBox::NoInsert);
    // The default completer of an editable combo would extend typed text to a listed prefix, so a
    // shorter new prefix that begins like an old one could turn into the old one.
    CBPraefix->setCompleter(nullptr);
    CBPraefix->setMinimumWidth(70);
    RBNrNeuNummer = Option(GBNummern, "RBNrNeuNummer",
        QStringLiteral("... eventuellen Präfix beibehalten und neue fortlaufende Nummer erzeugen."));
    RBNrErsetzen = Option(GBNummern, "RBNrErsetzen",
        QStringLiteral("... vorhandenes Medium komplett löschen und durch importiertes Medium ersetzen."));
    RBNrFragen->setChecked(true);
    auto *numbers = new QVBoxLayout(GBNummern);
    numbers->addWidget(LbNummern);
    numbers->addWidget(RBNrFragen);
    auto *prefixRow = new QHBoxLayout;
    prefixRow->addWidget(RBNrPraefix);
    prefixRow->addWidget(CBPraefix);
    prefixRow->addStretch();
    numbers->addLayout(prefixRow);
    numbers->addWidget(RBNrNeuNummer);
    numbers->addWidget(RBNrErsetzen);

    const PlaceGroup projects = MakePlaceGroup(this,
        { "GBProjekte", "RBZuProjekt", "RBGgfProjekt", "RBNeuProjekt", "CBProjekt" },
        { QStringLiteral("Zuordnung zu den Projekten:"),
            QStringLiteral("Alle importierten Medien\nzu folgendem Projekt zuordnen:"),
            QStringLiteral(
                "Importiertes Projekt beibehalten;\nwenn dieses nicht vorhanden ist\noder ein Medium keinem "
                "Projekt zugeordnet ist, \nMedium zu folgenden Projekt zuordnen:"),
            QStringLiteral(
                "Importiertes Projekt beibehalten;\nwenn dieses nicht vorhanden ist, dieses neu anlegen.") });
    // The PlaceGroup only carries pointers out of the helper. The widgets belong to their Qt
    // parents, and from here on the class works with its own members.
    GBProjekte = projects.box;
    RBZuProjekt = projects.toChosen;
    RBGgfProjekt = projects.ifMissing;
    RBNeuProjekt = projects.create;
    CBProjekt = projects.combo;
    m_projectLayout = projects.layout;
    const PlaceGroup locations = MakePlaceGroup(this,
        { "GBStandorte", "RBZuStandort", "RBGgfStandort", "RBNeuStandort", "CBStandort" },
        { QStringLiteral("Zuordnung zu den Standorten:"),
            QStringLiteral("Alle importierten Medien\nzu folgendem Standort zuordnen:"),
            QStringLiteral(
                "Importierten Standort beibehalten;\nwenn dieser nicht vorhanden ist oder\nein Medium keinem "
                "Standort zugeordnet ist,\nMedium zu folgenden Standort zuordnen:"),
            QStringLiteral("Importierten Standort beibehalten;\nwenn dieser nicht vorhanden ist, diesen neu "
                           "anlegen.") });
    GBStandorte = locations.box;
    RBZuStandort = locations.toChosen;
    RBGgfStandort = locations.ifMissing;
    RBNeuStandort = locations.create;
    CBStandort = locations.combo;
    m_locationLayout = locations.layout;

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // OK closes once the options are set.
    BtnOK->SetModalResult(0);
    BtnOK->setDefault(true);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetModalResult(mrCancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(GBNummern);
    column->addWidget(GBProjekte);
    column->addWidget(GBStandorte);
    column->addStretch();
    column->addLayout(buttons);
    resize(500, 535);

    // A change of option toggles two buttons, the old one off and the new one on, so the handler
    // runs twice. It only reads the current state, which makes the repetition harmless.
    for (QRadioButton *option : { RBNrFragen, RBNrPraefix, RBNrNeuNummer, RBNrErsetzen })
        Connect(option, &QRadioButton::toggled, this, [this] { RBNrFragenClick(); });
    for (QRadioButton *option : { RBZuProjekt, RBGgfProjekt, RBNeuProjekt })
        Connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            // Only the option being switched on acts; the one being switched off would otherwise
            // draw the combo back below itself.
            if (on)
                placeOptionClicked(m_projectLayout, CBProjekt, option, RBZuProjekt, RBGgfProjekt);
        });
    for (QRadioButton *option : { RBZuStandort, RBGgfStandort, RBNeuStandort })
        Connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                placeOptionClicked(m_locationLayout, CBStandort, option, RBZuStandort, RBGgfStandort);
        });
    Connect(CBPraefix->lineEdit(), &QLineEdit::editingFinished, this, &TDlgImport::CBPraefixExit);
    // Typed prefixes are upper case, as the medium numbers show them.
    Connect(CBPraefix->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited comes from typing only, not from setText, so the correction below does not
        // call this handler again.
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Typing b between the letters of AC gives AbC
            // with the cursor at 2; after the change to ABC it is put back to 2, and typing goes
            // on in the middle.
            const int cursor = CBPraefix->lineEdit()->cursorPosition();
            CBPraefix->lineEdit()->setText(upper);
            CBPraefix->lineEdit()->setCursorPosition(cursor);
        }
    });
    Connect(BtnOK, &QAbstractButton::clicked, this, &TDlgImport::accepted);
}

void TDlgImport::RBNrFragenClick()
{
    // The combo needs both its option and a database that uses prefixes. Execute calls this too,
    // because the setting comes from the database and not from a toggle.
    CBPraefix->setEnabled(RBNrPraefix->isChecked() && DatabaseSettings.Prefix);
}

void TDlgImport::CBPraefixExit()
{
    // Runs when the field is left and once more from accepted, so the stored prefix has no blanks
    // at either end however OK was reached.
    const QString trimmed = CBPraefix->currentText().trimmed();
    if (trimmed != CBPraefix->currentText())
        CBPraefix->setEditText(trimmed);
}

void TDlgImport::placeOptionClicked(QVBoxLayout *layout, QComboBox *combo, QRadioButton *chosen,
    QRadioButton *toPlace, QRadioButton *ifMissing)
{
    // An option that is neither of the first two is the one that creates missing places, and that
    // one needs no place from the combo.
    if (chosen != toPlace && chosen != ifMissing) {
        combo->hide();
        return;
    }
    // Taken out first, because the index of the chosen option depends on the combo's own position.
    // With the order first option, combo, second option, the second has index 2; without the combo
    // it has 1, and the combo goes in at 2, right below it.
    layout->removeWidget(combo);
    layout->insertWidget(layout->indexOf(chosen) + 1, combo);
    combo->show();
}

bool TDlgImport::Execute(TProjektInfo *project, TStandortInfo *location)
{
    const bool prefixes = DatabaseSettings.Prefix;
    CBPraefix->clear();
    CBPraefix->addItems(MediumPrefixes());
    // The first entry added to an empty combo becomes current and shows in the edit line; emptying
    // the text leaves no listed prefix proposed.
    CBPraefix->setEditText(QString());
    // At least one character can be typed: a stored length of 0 gives 1, a length of 3 stays 3.
    CBPraefix->lineEdit()->setMaxLength(qMax(1, DatabaseSettings.PrefixLength));
    RBNrPraefix->setEnabled(prefixes);
    // No option is toggled before the dialog shows, so the combo's enabled state is set by hand.
    RBNrFragenClick();

    CBProjekt->clear();
    for (int i = 0; i < ProjekteByName.Count(); ++i) {
        const TProjektInfo *each = ProjekteByName.Item<TProjektInfo>(i);
        // The number goes along as item data. Preselection and accepted go by it, so two projects
        // of the same name stay distinct.
        CBProjekt->addItem(each->Bezeichnung, each->LfdNr);
    }
    const TProjektInfo *preset = project ? project : OhneProjekt();
    // A number that is not listed gives -1 and so index 0, the first project. In an empty combo
    // index 0 does not exist, the current index stays -1, and accepted stores NotChosen.
    CBProjekt->setCurrentIndex(qMax(0, CBProjekt->findData(preset ? preset->LfdNr : 0)));

    // "<Keine Zuordnung>" first: media may also come without a location.
    CBStandort->clear();
    CBStandort->addItem(StandortKeineZuordnung()->Name, StandortKeineZuordnung()->LfdNr);
    for (int i = 0; i < StandorteByName.Count(); ++i) {
        const TStandortInfo *each = StandorteByName.Item<TStandortInfo>(i);
        CBStandort->addItem(each->Name, each->LfdNr);
    }
    // Without a location from the caller the default location is proposed. A number that is not
    // found falls back on index 0, the entry for no assignment.
    const TStandortInfo *presetLocation = location ? location : DefaultStandort();
    CBStandort->setCurrentIndex(qMax(0, CBStandort->findData(presetLocation ? presetLocation->LfdNr : 0)));

    // The options keep the state the constructor gave them, which sends no signal any more, so
    // both combos are placed here for the options as they stand.
    placeOptionClicked(m_projectLayout, CBProjekt,
        RBNeuProjekt->isChecked()       ? RBNeuProjekt
            : RBGgfProjekt->isChecked() ? RBGgfProjekt
                                        : RBZuProjekt,
        RBZuProjekt, RBGgfProjekt);
    placeOptionClicked(m_locationLayout, CBStandort,
        RBNeuStandort->isChecked()       ? RBNeuStandort
            : RBGgfStandort->isChecked() ? RBGgfStandort
                                         : RBZuStandort,
        RBZuStandort, RBGgfStandort);
    CenterOnMainForm(this);
    // Returns only when the dialog ends; mrOk comes from accepted, after the options are written.
    return exec() == mrOk;
}

void TDlgImport::accepted()
{
    CBPraefixExit();
    TMediaImportOptions &options = MediaImportOptions;
    options.Prefix = CBPraefix->currentText();
    // The search compares whole texts with their case, so a prefix already in the list is not
    // added a second time.
    if (CBPraefix->findText(options.Prefix) < 0)
        AddMediumPrefix(options.Prefix);
    options.ProjectNr
        = CBProjekt->currentIndex() >= 0 ? CBProjekt->currentData().toInt() : TMediaImportOptions::NotChosen;
    options.LocationNr = CBStandort->currentIndex() >= 0 ? CBStandort->currentData().toInt()
                                                         : TMediaImportOptions::NotChosen;
    // With none of these three checked the mode is Ask, which belongs to the option the
    // constructor checks.
    options.NumberMode = RBNrPraefix->isChecked() ? TImportNumberMode::ChosenPrefix
        : RBNrNeuNummer->isChecked()              ? TImportNumberMode::ImportedPrefix
        : RBNrErsetzen->isChecked()               ? TImportNumberMode::Replace
                                                  : TImportNumberMode::Ask;
    options.ProjectMode = PlaceMode(RBZuProjekt, RBGgfProjekt);
    options.LocationMode = PlaceMode(RBZuStandort, RBGgfStandort);
    // Must stay last: it ends exec in Execute, whose caller then relies on the options.
    done(mrOk);
}

bool AskImportOptions(QWidget *owner, TProjektInfo *project, TStandortInfo *location)
{
    // A new dialog for each question, so the radio buttons start from the constructor's defaults
    // and not from the last answer.
    TDlgImport dialog(owner);
    return dialog.Execute(project, location);
}
