/*
 * Sets up and prints the table of contents for a range of media, with a live preview of the first
 * one. The constructor builds the widgets and ties them to changed(), which asks the preview for a
 * repaint; the preview then calls paintPreview(). That method and Print() both take their settings
 * from Options(), so paper and preview follow the same choices. DatabaseOpened() loads the stored
 * state and SaveSettings() writes back options, limits and margins, while the field set is stored
 * as soon as it changes. The fonts have no widget state to collect: they live in Fonts, which
 * Options() uses as its starting value.
 */
#include "TSInhalt.h"

#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "ListPrintCommands.h"
#include "TFieldTreeView.h"
#include "TListFontPanel.h"
#include "TMyMemIniFile.h"
#include "TPreview.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <climits>

namespace {

// The settings are split over two sections: CBLeereAngaben and CBTitelRahmen lie in FormSection,
// the rest in ContentsSection. Reading and writing must name the same section for a key, or the
// stored choice is lost on the next opening.
const QString ContentsSection = QStringLiteral("Drucken\\Inhalt");
const QString FormSection = QStringLiteral("FrmDrucken");

} // namespace

TSInhalt::TSInhalt(QWidget *parent)
    : TListTabPage(parent)
{
    setObjectName(QStringLiteral("TSInhalt"));
    auto *layout = new QGridLayout(this);
    // The range keeps its own width; the preview takes what is left.
    layout->addWidget(rangeHost(), 0, 0, 1, 3, Qt::AlignLeft);

    TVInhalt = new TFieldTreeView(ftContents, this);
    // The set is stored here at once, which is why SaveSettings() does not write it.
    TVInhalt->OnChange = [this] {
        SavePrintSet(QStringLiteral("TVInhalt"), TVInhalt->Fields());
        changed();
    };
    layout->addWidget(TVInhalt, 1, 0, 3, 1);

    auto *options = new QWidget(this);
    auto *grid = new QGridLayout(options);
    CBNeueSeite = new QCheckBox(QStringLiteral("Für jede Aufnahme eine neue Seite beginnen"), options);
    CBNeueSeite->setObjectName(QStringLiteral("CBNeueSeite"));
    CBLeereAngaben
        = new QCheckBox(QStringLiteral("Bei leeren Angaben keine\nBezeichnungen ausgeben"), options);
    CBLeereAngaben->setObjectName(QStringLiteral("CBLeereAngaben"));
    CBTitelRahmen = new QCheckBox(QStringLiteral("Rahmen um Titel-Infos"), options);
    CBTitelRahmen->setObjectName(QStringLiteral("CBTitelRahmen"));
    grid->addWidget(CBNeueSeite, 0, 0, 1, 2);
    grid->addWidget(CBLeereAngaben, 1, 0, 1, 2);
    grid->addWidget(CBTitelRahmen, 2, 0, 1, 2);
    // Builds one "alle / nur die ersten" group and hands its widgets back through the reference
    // parameters. The name goes into the object names: "Stw" gives RBInhStwAlle, RBInhStwNur and
    // NUDInhStw.
    auto limit = [&](const QString &caption, QRadioButton *&all, QRadioButton *&only, QSpinBox *&count,
                     const char *name) {
        auto *box = new QGroupBox(caption, options);
        auto *boxLayout = new QGridLayout(box);
        all = new QRadioButton(QStringLiteral("alle"), box);
        all->setObjectName(QStringLiteral("RBInh%1Alle").arg(QString::fromLatin1(name)));
        only = new QRadioButton(QStringLiteral("nur die ersten"), box);
        only->setObjectName(QStringLiteral("RBInh%1Nur").arg(QString::fromLatin1(name)));
        count = new QSpinBox(box);
        count->setObjectName(QStringLiteral("NUDInh%1").arg(QString::fromLatin1(name)));
        // The spin box clamps to this range, so a stored 1 comes up as 2 and a stored 1200 as 999.
        count->setRange(2, 999);
        // Set before the handler below is connected; afterwards the same call would tick "nur die
        // ersten".
        count->setValue(999);
        all->setChecked(true);
        boxLayout->addWidget(all, 0, 0);
        boxLayout->addWidget(only, 1, 0);
        boxLayout->addWidget(count, 1, 1);
        QRadioButton *onlyButton = only;
        // valueChanged also fires when code sets a different number, so loading a count ticks the
        // button just as typing one does.
        Connect(count, &QSpinBox::valueChanged, this, [this, onlyButton] {
            onlyButton->setChecked(true);
            changed();
        });
        // The two buttons exclude each other, so watching "alle" notices a switch in either
        // direction.
        Connect(all, &QRadioButton::toggled, this, [this] { changed(); });
        return box;
    };
    grid->addWidget(
        limit(QStringLiteral("Ausgabe von Stichworten:"), RBInhStwAlle, RBInhStwNur, NUDInhStw, "Stw"), 3, 0);
    grid->addWidget(
        limit(QStringLiteral("Ausgabe von Personen:"), RBInhPersAlle, RBInhPersNur, NUDInhPers, "Pers"), 3,
        1);
    grid->addWidget(
        marginRow("FIInhRandLinks", "FIInhRandRechts", FIInhRandLinks, FIInhRandRechts), 4, 0, 1, 2);
    for (QCheckBox *box : { CBNeueSeite, CBLeereAngaben, CBTitelRahmen })
        Connect(box, &QCheckBox::toggled, this, [this] { changed(); });

    auto *fonts = new QGroupBox(QStringLiteral(" Schriften: "), options);
    auto *fontLayout = new QGridLayout(fonts);
    auto repaint = [this] { changed(); };
    BtnInhKassNr = MakeFontButton(
        this, "BtnInhKassNr", QStringLiteral("&Medien-Nummer"), Fonts.NumberFont, 10, 24, nullptr, repaint);
    BtnInhPosNr = MakeFontButton(this, "BtnInhPosNr", QStringLiteral("&Positionsnummer"), Fonts.PositionFont,
        10, 18, nullptr, repaint);
    BtnInhLabel = MakeFontButton(
        this, "BtnInhLabel", QStringLiteral("&Beschriftungen"), Fonts.LabelFont, 8, 12, nullptr, repaint);
    BtnInhTexte = MakeFontButton(
        this, "BtnInhTexte", QStringLiteral("&Angaben"), Fonts.ValueFont, 8, 12, nullptr, repaint);
    BtnInhalt = MakeFontButton(
        this, "BtnInhalt", QStringLiteral("&Inhaltsangabe"), Fonts.ContentFont, 6, 12, nullptr, repaint);
    BtnKommentar = MakeFontButton(
        this, "BtnKommentar", QStringLiteral("&Kommentar"), Fonts.CommentFont, 6, 12, nullptr, repaint);
    int i = 0;
    // Two buttons to a row: the fourth, with i = 3, lands in row 1, column 1.
    for (QPushButton *button :
        { BtnInhKassNr, BtnInhPosNr, BtnInhLabel, BtnInhTexte, BtnInhalt, BtnKommentar }) {
        fontLayout->addWidget(button, i / 2, i % 2);
        ++i;
    }
    grid->addWidget(fonts, 5, 0, 1, 2);
    layout->addWidget(options, 1, 1);

    PvInhalt = new TPreview(this);
    PvInhalt->setObjectName(QStringLiteral("PvInhalt"));
    PvInhalt->SetUserWidth(210);
    PvInhalt->SetUserHeight(297);
    PvInhalt->setMinimumSize(240, 320);
    PvInhalt->OnPaint = [this](TPreview *) { paintPreview(); };
    layout->addWidget(PvInhalt, 1, 2, 3, 1);
    layout->setColumnStretch(2, 1);
}

void TSInhalt::DatabaseOpened()
{
    TListTabPage::DatabaseOpened();
    // The set is owned by this method: created, filled, handed to Rebuild() and freed. A return
    // added in between would leak it.
    TVarSet stored = VarSetCreate(255);
    ReadPrintSet(QStringLiteral("TVInhalt"), stored);
    TVInhalt->Rebuild(stored);
    VarSetFree(stored);
    // The keys are the names the constructor gives to MakeFontButton(). The fonts are read
    // straight into Fonts, even when there is no DatabaseIni.
    ReadPrintFont(QStringLiteral("BtnInhKassNr"), Fonts.NumberFont, 14);
    ReadPrintFont(QStringLiteral("BtnInhPosNr"), Fonts.PositionFont, 12);
    ReadPrintFont(QStringLiteral("BtnInhLabel"), Fonts.LabelFont, 10);
    ReadPrintFont(QStringLiteral("BtnInhTexte"), Fonts.ValueFont, 10);
    ReadPrintFont(QStringLiteral("BtnInhalt"), Fonts.ContentFont, 10);
    ReadPrintFont(QStringLiteral("BtnKommentar"), Fonts.CommentFont, 10);
    if (DatabaseIni) {
        const TMyMemIniFile &ini = *DatabaseIni;
        CBLeereAngaben->setChecked(ini.ReadBool(FormSection, QStringLiteral("CBLeereAngaben"), false));
        // Without a stored value the frame is on, although the check box itself starts unticked.
        CBTitelRahmen->setChecked(ini.ReadBool(FormSection, QStringLiteral("CBTitelRahmen"), true));
        CBNeueSeite->setChecked(ini.ReadBool(ContentsSection, QStringLiteral("NeueSeite"), false));
        // The counts first: entering one chooses "nur die ersten".
        NUDInhStw->setValue(ini.ReadInteger(ContentsSection, QStringLiteral("Stichworte"), 2));
        // The radio choice read below overrides what the counts have ticked. A stored 5 with
        // RBInhPersNur false thus comes back as "alle" with the 5 still in the box.
        NUDInhPers->setValue(ini.ReadInteger(ContentsSection, QStringLiteral("Personen"), 2));
        (ini.ReadBool(ContentsSection, QStringLiteral("RBInhStwNur"), false) ? RBInhStwNur : RBInhStwAlle)
            ->setChecked(true);
        (ini.ReadBool(ContentsSection, QStringLiteral("RBInhPersNur"), false) ? RBInhPersNur : RBInhPersAlle)
            ->setChecked(true);
        loadMargins(ContentsSection, QStringLiteral("RandLinks"), QStringLiteral("RandRechts"),
            FIInhRandLinks, FIInhRandRechts);
    }
    // Repaints even if no setter above changed a value or DatabaseIni is null. Qt merges repeated
    // update() requests, so the extra call costs little.
    changed();
}

void TSInhalt::SaveSettings()
{
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    ini.WriteBool(FormSection, QStringLiteral("CBLeereAngaben"), CBLeereAngaben->isChecked());
    ini.WriteBool(FormSection, QStringLiteral("CBTitelRahmen"), CBTitelRahmen->isChecked());
    ini.WriteBool(ContentsSection, QStringLiteral("NeueSeite"), CBNeueSeite->isChecked());
    // The counts are written even while "alle" is chosen, so the number survives until the limit
    // is wanted again.
    ini.WriteInteger(ContentsSection, QStringLiteral("Stichworte"), NUDInhStw->value());
    ini.WriteInteger(ContentsSection, QStringLiteral("Personen"), NUDInhPers->value());
    ini.WriteBool(ContentsSection, QStringLiteral("RBInhStwNur"), RBInhStwNur->isChecked());
    ini.WriteBool(ContentsSection, QStringLiteral("RBInhPersNur"), RBInhPersNur->isChecked());
    saveMargins(ContentsSection, QStringLiteral("RandLinks"), QStringLiteral("RandRechts"), FIInhRandLinks,
        FIInhRandRechts);
}

TContentsOptions TSInhalt::Options() const
{
    // Starts as a copy of Fonts to carry the six fonts over; the widget values are then laid on
    // top.
    TContentsOptions options = Fonts;
    options.Fields = TVInhalt->Fields();
    options.MarginLeft = FIInhRandLinks->value();
    options.MarginRight = FIInhRandRechts->value();
    // 0 stands for no limit and cannot clash with a real count, as the spin box starts at 2. With
    // 5 entered, "nur die ersten" gives 5 and "alle" gives 0.
    options.PersonLimit = RBInhPersNur->isChecked() ? NUDInhPers->value() : 0;
    options.KeywordLimit = RBInhStwNur->isChecked() ? NUDInhStw->value() : 0;
    options.SkipEmpty = CBLeereAngaben->isChecked();
    options.TitleFrame = CBTitelRahmen->isChecked();
    options.NewPagePerRecording = CBNeueSeite->isChecked();
    options.Kinds = kinds();
    return options;
}

void TSInhalt::changed()
{
    // The preview is created last in the constructor, so a change signalled by an earlier widget
    // finds a null pointer here.
    if (PvInhalt)
        PvInhalt->update();
}

void TSInhalt::paintPreview()
{
    // Without a canvas or a first medium the preview stays empty and the paint is not counted.
    QPainter *painter = PvInhalt->Canvas();
    const TMediumInfo *medium = From();
    if (!painter || !medium)
        return;
    ++m_paints;
    // Taken once, so that the page geometry and the drawing work with the same margins and fonts.
    const TContentsOptions options = Options();
    TPreviewContentsSheet sheet(*painter);
    DrawMediumContents(sheet, ContentsPreviewPage(PvInhalt->GetPrintRectUnits(), options), medium, options);
}

bool TSInhalt::Print()
{
    return RunContents(this, From(), To(), Options());
}
