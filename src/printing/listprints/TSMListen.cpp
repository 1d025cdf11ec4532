/*
 * Sets up and prints the multi-line list: a primary order, a second order within it, the fields,
 * limits, margins, fonts and filters. The id of the primary order's button is also the index of
 * its page in NBSort2, in PageGroups and in sortPages(), so these sequences must stay in step.
 * DatabaseOpened() restores the choices, with both levels of sorting packed into one binary value,
 * and SaveSettings() writes them back in the same layout. Options() gathers the widget state, and
 * run() passes it on with the range and the filters it is given.
 */
#include "TSMListen.h"

#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "ListPrintCommands.h"
#include "TFieldTreeView.h"
#include "TListFilterGroup.h"
#include "TListFontPanel.h"
#include "TMyMemIniFile.h"

#include <QtEndian>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

// One page of second-level orders: the value of its "page" property, the object name and title of
// its group box, and its radio buttons. The texts are read as UTF-8, which the umlauts need.
struct SortPage
{
    const char *page;
    const char *group;
    const char *caption;
    // The position of an item is its button id, which is stored in the database and handed out as
    // PageItem. Inserting or reordering items would change the meaning of values already stored.
    std::vector<const char *> items;
    // Must be a valid index into items, because the constructor uses the button found for it
    // without a test.
    int initial;
};

// The table is built on the first call and then shared. The position of a page is the id of the
// primary order it belongs to: page 4, "Projekte", is shown for button 4.
const std::vector<SortPage> &sortPages()
{
    static const std::vector<SortPage> pages {
        { "Nummern", "RGSort20", "", { "nach Positionen", "nach Titeln" }, 0 },
        { "Titeln", "RGSort21",
            "Bei Buchstabenwechsel: ", { "normal weiter", "Trennlinie", "Lücke", "neue Seite" }, 1 },
        { "Kategorien", "RGSort22", "innerhalb der Kategorien: ",
            { "nach Medien-Nummern", "nach Titeln", "nach Klassifizierungen", "nach Projekten",
                "nach Aufnahme-Datum" },
            1 },
        { "Klassen", "RGSort23", "innerhalb der Klassifizierungen:",
            { "nach Medien-Nummern", "nach Titeln", "nach Kategorien", "nach Projekte",
                "nach Aufnahme-Datum" },
            0 },
        { "Projekte", "RGSort25", "innerhalb der Projekte: ",
            { "nach Medien-Nummern", "nach Titeln", "nach Kategorien", "nach Klassifizierungen",
                "nach Aufnahme-Datum" },
            0 },
        { "AufnDatum", "RGSort24", "innerhalb des Aufnahme-Datums: ",
            { "nach Medien-Nummern", "nach Titeln", "nach Kategorien", "nach Klassifizierungen",
                "nach Projekte" },
            0 },
        { "Videonormen", "RGSort26", "innerhalb der Videonormen: ",
            { "nach Medien-Nummern", "nach Titeln", "nach Kategorien", "nach Klassifizierungen",
                "nach Projekte", "nach Aufnahme-Datum" },
            0 },
        { "MedienArten", "RGSort27", "innerhalb der Medien-Arten: ",
            { "nach Medien-Nummern", "nach Titeln", "nach Kategorien", "nach Klassifizierungen",
                "nach Projekte", "nach Aufnahme-Datum" },
            0 },
    };
    return pages;
}

// "Sortierung": the primary order, the value of the first page's group
// (1 "nach Positionen", 2 "nach Titeln"), then the items of the other
// pages in the order RGSort21, 22, 23, 24, 25, 26, 27; our pages stand in
// the order of the primary orders, where RGSort25 comes before RGSort24.
constexpr int SortValues = 9;
// Entry i - 2 gives the page for stored value i. Value 5 belongs to page 5 (RGSort24) and value 6
// to page 4 (RGSort25). Page 0 is absent because it is stored separately as value 1.
constexpr size_t StoredPage[SortValues - 2] = { 1, 2, 3, 5, 4, 6, 7 };

} // namespace

TSMListen::TSMListen(QWidget *parent)
    : TListPrintTab(parent)
{
    setObjectName(QStringLiteral("TSMListen"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(rangeHost(), 0, 0, 1, 3);

    auto *primary = new QGroupBox(QStringLiteral("Sortiert nach "), this);
    primary->setObjectName(QStringLiteral("RGSort10"));
    auto *primaryLayout = new QVBoxLayout(primary);
    RGSort10 = new QButtonGroup(this);
    // The index of a caption becomes the button id, the page index and, in Options(), the value
    // cast to TMultiLineOrder. A new order needs its place in each of them, and in the loop bound
    // below.
    const char *orders[] = { "Medien-Nummern", "Titeln", "Kategorien", "Klassifizierungen", "Projekte",
        "Aufnahme-Datum", "Videonormen", "Medien-Arten" };
    for (int i = 0; i < 8; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(orders[i]), primary);
        RGSort10->addButton(button, i);
        primaryLayout->addWidget(button);
    }
    RGSort10->button(0)->setChecked(true);
    layout->addWidget(primary, 1, 0);

    NBSort2 = new QStackedWidget(this);
    NBSort2->setObjectName(QStringLiteral("NBSort2"));
    for (size_t p = 0; p < sortPages().size(); ++p) {
        const SortPage &page = sortPages()[p];
        auto *box = new QGroupBox(QString::fromUtf8(page.caption), NBSort2);
        box->setObjectName(QString::fromLatin1(page.group));
        auto *boxLayout = new QVBoxLayout(box);
        PageGroups[p] = new QButtonGroup(box);
        for (size_t i = 0; i < page.items.size(); ++i) {
            auto *button = new QRadioButton(QString::fromUtf8(page.items[i]), box);
            // The buttons of the first page get object names of their own; on the other pages just
            // the group box has one.
            if (p == 0)
                button->setObjectName(
                    i == 0 ? QStringLiteral("RBSort20Pos") : QStringLiteral("RBSort20Titel"));
            PageGroups[p]->addButton(button, int(i));
            boxLayout->addWidget(button);
        }
        PageGroups[p]->button(page.initial)->setChecked(true);
        boxLayout->addStretch(1);
        box->setProperty("page", QString::fromLatin1(page.page));
        NBSort2->addWidget(box);
    }
    // idClicked reports clicks by the user and not setChecked() from code, so DatabaseOpened() has
    // to switch the page itself.
    Connect(RGSort10, &QButtonGroup::idClicked, NBSort2, &QStackedWidget::setCurrentIndex);
    layout->addWidget(NBSort2, 1, 1);

    TVMZListe = new TFieldTreeView(ftMultiLine, this);
    // Stored at once on a change, so SaveSettings() leaves the field set out.
    TVMZListe->OnChange = [this] { SavePrintSet(QStringLiteral("TVMZListe"), TVMZListe->Fields()); };
    TVMZListe->setMinimumSize(240, 160);

    // The orders, the options and the filters over the width of the tab,
    // so that a screen 768 pixels high shows the whole tab.
    auto *options = new QWidget(this);
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    CBMZLAlphaSort
        = new QCheckBox(QStringLiteral("Auch bei festgelegter Rangfolge alphabetisch sortieren."), options);
    CBMZLAlphaSort->setObjectName(QStringLiteral("CBMZLAlphaSort"));
    optionLayout->addWidget(CBMZLAlphaSort);
    auto *limits = new QHBoxLayout;
    limits->addWidget(limitGroup(QStringLiteral("Ausgabe von Personen:"), RBMzlPersAlle, RBMzlPersNur,
        IIMzlPers, CBMzlPersMehrere, "Pers"));
    limits->addWidget(limitGroup(QStringLiteral("Ausgabe von Stichworten:"), RBMzlStwAlle, RBMzlStwNur,
        IIMzlStw, CBMzlStwMehrere, "Stw"));
    optionLayout->addLayout(limits);
    optionLayout->addWidget(marginRow("FIMListLinks", "FIMListRechts", FIMListLinks, FIMListRechts));
    optionLayout->addWidget(fontHost());
    optionLayout->addStretch(1);
    layout->addWidget(options, 1, 2);
    layout->addWidget(GBFilter, 2, 0, 1, 2);
    layout->addWidget(TVMZListe, 2, 2);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(2, 1);
}

// Builds one limit group and hands its widgets back through the reference parameters. The prefix
// goes into the object names: "Pers" gives RBMzlPersAlle, RBMzlPersNur, IIMzlPers and
// CBMzlPersMehrere.
QGroupBox *TSMListen::limitGroup(const QString &caption, QRadioButton *&all, QRadioButton *&only,
    QSpinBox *&count, QCheckBox *&wrap, const char *prefix)
{
    auto *box = new QGroupBox(caption, this);
    auto *grid = new QGridLayout(box);
    const QString name = QString::fromLatin1(prefix);
    all = new QRadioButton(QStringLiteral("alle"), box);
    all->setObjectName(QStringLiteral("RBMzl") + name + QStringLiteral("Alle"));
    only = new QRadioButton(QStringLiteral("nur die ersten"), box);
    only->setObjectName(QStringLiteral("RBMzl") + name + QStringLiteral("Nur"));
    count = new QSpinBox(box);
    count->setObjectName(QStringLiteral("IIMzl") + name);
    // A new spin box stands at 0, so this also lifts its value to 2. As the handler is not
    // connected yet, "nur die ersten" stays unticked.
    count->setRange(2, 999);
    wrap = new QCheckBox(QStringLiteral("ggf. mehrere Zeilen"), box);
    wrap->setObjectName(QStringLiteral("CBMzl") + name + QStringLiteral("Mehrere"));
    // Ticked before the connection below is made; the wrap box is enabled from the start, so the
    // two already agree.
    all->setChecked(true);
    // The wrap choice belongs to "alle" and sits below it, indented, so that
    // the group stays narrow.
    grid->addWidget(all, 0, 0, 1, 2);
    grid->addWidget(wrap, 1, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(only, 2, 0);
    grid->addWidget(count, 2, 1);
    QCheckBox *wrapBox = wrap;
    QRadioButton *onlyButton = only;
    // The new state of "alle" directly enables or greys the wrap box. Its tick stays when greyed,
    // so Options() must test both.
    Connect(all, &QRadioButton::toggled, wrapBox, &QWidget::setEnabled);
    Connect(count, &QSpinBox::valueChanged, onlyButton, [onlyButton] { onlyButton->setChecked(true); });
    return box;
}

void TSMListen::DatabaseOpened()
{
    TListPrintTab::DatabaseOpened();
    // Freed before the test for DatabaseIni, so the early return does not leak the set.
    TVarSet stored = VarSetCreate(255);
    ReadPrintSet(QStringLiteral("TVMZListe"), stored);
    TVMZListe->Rebuild(stored);
    VarSetFree(stored);
    if (!DatabaseIni)
        return;
    const TMyMemIniFile &ini = *DatabaseIni;
    // Left uninitialised: the values may be used only when ReadBinary() reports success. Otherwise
    // the orders already chosen stay as they are.
    qint32 sort[SortValues];
    if (ini.ReadBinary(listSection(), QStringLiteral("Sortierung"), sort, int(sizeof sort))) {
        // An id without a button is ignored and the current choice kept, so a stored 7 for a page
        // of five items does no harm to the group.
        auto choose = [](QButtonGroup *group, qint32 id) {
            if (QAbstractButton *button = group->button(id))
                button->setChecked(true);
        };
        choose(RGSort10, qFromLittleEndian(sort[0]));
        // This value counts from 1 while button ids count from 0: a stored 2 picks id 1, "nach
        // Titeln". A stored 0 becomes -1, which matches no button.
        choose(PageGroups[0], qFromLittleEndian(sort[1]) - 1);
        for (int i = 2; i < SortValues; ++i)
            choose(PageGroups[StoredPage[i - 2]], qFromLittleEndian(sort[i]));
    }
    // Brings up the page for the restored order, as choose() does not trigger idClicked.
    // checkedId() is -1 when nothing is ticked, hence the lower bound.
    NBSort2->setCurrentIndex(std::max(0, RGSort10->checkedId()));
    CBMZLAlphaSort->setChecked(ini.ReadBool(listSection(), QStringLiteral("MZLAlphaSort"), false));
    // The counts first: entering one chooses "nur die ersten".
    IIMzlStw->setValue(ini.ReadInteger(listSection(), QStringLiteral("Stichworte"), 2));
    // The radio choices set below have the last word, so a count that ticked "nur die ersten" does
    // not outlive a stored "alle".
    IIMzlPers->setValue(ini.ReadInteger(listSection(), QStringLiteral("Personen"), 2));
    (ini.ReadBool(listSection(), QStringLiteral("RBMzlStwNur"), false) ? RBMzlStwNur : RBMzlStwAlle)
        ->setChecked(true);
    (ini.ReadBool(listSection(), QStringLiteral("RBMzlPersNur"), false) ? RBMzlPersNur : RBMzlPersAlle)
        ->setChecked(true);
    // Restored even if "nur die ersten" has greyed the box, so the tick is there again when "alle"
    // is chosen.
    CBMzlStwMehrere->setChecked(ini.ReadBool(listSection(), QStringLiteral("CBMzlStwMehrere"), false));
    CBMzlPersMehrere->setChecked(ini.ReadBool(listSection(), QStringLiteral("CBMzlPersMehrere"), false));
    loadMargins(listSection(), QStringLiteral("RandLinks"), QStringLiteral("RandRechts"), FIMListLinks,
        FIMListRechts);
}

TMultiLineListOptions TSMListen::Options() const
{
    TMultiLineListOptions options;
    options.Primary = TMultiLineOrder(std::max(0, RGSort10->checkedId()));
    // The choices of all pages are handed over, not just that of the page shown; Primary tells
    // which page was on view.
    for (size_t p = 0; p < PageGroups.size(); ++p)
        options.PageItem[p] = std::max(0, PageGroups[p]->checkedId());
    options.AlphaSort = CBMZLAlphaSort->isChecked();
    options.MarginLeft = FIMListLinks->value();
    options.MarginRight = FIMListRechts->value();
    // 0 stands for no limit; the spin box cannot produce it, as its range starts at 2.
    options.PersonLimit = RBMzlPersNur->isChecked() ? IIMzlPers->value() : 0;
    options.KeywordLimit = RBMzlStwNur->isChecked() ? IIMzlStw->value() : 0;
    // Wrapping counts only together with "alle". With "nur die ersten" chosen, a tick left in the
    // greyed box gives false.
    options.PersonWrap = RBMzlPersAlle->isChecked() && CBMzlPersMehrere->isChecked();
    options.KeywordWrap = RBMzlStwAlle->isChecked() && CBMzlStwMehrere->isChecked();
    options.Fields = TVMZListe->Fields();
    options.LabelFont = PnFonts->LabelFont;
    options.ValueFont = PnFonts->ValueFont;
    // The ends of the range go in as text here, while run() passes the media themselves
    // separately.
    options.FromNumber = MediumNumberText(From());
    options.ToNumber = MediumNumberText(To());
    return options;
}

bool TSMListen::run(const TListFilters &filters)
{
    return RunMultiLineList(this, From(), To(), filters, Options());
}

void TSMListen::SaveSettings()
{
    // Stands before the test for DatabaseIni, so it is called with or without one.
    saveFilters();
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    // Must mirror the layout read in DatabaseOpened(): nine 32-bit values, 36 bytes, stored as
    // little-endian so that the byte order of the machine does not matter.
    qint32 sort[SortValues];
    sort[0] = qToLittleEndian(qint32(std::max(0, RGSort10->checkedId())));
    // Shifted to count from 1: "nach Positionen", id 0, is written as 1. The reading side takes
    // the 1 off again.
    sort[1] = qToLittleEndian(qint32(std::max(0, PageGroups[0]->checkedId()) + 1));
    // The same table as in reading, so the order survives the round trip: for i = 6 it yields page
    // 4, the choice within "Projekte".
    for (int i = 2; i < SortValues; ++i)
        sort[i] = qToLittleEndian(qint32(std::max(0, PageGroups[StoredPage[i - 2]]->checkedId())));
    ini.WriteBinary(listSection(), QStringLiteral("Sortierung"), sort, int(sizeof sort));
    ini.WriteBool(listSection(), QStringLiteral("MZLAlphaSort"), CBMZLAlphaSort->isChecked());
    ini.WriteBool(listSection(), QStringLiteral("RBMzlStwNur"), RBMzlStwNur->isChecked());
    ini.WriteBool(listSection(), QStringLiteral("RBMzlPersNur"), RBMzlPersNur->isChecked());
    ini.WriteBool(listSection(), QStringLiteral("CBMzlStwMehrere"), CBMzlStwMehrere->isChecked());
    ini.WriteBool(listSection(), QStringLiteral("CBMzlPersMehrere"), CBMzlPersMehrere->isChecked());
    // The counts are written even while "alle" is chosen, so the numbers are kept for later.
    ini.WriteInteger(listSection(), QStringLiteral("Stichworte"), IIMzlStw->value());
    ini.WriteInteger(listSection(), QStringLiteral("Personen"), IIMzlPers->value());
    saveMargins(listSection(), QStringLiteral("RandLinks"), QStringLiteral("RandRechts"), FIMListLinks,
        FIMListRechts);
}
