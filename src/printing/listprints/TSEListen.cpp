/*
 * Lets the user set up a single-line list of six columns and hands the setup to RunSingleLineList.
 * There are three list kinds, and columns, margins, sort directions, heads and filters are stored
 * separately for each under keys built from m_shownKind. Changing the kind therefore saves under
 * the old one first, and then showKind sets the defaults and lays the stored values over them.
 * Options reads the controls afresh for a print, and SaveSettings stores the kind shown together
 * with the settings that all kinds share.
 */
#include "TSEListen.h"

#include "Colors.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "ListPrintCommands.h"
#include "StringHelpers.h"
#include "TListFilterGroup.h"
#include "TListFontPanel.h"
#include "TMyMemIniFile.h"

#include <QtEndian>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Key 0 is a column without content, and 3, 4, 9 and 10 are the start and length columns of the
// scene and music lists. None of these can be sorted by, so their sort button is disabled and
// their caption is set in italics.
bool hasSortOrder(int key)
{
    return key > 0 && key != 3 && key != 4 && key != 9 && key != 10;
}

// The columns a list kind starts with: normal list "Medien-Nr./Pos.",
// "Aufn.-Titel", "Kategorie", "Datum", "Aufn.-Länge", "Projekt"; scene list
// "Szenentitel", "Start[abs]", "S-Länge", "Medien-Nr.", "Aufn.-Titel",
// "Zeitraum"; music list "Musiktitel", "Interpret", "Start[abs]", "M-Länge",
// "Medien-Nr.", "Aufn.-Titel".
constexpr int DefaultColumns[3][6]
    = { { 13, 17, 18, 21, 23, 33 }, { 1, 3, 4, 12, 17, 20 }, { 5, 6, 9, 10, 12, 17 } };

// k-Spalten: per column the items of content, attribute and colour, then
// the width: -1 "Automatisch", -2 "Überschrift", else the mm typed.
constexpr int ColumnValues = 4;
// Both codes are negative so that they stay apart from widths in mm, which share the same stored
// value.
constexpr int WidthAuto = -1;
constexpr int WidthCaption = -2;

const QString FormSection = QStringLiteral("FrmDrucken");

} // namespace

TSEListen::TSEListen(QWidget *parent)
    : TListPrintTab(parent)
{
    setObjectName(QStringLiteral("TSEListen"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(rangeHost(), 0, 0, 1, 2);

    auto *kinds = new QGroupBox(QStringLiteral("Listen-Art: "), this);
    kinds->setObjectName(QStringLiteral("RGEListenArt"));
    auto *kindLayout = new QVBoxLayout(kinds);
    auto *kindGroup = new QButtonGroup(this);
    const char *kindNames[] = { "normale Liste", "Szenen-Liste", "Musik-Liste" };
    for (int i = 0; i < 3; ++i) {
        RGEListenArt[size_t(i)] = new QRadioButton(QString::fromUtf8(kindNames[i]), kinds);
        kindGroup->addButton(RGEListenArt[size_t(i)], i);
        kindLayout->addWidget(RGEListenArt[size_t(i)]);
    }
    RGEListenArt[0]->setChecked(true);
    // idClicked comes from clicks and not from setChecked, so selecting a button in code changes
    // nothing by itself. A click on the kind already shown is ignored; otherwise it would reload
    // the stored values over unsaved changes.
    Connect(kindGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (TListKind(id) == m_shownKind)
            return;
        // Both saves must run before showKind, because their keys depend on m_shownKind.
        // Afterwards the old kind's columns and filters would be stored under the new kind.
        saveColumns();
        saveFilters();
        showKind(TListKind(id));
    });
    layout->addWidget(kinds, 1, 0);

    auto *columns = new QWidget(this);
    auto *grid = new QGridLayout(columns);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList heads { QStringLiteral("Spalteninhalt"), QStringLiteral("Schriftattribut"),
        QStringLiteral("Schriftfarbe"), QStringLiteral("Spaltenbreite (mm)") };
    for (int i = 0; i < heads.size(); ++i)
        grid->addWidget(new QLabel(heads.at(i), columns), 0, i + 1);
    for (int c = 0; c < 6; ++c) {
        // The first column's controls have no number in their names, the others count from 2:
        // CBSpInhalt, CBSpInhalt2, up to CBSpInhalt6.
        const QString suffix = c == 0 ? QString() : QString::number(c + 1);
        grid->addWidget(new QLabel(QStringLiteral("Spalte %1").arg(c + 1), columns), c + 1, 0);
        auto make = [&](const char *name) {
            auto *box = new QComboBox(columns);
            box->setObjectName(QString::fromLatin1(name) + suffix);
            box->setProperty("Tag", c + 1);
            return box;
        };
        CBSpInhalt[size_t(c)] = make("CBSpInhalt");
        CBSpAttribut[size_t(c)] = make("CBSpAttribut");
        CBSpAttribut[size_t(c)]->addItems({ QStringLiteral("Vorgabe"), QStringLiteral("Normal"),
            QStringLiteral("Fett"), QStringLiteral("Kursiv"), QStringLiteral("Fett/Kursiv") });
        CBSpFarbe[size_t(c)] = make("CBSpFarbe");
        for (int colour = 1; colour <= 17; ++colour) {
            QPixmap square(16, 16);
            // Item i of the box stands for entry i + 1 of ColorChoices. The last one, entry 17 at
            // index 16, is drawn black instead of in its own Color value and is the preset.
            square.fill(colour == 17 ? QColor(Qt::black) : ColorToQColor(ColorChoices[size_t(colour)].Color));
            CBSpFarbe[size_t(c)]->addItem(QIcon(square), ColorChoices[size_t(colour)].Name);
        }
        CBSpFarbe[size_t(c)]->setCurrentIndex(16);
        CBSpBreite[size_t(c)] = make("CBSpBreite");
        CBSpBreite[size_t(c)]->setEditable(true);
        CBSpBreite[size_t(c)]->addItems({ QStringLiteral("Automatisch"), QStringLiteral("Überschrift") });
        Connect(CBSpBreite[size_t(c)]->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
            QComboBox *box = CBSpBreite[size_t(c)];
            bool number = false;
            // A whole number or the text of an item may stay. Anything else, such as "12a", falls
            // back to "Automatisch" when the field is left.
            box->currentText().trimmed().toInt(&number);
            if (!number && box->findText(box->currentText()) < 0)
                box->setCurrentIndex(0);
        });
        grid->addWidget(CBSpInhalt[size_t(c)], c + 1, 1);
        grid->addWidget(CBSpAttribut[size_t(c)], c + 1, 2);
        grid->addWidget(CBSpFarbe[size_t(c)], c + 1, 3);
        grid->addWidget(CBSpBreite[size_t(c)], c + 1, 4);
        Connect(
            CBSpInhalt[size_t(c)], &QComboBox::currentIndexChanged, this, [this, c] { columnChanged(c); });
    }
    BtnSortAbst1 = new QToolButton(columns);
    BtnSortAbst2 = new QToolButton(columns);
    // The two sort buttons stand in the rows of columns 1 and 2, the only columns that decide the
    // order.
    int row = 1;
    for (QToolButton *button : { BtnSortAbst1, BtnSortAbst2 }) {
        button->setObjectName(row == 1 ? QStringLiteral("BtnSortAbst1") : QStringLiteral("BtnSortAbst2"));
        button->setCheckable(true);
        button->setToolTip(QStringLiteral("#DruckSort"));
        button->setArrowType(Qt::DownArrow);
        Connect(button, &QToolButton::toggled, button,
            [button](bool down) { button->setArrowType(down ? Qt::UpArrow : Qt::DownArrow); });
        grid->addWidget(button, row++, 5);
    }
    layout->addWidget(columns, 1, 1);

    auto *options = new QWidget(this);
    auto *optionLayout = new QGridLayout(options);
    CBSpaltenKoepfe = new QCheckBox(QStringLiteral("Spalten-Köpfe anzeigen"), options);
    CBSpaltenKoepfe->setObjectName(QStringLiteral("CBSpaltenKoepfe"));
    CBSpaltenKoepfe->setChecked(true);
    CBEZLAlphaSort
        = new QCheckBox(QStringLiteral("Auch bei festgelegter Rangfolge alphabetisch sortieren."), options);
    CBEZLAlphaSort->setObjectName(QStringLiteral("CBEZLAlphaSort"));
    optionLayout->addWidget(CBSpaltenKoepfe, 0, 0);
    optionLayout->addWidget(CBEZLAlphaSort, 1, 0);
    optionLayout->addWidget(marginRow("FIEListLinks", "FIEListRechts", FIEListLinks, FIEListRechts), 2, 0);
    optionLayout->addWidget(fontHost(), 3, 0);
    layout->addWidget(options, 2, 0, Qt::AlignTop);

    // Room the tab has to spare goes to the filter boxes.
    layout->addWidget(GBFilter, 2, 1);
    layout->setRowStretch(2, 1);
    // Comes last because it fills and reads controls created above, including the margin fields
    // and the filter group.
    showKind(lkNormal);
}

void TSEListen::showKind(TListKind kind)
{
    m_shownKind = kind;
    // The content boxes need the keys of the new kind before a default can be looked up in them. A
    // default that is not among them falls back to the first item.
    fillKeys();
    for (size_t c = 0; c < 6; ++c) {
        CBSpInhalt[c]->setCurrentIndex(std::max(0, CBSpInhalt[c]->findData(DefaultColumns[kind][c])));
        CBSpAttribut[c]->setCurrentIndex(0);
        CBSpFarbe[c]->setCurrentIndex(16);
        CBSpBreite[c]->setCurrentIndex(0);
    }
    // Stored values go over the defaults just set, so whatever is missing in the settings keeps
    // its default instead of the previous kind's value.
    loadColumns();
    loadFilters();
    // A box whose index did not change sends no signal, so the enabled states are set once more
    // for all six columns.
    for (int c = 0; c < 6; ++c)
        columnChanged(c);
}

QString TSEListen::kindKey(const char *key) const
{
    // For kind 1 and "Spalten" this gives "TSEListen1-Spalten". The part up to the hyphen equals
    // filterPrefix, so a kind's columns and filters stay together.
    return QStringLiteral("TSEListen%1-").arg(int(m_shownKind)) + QString::fromUtf8(key);
}

QString TSEListen::filterPrefix() const
{
    return QStringLiteral("TSEListen%1-").arg(int(m_shownKind));
}

void TSEListen::loadColumns()
{
    if (!DatabaseIni)
        return;
    const TMyMemIniFile &ini = *DatabaseIni;
    const QString section = listSection();
    loadMargins(section, kindKey("RandLinks"), kindKey("RandRechts"), FIEListLinks, FIEListRechts);
    BtnSortAbst1->setChecked(ini.ReadBool(section, kindKey("Absteigend1"), false));
    BtnSortAbst2->setChecked(ini.ReadBool(section, kindKey("Absteigend2"), false));
    CBSpaltenKoepfe->setChecked(ini.ReadBool(section, kindKey("Spalten-Köpfe"), true));
    // The block is 6 columns of 4 little-endian 32-bit values, 96 bytes in all. Size and order
    // must match saveColumns, or stored lists can no longer be read correctly.
    qint32 stored[6][ColumnValues];
    if (!ini.ReadBinary(section, kindKey("Spalten"), stored, int(sizeof stored)))
        return;
    for (size_t c = 0; c < 6; ++c) {
        auto item = [&stored, c](int value, QComboBox *box) {
            const int index = qFromLittleEndian(stored[c][value]);
            // An index outside the box, including the -1 of an empty selection, is skipped and the
            // default stays. The number stored is the item's place and not its key, so the order
            // of the items matters to stored settings.
            if (index >= 0 && index < box->count())
                box->setCurrentIndex(index);
        };
        item(0, CBSpInhalt[c]);
        item(1, CBSpAttribut[c]);
        item(2, CBSpFarbe[c]);
        const int width = qFromLittleEndian(stored[c][3]);
        if (width == WidthCaption)
            CBSpBreite[c]->setCurrentIndex(1);
        else if (width == WidthAuto)
            CBSpBreite[c]->setCurrentIndex(0);
        else {
            // A typed width is no item of the list. Clearing the selection first and then setting
            // the text makes a stored 25 appear as "25".
            CBSpBreite[c]->setCurrentIndex(-1);
            CBSpBreite[c]->setEditText(QString::number(width));
        }
    }
}

void TSEListen::saveColumns()
{
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    const QString section = listSection();
    saveMargins(section, kindKey("RandLinks"), kindKey("RandRechts"), FIEListLinks, FIEListRechts);
    ini.WriteBool(section, kindKey("Absteigend1"), BtnSortAbst1->isChecked());
    ini.WriteBool(section, kindKey("Absteigend2"), BtnSortAbst2->isChecked());
    ini.WriteBool(section, kindKey("Spalten-Köpfe"), CBSpaltenKoepfe->isChecked());
    qint32 stored[6][ColumnValues];
    for (size_t c = 0; c < 6; ++c) {
        const QString width = CBSpBreite[c]->currentText().trimmed();
        bool number = false;
        const int mm = width.toInt(&number);
        // The width is judged by its text, since a typed number has no fixed index: "Überschrift"
        // gives -2, "25" gives 25, and anything else, "Automatisch" included, gives -1.
        const int code = width == QStringLiteral("Überschrift") ? WidthCaption : number ? mm : WidthAuto;
        const int values[ColumnValues] = { CBSpInhalt[c]->currentIndex(), CBSpAttribut[c]->currentIndex(),
            CBSpFarbe[c]->currentIndex(), code };
        for (int v = 0; v < ColumnValues; ++v)
            stored[c][v] = qToLittleEndian(qint32(values[v]));
    }
    ini.WriteBinary(section, kindKey("Spalten"), stored, int(sizeof stored));
}

void TSEListen::fillKeys()
{
    const QList<int> keys = ListKeysOfKind(m_shownKind);
    for (QComboBox *box : CBSpInhalt) {
        // The key is remembered, not the index, because the same content can stand at another
        // place in the new kind's list. A box not yet filled yields 0.
        const int kept = box->currentData().toInt();
        // Without the block, clearing and refilling would run columnChanged on half-filled boxes.
        // The loop at the end makes up for the suppressed signals.
        box->blockSignals(true);
        box->clear();
        for (int key : keys) {
            box->addItem(ListKeyCaption(key), key);
            if (!hasSortOrder(key)) {
                QFont italic = box->font();
                italic.setItalic(true);
                box->setItemData(box->count() - 1, italic, Qt::FontRole);
            }
        }
        const int at = box->findData(kept);
        box->setCurrentIndex(at >= 0 ? at : 0);
        box->blockSignals(false);
    }
    for (int c = 0; c < 6; ++c)
        columnChanged(c);
}

void TSEListen::columnChanged(int column)
{
    const int key = CBSpInhalt[size_t(column)]->currentData().toInt();
    // A column without content has nothing to format, so its attribute, colour and width are
    // locked but keep their values.
    for (QComboBox *box :
        { CBSpAttribut[size_t(column)], CBSpFarbe[size_t(column)], CBSpBreite[size_t(column)] })
        box->setEnabled(key != 0);
    if (column == 0)
        BtnSortAbst1->setEnabled(hasSortOrder(key));
    if (column == 1)
        BtnSortAbst2->setEnabled(hasSortOrder(key));
}

void TSEListen::DatabaseOpened()
{
    // The base class loads the filters for the kind shown so far. showKind below loads them again
    // once the stored kind is known.
    TListPrintTab::DatabaseOpened();
    int kind = 0;
    if (DatabaseIni) {
        kind = DatabaseIni->ReadInteger(FormSection, QStringLiteral("RGEListenArt"), 0);
        CBEZLAlphaSort->setChecked(
            DatabaseIni->ReadBool(listSection(), QStringLiteral("EZLAlphaSort"), false));
    }
    // The value indexes the radio buttons and the default columns, so a stored number outside 0 to
    // 2 becomes 0.
    if (kind < 0 || kind > 2)
        kind = 0;
    // Checking the button does not run the click handler. Nothing shown before is saved into the
    // database just opened, and showKind has to be called explicitly.
    RGEListenArt[size_t(kind)]->setChecked(true);
    showKind(TListKind(kind));
}

TListKind TSEListen::ShownListKind() const
{
    return m_shownKind;
}

TSingleLineListOptions TSEListen::Options() const
{
    TSingleLineListOptions options;
    options.Kind = m_shownKind;
    for (size_t c = 0; c < 6; ++c) {
        TListColumn &column = options.Columns[c];
        column.Key = CBSpInhalt[c]->currentData().toInt();
        column.Attribute = std::max(0, CBSpAttribut[c]->currentIndex());
        // With no colour selected the preset at index 16 is used, the same one showKind sets.
        column.Colour = CBSpFarbe[c]->currentIndex() < 0 ? 16 : CBSpFarbe[c]->currentIndex();
        const QString width = CBSpBreite[c]->currentText().trimmed();
        bool number = false;
        const int mm = width.toInt(&number);
        // Uses the same reading of the text as saveColumns, so the print matches what is stored.
        // Any other text leaves the width as TListColumn initialises it.
        if (width == QStringLiteral("Überschrift"))
            column.Width = TListColumn::wCaption;
        else if (number) {
            column.Width = TListColumn::wFixed;
            column.WidthMM = mm;
        }
    }
    // Read as pressed, whatever the page's state: the print window disables
    // the page (and so every button on it) before it prints. A key without
    // an order of its own sorts nothing either way.
    options.Descending1 = BtnSortAbst1->isChecked() && hasSortOrder(options.Columns[0].Key);
    options.Descending2 = BtnSortAbst2->isChecked() && hasSortOrder(options.Columns[1].Key);
    options.Heads = CBSpaltenKoepfe->isChecked();
    options.AlphaSort = CBEZLAlphaSort->isChecked();
    options.MarginLeft = FIEListLinks->value();
    options.MarginRight = FIEListRechts->value();
    options.LabelFont = PnFonts->LabelFont;
    options.ValueFont = PnFonts->ValueFont;
    options.FromNumber = MediumNumberText(From());
    options.ToNumber = MediumNumberText(To());
    return options;
}

bool TSEListen::run(const TListFilters &filters)
{
    return RunSingleLineList(this, From(), To(), filters, Options());
}

void TSEListen::SaveSettings()
{
    // Only the kind shown needs saving, since the others were stored when the user switched away
    // from them. The list kind and the alphabetical sorting carry no kind prefix and apply to the
    // tab as a whole.
    saveColumns();
    saveFilters();
    if (!DatabaseIni)
        return;
    DatabaseIni->WriteInteger(FormSection, QStringLiteral("RGEListenArt"), int(m_shownKind));
    DatabaseIni->WriteBool(listSection(), QStringLiteral("EZLAlphaSort"), CBEZLAlphaSort->isChecked());
}
