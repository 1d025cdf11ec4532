#include "TSEListen.h"

#include "Colors.h"
#include "DatabaseSettings.h"
#include "ListPrintCommands.h"
#include "StringHelpers.h"
#include "TListFilterGroup.h"
#include "TQDLKassVonBis.h"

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

bool hasSortOrder(int key)
{
    return key > 0 && key != 3 && key != 4 && key != 9 && key != 10;
}

} // namespace

TSEListen::TSEListen(QWidget *parent)
    : TListTabPage(parent)
{
    setObjectName(QStringLiteral("TSEListen"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(KassVonBis2, 0, 0, 1, 2);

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
    connect(kindGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (TListKind(id) == m_shownKind)
            return;
        // Each list kind keeps its own filter choice.
        SaveSettings();
        m_shownKind = TListKind(id);
        fillKeys();
        if (DatabaseIni)
            GBFilter->LoadSelections(*DatabaseIni, QStringLiteral("TSEListen%1-").arg(int(m_shownKind)));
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
            square.fill(colour == 17 ? QColor(Qt::black) : ColorToQColor(ColorChoices[size_t(colour)].Color));
            CBSpFarbe[size_t(c)]->addItem(QIcon(square), ColorChoices[size_t(colour)].Name);
        }
        CBSpFarbe[size_t(c)]->setCurrentIndex(16);
        CBSpBreite[size_t(c)] = make("CBSpBreite");
        CBSpBreite[size_t(c)]->setEditable(true);
        CBSpBreite[size_t(c)]->addItems({ QStringLiteral("Automatisch"), QStringLiteral("Überschrift") });
        connect(CBSpBreite[size_t(c)]->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
            QComboBox *box = CBSpBreite[size_t(c)];
            bool number = false;
            box->currentText().trimmed().toInt(&number);
            if (!number && box->findText(box->currentText()) < 0)
                box->setCurrentIndex(0);
        });
        grid->addWidget(CBSpInhalt[size_t(c)], c + 1, 1);
        grid->addWidget(CBSpAttribut[size_t(c)], c + 1, 2);
        grid->addWidget(CBSpFarbe[size_t(c)], c + 1, 3);
        grid->addWidget(CBSpBreite[size_t(c)], c + 1, 4);
        connect(
            CBSpInhalt[size_t(c)], &QComboBox::currentIndexChanged, this, [this, c] { columnChanged(c); });
    }
    BtnSortAbst1 = new QToolButton(columns);
    BtnSortAbst2 = new QToolButton(columns);
    int row = 1;
    for (QToolButton *button : { BtnSortAbst1, BtnSortAbst2 }) {
        button->setObjectName(row == 1 ? QStringLiteral("BtnSortAbst1") : QStringLiteral("BtnSortAbst2"));
        button->setCheckable(true);
        button->setToolTip(QStringLiteral("#DruckSort"));
        button->setArrowType(Qt::DownArrow);
        connect(button, &QToolButton::toggled, button,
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
    FIEListLinks = marginBox(options, "FIEListLinks");
    FIEListRechts = marginBox(options, "FIEListRechts");
    TxtLstLabel = new QLabel(options);
    TxtLstLabel->setObjectName(QStringLiteral("TxtLstLabel"));
    TxtLstTexte = new QLabel(options);
    TxtLstTexte->setObjectName(QStringLiteral("TxtLstTexte"));
    BtnLstLabel
        = fontButton("BtnLstLabel", QStringLiteral("Beschriftungen"), LabelFont, 6, 12, TxtLstLabel, {});
    BtnLstTexte = fontButton("BtnLstTexte", QStringLiteral("Angaben"), ValueFont, 6, 12, TxtLstTexte, {});
    optionLayout->addWidget(CBSpaltenKoepfe, 0, 0, 1, 2);
    optionLayout->addWidget(CBEZLAlphaSort, 1, 0, 1, 2);
    optionLayout->addWidget(new QLabel(QStringLiteral("Rand links:"), options), 2, 0);
    optionLayout->addWidget(FIEListLinks, 2, 1);
    optionLayout->addWidget(new QLabel(QStringLiteral("Rand rechts:"), options), 3, 0);
    optionLayout->addWidget(FIEListRechts, 3, 1);
    optionLayout->addWidget(BtnLstLabel, 4, 0);
    optionLayout->addWidget(TxtLstLabel, 4, 1);
    optionLayout->addWidget(BtnLstTexte, 5, 0);
    optionLayout->addWidget(TxtLstTexte, 5, 1);
    layout->addWidget(options, 2, 0);

    GBFilter = new TListFilterGroup(this);
    layout->addWidget(GBFilter, 2, 1);
    layout->setRowStretch(3, 1);
    fillKeys();
}

void TSEListen::fillKeys()
{
    const QList<int> keys = ListKeysOfKind(m_shownKind);
    for (QComboBox *box : CBSpInhalt) {
        const int kept = box->currentData().toInt();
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
    TListTabPage::DatabaseOpened();
    GBFilter->Fill();
    if (DatabaseIni)
        GBFilter->LoadSelections(*DatabaseIni, QStringLiteral("TSEListen%1-").arg(int(m_shownKind)));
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
        column.Colour = CBSpFarbe[c]->currentIndex() < 0 ? 16 : CBSpFarbe[c]->currentIndex();
        const QString width = CBSpBreite[c]->currentText().trimmed();
        bool number = false;
        const int mm = width.toInt(&number);
        if (width == QStringLiteral("Überschrift"))
            column.Width = TListColumn::wCaption;
        else if (number) {
            column.Width = TListColumn::wFixed;
            column.WidthMM = mm;
        }
    }
    options.Descending1 = BtnSortAbst1->isEnabled() && BtnSortAbst1->isChecked();
    options.Descending2 = BtnSortAbst2->isEnabled() && BtnSortAbst2->isChecked();
    options.Heads = CBSpaltenKoepfe->isChecked();
    options.AlphaSort = CBEZLAlphaSort->isChecked();
    options.MarginLeft = FIEListLinks->value();
    options.MarginRight = FIEListRechts->value();
    options.LabelFont = LabelFont;
    options.ValueFont = ValueFont;
    options.FromNumber = MediumNumberText(From());
    options.ToNumber = MediumNumberText(To());
    return options;
}

bool TSEListen::Print()
{
    TListFilters filters = GBFilter->Filters();
    filters.Kinds = kinds();
    return RunSingleLineList(this, From(), To(), filters, Options());
}

void TSEListen::SaveSettings()
{
    if (DatabaseIni)
        GBFilter->SaveSelections(*DatabaseIni, QStringLiteral("TSEListen%1-").arg(int(m_shownKind)));
}
