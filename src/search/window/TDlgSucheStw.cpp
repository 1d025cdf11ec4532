/*
 * Lets the user enter a term with search options and moves the matching keyword texts from one
 * string list to another. ErweiterteStichwortSuche builds the dialog, runs it through the
 * installed runner or exec, and calls Search only after it was accepted with a term that is not
 * blank. Search reads the options straight from the controls, so the dialog must still exist then.
 * Both lists belong to the caller and are changed in place.
 */
#include "TDlgSucheStw.h"

#include "ControlTag.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "KeywordTextSearch.h"
#include "LayoutTabOrder.h"
#include "TDynSet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// While this is empty, the dialog runs through exec.
std::function<int(TDlgSucheStw &)> runner;

} // namespace

void SetSucheStwRunner(std::function<int(TDlgSucheStw &)> run)
{
    runner = std::move(run);
}

TDlgSucheStw::TDlgSucheStw(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSucheStw"));
    setWindowTitle(QStringLiteral("Erweiterte Stichwort-Suche ..."));
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PnSuch"));
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Suchbegriff:"), panel), 0, 0);
    EdtSuch = new QLineEdit(panel);
    EdtSuch->setObjectName(QStringLiteral("EdtSuch"));
    grid->addWidget(EdtSuch, 0, 1, 1, 4);
    CBGanz = new QCheckBox(QStringLiteral("Ganzes Wort"), panel);
    CBGanz->setObjectName(QStringLiteral("CBGanz"));
    CBKlein = new QCheckBox(QStringLiteral("A = a"), panel);
    CBKlein->setObjectName(QStringLiteral("CBKlein"));
    CBKlein->setChecked(true);
    grid->addWidget(CBGanz, 1, 1);
    grid->addWidget(CBKlein, 1, 2);
    static const char *const names[] = { "RBExakt", "RBAnfang", "RBEnde", "RBBeliebig" };
    static constexpr const char16_t *captions[] = { u"Exakt", u"Anfang", u"Ende", u"Beliebig" };
    auto *group = new QButtonGroup(panel);
    for (int i = 0; i < 4; ++i) {
        Modes[size_t(i)] = new QRadioButton(QString::fromUtf16(captions[i]), panel);
        Modes[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        // The tag is the mode number that Search reads back: "Exakt" has 1, "Beliebig" has 4.
        SetControlTag(Modes[size_t(i)], i + 1);
        group->addButton(Modes[size_t(i)]);
        grid->addWidget(Modes[size_t(i)], 2, 1 + i);
    }
    Modes[3]->setChecked(true);
    layout->addWidget(panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSuchen = new QPushButton(QStringLiteral("&Suchen"), this);
    BtnSuchen->setObjectName(QStringLiteral("BtnSuchen"));
    BtnSuchen->setDefault(true);
    // The field starts empty and its handler runs only on a change, so the button has to start
    // disabled.
    BtnSuchen->setEnabled(false);
    BtnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    buttons->addWidget(BtnSuchen);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    Connect(EdtSuch, &QLineEdit::textChanged, this,
        [this](const QString &text) { BtnSuchen->setEnabled(!text.trimmed().isEmpty()); });
    Connect(BtnSuchen, &QPushButton::clicked, this, &QDialog::accept);
    Connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Tab enters the position buttons at the checked one, "Beliebig".
    SetTabOrderByLayout(this);
}

void TDlgSucheStw::Search(const TDynSet &groups, QStringList &setList, QStringList &chooser) const
{
    TextSearchTerm term;
    term.Text = EdtSuch->text();
    term.WholeWord = CBGanz->isChecked();
    term.IgnoreCase = CBKlein->isChecked();
    // The button group is exclusive, so one mode applies; with the default left alone, term.Mode
    // becomes 4.
    for (QRadioButton *mode : Modes)
        if (mode->isChecked())
            term.Mode = quint8(ControlTag(mode));
    for (const QString &text : FindKeywordTexts(term, groups)) {
        // setList grows within this loop, so a match is also compared with those just added: after
        // "Hund", a further "hund" is skipped and stays in the chooser.
        const bool listed = std::any_of(setList.begin(), setList.end(),
            [&](const QString &item) { return item.compare(text, Qt::CaseInsensitive) == 0; });
        if (listed)
            continue;
        setList.append(text);
        // Compares exactly, unlike the test above, so an entry in other case stays.
        chooser.removeAll(text);
    }
}

bool ErweiterteStichwortSuche(
    QWidget *owner, const TDynSet &groups, QStringList &setList, QStringList &chooser)
{
    TDlgSucheStw dialog(owner);
    CenterOnMainForm(&dialog);
    const int result = runner ? runner(dialog) : dialog.exec();
    // The term is tested again because a runner can return Accepted without going through the
    // button, which is disabled for a blank term.
    if (result != QDialog::Accepted || dialog.EdtSuch->text().trimmed().isEmpty())
        return false;
    dialog.Search(groups, setList, chooser);
    return true;
}
