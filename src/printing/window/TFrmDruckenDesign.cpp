// The design pages of the label and inlay tabs: one set of controls that
// moves onto the page shown and edits the design of that page, and the
// live previews.

#include "EventGuard.h"
#include "TFrmDrucken.h"

#include "ChooseFont.h"
#include "LabelDrawing.h"
#include "LabelGeometry.h"
#include "LayoutTabOrder.h"
#include "TColorBlend.h"
#include "TDlgColors.h"
#include "TLayoutInfo.h"
#include "TMyCheckBox.h"
#include "TPreview.h"
#include "TQDLKassVonBis.h"
#include "TQDLLayoutItem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using F = TPrintDesign;

// Captions go through fromUtf8 because some, such as "Länge", hold umlauts. Object names are plain
// ASCII, so fromLatin1 is enough for them.
QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A QButtonGroup is exclusive by default, so checking one button of a group releases the one that
// was down, and a click on the pressed button cannot release it. The wiring further down relies on
// this: in a pair only one of the two buttons needs a handler.
QPushButton *positionButton(QWidget *parent, const char *name, const char *caption, QButtonGroup *group)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setFixedWidth(28);
    group->addButton(button);
    return button;
}

// Radio buttons with the same parent exclude each other without a group, so the parent passed here
// decides which choices belong together.
QRadioButton *radio(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The index is the item kind, and it must match the indices of LIItems and of ItemsByKind in a
// design. Index 0 is the title, which designChanged treats specially, so the order cannot be
// changed for looks alone.
const char *const ItemCaptions[LayoutItemCount] = { "Titel", "Position", "Timecode", "Kategorie",
    "Aufn.-Zeitraum", "Aufn.-Länge", "Bild-Info", "Ton-Info", "Generation" };

// Splits the five kinds into two families. These three use the GBR groups and are painted by
// DrawBackLabel; pdTopLabel and pdInlayA use the GBO groups and DrawTopLabel. A new kind has to be
// sorted in here, in designArea and in paintPreview.
bool isBackKind(int kind)
{
    return kind == pdBackLabel || kind == pdInlayB || kind == pdInlayC;
}

} // namespace

// Creates the groups once, as hidden children of the window, and then wires them. The handlers
// name no design: they write through CurrentDesign, which showDesign points at the page shown.
// Those that loading can trigger return while ChangeLock is above zero, so filling the controls
// does not write back into the design.
void TFrmDrucken::buildDesignControls()
{
    // Back-label groups.
    auto *rInfos = new QGroupBox(QStringLiteral("Kassetten-Infos:"), this);
    GBRKassInfos = rInfos;
    rInfos->setObjectName(QStringLiteral("GBRKassInfos"));
    auto *grid = new QGridLayout(rInfos);
    // Builds one row of a check box with its U and O buttons and sets the two member pointers
    // through the references. The group is returned so that the title row can add a third button
    // to it; its parent rInfos owns it.
    auto pair = [&](int row, QCheckBox *box, QPushButton *&u, const char *uName, QPushButton *&o,
                    const char *oName) {
        auto *group = new QButtonGroup(rInfos);
        grid->addWidget(box, row, 0);
        u = positionButton(rInfos, uName, "U", group);
        o = positionButton(rInfos, oName, "O", group);
        grid->addWidget(u, row, 1);
        grid->addWidget(o, row, 2);
        return group;
    };
    CBRKassNr = checkBox(rInfos, "CBRKassNr", "Medien-Nummer");
    pair(0, CBRKassNr, BtnRKassNrU, "BtnRKassNrU", BtnRKassNrO, "BtnRKassNrO");
    CBRKassPraefix = checkBox(rInfos, "CBRKassPraefix", "Präfix (getrennt)");
    pair(1, CBRKassPraefix, BtnRKassPraefixU, "BtnRKassPraefixU", BtnRKassPraefixO, "BtnRKassPraefixO");
    CBRKassNorm = checkBox(rInfos, "CBRKassNorm", "Videonorm");
    // The norm has no U and O buttons of its own. The pair in the length row stays enabled while
    // either norm or length is shown, see designChanged.
    grid->addWidget(CBRKassNorm, 2, 0);
    CBRKassLaenge = checkBox(rInfos, "CBRKassLaenge", "Länge");
    pair(3, CBRKassLaenge, BtnRKassLaengeU, "BtnRKassLaengeU", BtnRKassLaengeO, "BtnRKassLaengeO");
    CBRKassTitel = checkBox(rInfos, "CBRKassTitel", "Kassetten-Titel");
    // The title has three places. M joins the same group as U and O, so exactly one of the three
    // can be down once a choice is made.
    QButtonGroup *titles
        = pair(4, CBRKassTitel, BtnRKassTitelU, "BtnRKassTitelU", BtnRKassTitelO, "BtnRKassTitelO");
    BtnRKassTitelM = positionButton(rInfos, "BtnRKassTitelM", "M", titles);
    grid->addWidget(BtnRKassTitelM, 4, 3);
    CBRKassPic = checkBox(rInfos, "CBRKassPic", "Piktogramm");
    pair(5, CBRKassPic, BtnRKassPicU, "BtnRKassPicU", BtnRKassPicO, "BtnRKassPicO");

    auto *rLayout = new QWidget(this);
    GBRLayout = rLayout;
    auto *rColumn = new QVBoxLayout(rLayout);
    rColumn->setContentsMargins(0, 0, 0, 0);
    auto *rLines = new QGroupBox(QStringLiteral("Linien: "), rLayout);
    rLines->setObjectName(QStringLiteral("GBRLinien"));
    auto *rLinesLayout = new QVBoxLayout(rLines);
    CBRRahmen = checkBox(rLines, "CBRRahmen", "Ausschneide-Linien");
    CBRLinieOben = checkBox(rLines, "CBRLinieOben", "Trennlinie bei O");
    CBRLinieUnten = checkBox(rLines, "CBRLinieUnten", "Trennlinie bei U");
    for (QWidget *w : { CBRRahmen, CBRLinieOben, CBRLinieUnten })
        rLinesLayout->addWidget(w);
    rColumn->addWidget(rLines);
    auto *rHorz = new QGroupBox(QStringLiteral("Horizontale Aufteilung: "), rLayout);
    rHorz->setObjectName(QStringLiteral("GBRHorzVerteilung"));
    auto *rHorzLayout = new QVBoxLayout(rHorz);
    RBRHorzFest = radio(rHorz, "RBRHorzFest", "Breiten wie links angegeben");
    RBRHorzVariabel = radio(rHorz, "RBRHorzVariabel", "Variable Breiten");
    auto *columns = new QHBoxLayout;
    columns->addWidget(new QLabel(QStringLiteral("Spalten:"), rHorz));
    NUDRHorzSpalten = new QSpinBox(rHorz);
    NUDRHorzSpalten->setObjectName(QStringLiteral("NUDRHorzSpalten"));
    // The same range that showDesign clamps a stored column count to.
    NUDRHorzSpalten->setRange(1, 3);
    columns->addWidget(NUDRHorzSpalten);
    rHorzLayout->addWidget(RBRHorzFest);
    rHorzLayout->addWidget(RBRHorzVariabel);
    rHorzLayout->addLayout(columns);
    rColumn->addWidget(rHorz);
    auto *rVert = new QGroupBox(QStringLiteral("Vertikale Verteilung: "), rLayout);
    rVert->setObjectName(QStringLiteral("GBRVertVerteilung"));
    auto *rVertLayout = new QHBoxLayout(rVert);
    RBRVertFest = radio(rVert, "RBRVertFest", "Fest");
    RBRVertVariabel = radio(rVert, "RBRVertVariabel", "Variabel");
    rVertLayout->addWidget(RBRVertFest);
    rVertLayout->addWidget(RBRVertVariabel);
    rColumn->addWidget(rVert);

    // Top-label groups.
    auto *oInfos = new QGroupBox(QStringLiteral("Kassetten-Infos:"), this);
    GBOKassInfos = oInfos;
    oInfos->setObjectName(QStringLiteral("GBOKassInfos"));
    auto *oGrid = new QVBoxLayout(oInfos);
    auto *alignRow = new QHBoxLayout;
    alignRow->addWidget(new QLabel(QStringLiteral("Ausrichtung:"), oInfos));
    auto *alignGroup = new QButtonGroup(oInfos);
    BtnOKassInfosL = positionButton(oInfos, "BtnOKassInfosL", "L", alignGroup);
    BtnOKassInfosM = positionButton(oInfos, "BtnOKassInfosM", "M", alignGroup);
    alignRow->addWidget(BtnOKassInfosL);
    alignRow->addWidget(BtnOKassInfosM);
    alignRow->addStretch();
    oGrid->addLayout(alignRow);
    CBOKassNr = checkBox(oInfos, "CBOKassNr", "Medien-Nummer");
    CBOKassNorm = checkBox(oInfos, "CBOKassNorm", "Videonorm");
    CBOKassLaenge = checkBox(oInfos, "CBOKassLaenge", "Länge");
    CBOKassTitel = checkBox(oInfos, "CBOKassTitel", "Kassetten-Titel");
    for (QWidget *w : { CBOKassNr, CBOKassNorm, CBOKassLaenge, CBOKassTitel })
        oGrid->addWidget(w);
    auto *oLayout = new QWidget(this);
    GBOLayout = oLayout;
    auto *oColumn = new QVBoxLayout(oLayout);
    oColumn->setContentsMargins(0, 0, 0, 0);
    auto *oLines = new QGroupBox(QStringLiteral("Linien: "), oLayout);
    oLines->setObjectName(QStringLiteral("GBOLinien"));
    auto *oLinesLayout = new QVBoxLayout(oLines);
    CBORahmen = checkBox(oLines, "CBORahmen", "Ausschneide-Linien");
    CBOLinieOben = checkBox(oLines, "CBOLinieOben", "Linie unter den Infos");
    CBOLinieBlock = checkBox(oLines, "CBOLinieBlock", "Linie zwischen Blöcken");
    for (QWidget *w : { CBORahmen, CBOLinieOben, CBOLinieBlock })
        oLinesLayout->addWidget(w);
    oColumn->addWidget(oLines);
    auto *oHorz = new QGroupBox(QStringLiteral("Horizontale Aufteilung: "), oLayout);
    oHorz->setObjectName(QStringLiteral("GBOHorzVerteilung"));
    auto *oHorzLayout = new QVBoxLayout(oHorz);
    // Three choices are kept in two flags: "Variable Breiten" sets VariableWidths, "Geblockt" sets
    // Blocked, and the fixed widths are the case where neither is set.
    RBOHorzFest = radio(oHorz, "RBOHorzFest", "Breiten wie links angegeben");
    RBOHorzVariabel = radio(oHorz, "RBOHorzVariabel", "Variable Breiten");
    RBOHorzBlock = radio(oHorz, "RBOHorzBlock", "Geblockt");
    auto *spread = new QHBoxLayout;
    // A group separate from alignGroup above: both hold an L and an M button, but the alignment of
    // the infos and that of the blocks are chosen independently.
    auto *spreadGroup = new QButtonGroup(oHorz);
    BtnOHorzVerteilungL = positionButton(oHorz, "BtnOHorzVerteilungL", "L", spreadGroup);
    BtnOHorzVerteilungM = positionButton(oHorz, "BtnOHorzVerteilungM", "M", spreadGroup);
    spread->addWidget(BtnOHorzVerteilungL);
    spread->addWidget(BtnOHorzVerteilungM);
    spread->addStretch();
    for (QWidget *w : { RBOHorzFest, RBOHorzVariabel, RBOHorzBlock })
        oHorzLayout->addWidget(w);
    oHorzLayout->addLayout(spread);
    oColumn->addWidget(oHorz);

    // On every page.
    auto *common = new QWidget(this);
    GBGemeinsam = common;
    auto *commonColumn = new QVBoxLayout(common);
    commonColumn->setContentsMargins(0, 0, 0, 0);
    auto *items = new QGroupBox(QStringLiteral("Zeilen-Layout: "), common);
    items->setObjectName(QStringLiteral("GBZeilenLayout"));
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->setSpacing(0);
    for (int kind = 0; kind < LayoutItemCount; ++kind) {
        auto *item = new TQDLLayoutItem(items);
        // Kind 0 is named LITitel, the others LIItem1 to LIItem8.
        item->setObjectName(kind == 0 ? QStringLiteral("LITitel") : QStringLiteral("LIItem%1").arg(kind));
        item->SetCaption(QString::fromUtf8(ItemCaptions[kind]));
        item->SetMaxPosition(LayoutItemCount);
        item->setFixedHeight(item->sizeHint().height());
        item->setMinimumWidth(item->sizeHint().width() + 20);
        itemsLayout->addWidget(item);
        LIItems[kind] = item;
        // The lambda keeps the kind by value, so each row writes to its own slot. Nothing that
        // designChanged enables or disables depends on the items, so a repaint of the preview is
        // enough here.
        item->OnChange = [this, kind](QObject *) {
            if (ChangeLock > 0 || !CurrentDesign)
                return;
            LIItems[kind]->StoreToItem(CurrentDesign->ItemsByKind[size_t(kind)]);
            // Set again after the store, so that the slot's Kind agrees with its index whatever
            // StoreToItem has written.
            CurrentDesign->ItemsByKind[size_t(kind)].Kind = kind;
            RefreshPreview();
        };
        // The move works on the whole set of items, not on this one alone. The rows are therefore
        // all loaded again through showDesign, which raises ChangeLock meanwhile, so the reload
        // does not come back into these handlers as a user's change.
        item->OnPosChange = [this, kind](QObject *, int newPosition) {
            if (ChangeLock > 0 || !CurrentDesign)
                return;
            MoveLayoutItem(CurrentDesign->ItemsByKind, kind, newPosition);
            showDesign(TPrintDesignKind(ShownDesign()));
            RefreshPreview();
        };
    }
    commonColumn->addWidget(items);
    // Fonts and colour stand under the medium infos, the shortest column,
    // so that the pages fit a screen of 768 lines without scrolling.
    auto *looks = new QWidget(this);
    GBAussehen = looks;
    auto *looksColumn = new QVBoxLayout(looks);
    looksColumn->setContentsMargins(0, 0, 0, 0);
    auto *fonts = new QGroupBox(QStringLiteral("Schriften: "), looks);
    fonts->setObjectName(QStringLiteral("GBEinEtiSchriften"));
    auto *fontRow = new QHBoxLayout(fonts);
    BtnEtiRNummer = new QPushButton(QStringLiteral("&Nummer"), fonts);
    BtnEtiRNummer->setObjectName(QStringLiteral("BtnEtiRNummer"));
    BtnEtiRInfos = new QPushButton(QStringLiteral("&Medien-Infos"), fonts);
    BtnEtiRInfos->setObjectName(QStringLiteral("BtnEtiRInfos"));
    BtnEtiRTexte = new QPushButton(QStringLiteral("&Zeilen-Texte"), fonts);
    BtnEtiRTexte->setObjectName(QStringLiteral("BtnEtiRTexte"));
    for (QWidget *w : { BtnEtiRNummer, BtnEtiRInfos, BtnEtiRTexte })
        fontRow->addWidget(w);
    looksColumn->addWidget(fonts);
    auto *colourBox = new QGroupBox(QStringLiteral("Hintergrundfarbe: "), looks);
    colourBox->setObjectName(QStringLiteral("GBFarbe"));
    auto *colourRow = new QHBoxLayout(colourBox);
    CBFarbe = checkBox(colourBox, "CBFarbe", "Verwenden");
    ColFarbe = new TColorBlend(colourBox);
    ColFarbe->setObjectName(QStringLiteral("ColFarbe"));
    colourRow->addWidget(CBFarbe);
    colourRow->addWidget(ColFarbe, 1);
    looksColumn->addWidget(colourBox);
    // Until showDesignPage places them, the groups are in no layout. Left visible, they would
    // appear on top of each other in the window's top left corner.
    for (QWidget *w : { GBRKassInfos, GBRLayout, GBOKassInfos, GBOLayout, GBGemeinsam, GBAussehen })
        w->hide();

    // Every control stores into the design being edited.
    auto flagBox = [this](QCheckBox *box, int flag) {
        // Two boxes can share a flag, as CBRKassNr and CBOKassNr do. They do not disturb each
        // other, because the flag is written to the current design, and a page shows either the
        // GBR or the GBO groups.
        Connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            if (ChangeLock > 0 || !CurrentDesign)
                return;
            CurrentDesign->Flags[size_t(flag)] = on;
            designChanged();
        });
    };
    flagBox(CBRKassNr, F::ShowNumber);
    flagBox(CBOKassNr, F::ShowNumber);
    flagBox(CBRKassPraefix, F::SeparatePrefix);
    flagBox(CBRKassNorm, F::ShowNorm);
    flagBox(CBOKassNorm, F::ShowNorm);
    flagBox(CBRKassLaenge, F::ShowLength);
    flagBox(CBOKassLaenge, F::ShowLength);
    flagBox(CBRKassTitel, F::ShowTitle);
    flagBox(CBOKassTitel, F::ShowTitle);
    flagBox(CBRKassPic, F::ShowPictogram);
    flagBox(CBRLinieOben, F::LineTop);
    flagBox(CBOLinieOben, F::LineTop);
    flagBox(CBRLinieUnten, F::LineBottom);
    // The line between blocks is stored in the same flag as the lower line of a back label; the
    // kind of the design decides which of the two boxes shows it.
    flagBox(CBOLinieBlock, F::LineBottom);
    flagBox(CBRRahmen, F::CutLines);
    flagBox(CBORahmen, F::CutLines);
    // In a pair just the U button is wired. A click on O releases U through the group, and U's
    // toggled(false) clears the flag, so a cleared flag means O.
    auto uButton = [this](QPushButton *button, int flag) {
        Connect(button, &QPushButton::toggled, this, [this, flag](bool on) {
            if (ChangeLock > 0 || !CurrentDesign)
                return;
            CurrentDesign->Flags[size_t(flag)] = on;
            designChanged();
        });
    };
    uButton(BtnRKassNrU, F::NumberAtU);
    uButton(BtnRKassPraefixU, F::PrefixAtU);
    uButton(BtnRKassLaengeU, F::LengthAtU);
    uButton(BtnRKassPicU, F::PictogramAtU);
    // The title needs two flags for its three places: U sets TitleAtU, O sets TitleAtO, and M,
    // which has no handler, is the state with both cleared. Going from U to O fires both handlers
    // and ends with TitleAtO alone.
    uButton(BtnRKassTitelU, F::TitleAtU);
    uButton(BtnRKassTitelO, F::TitleAtO);
    uButton(BtnOKassInfosM, F::InfosCentred);
    // For settings that are not a plain flag. The store function reads the state from the control
    // and ignores the signal's argument, so one helper serves toggled(bool) and valueChanged(int)
    // alike. It is called when the signal comes, with the design current at that moment.
    auto stored = [this](auto *control, auto signal, std::function<void(TPrintDesign &)> store) {
        Connect(control, signal, this, [this, store] {
            if (ChangeLock > 0 || !CurrentDesign)
                return;
            store(*CurrentDesign);
            designChanged();
        });
    };
    // The button for fixed widths needs no handler: choosing it releases this one, which also
    // emits toggled.
    stored(RBRHorzVariabel, &QRadioButton::toggled,
        [this](TPrintDesign &d) { d.Flags[F::VariableWidths] = RBRHorzVariabel->isChecked(); });
    stored(RBRVertVariabel, &QRadioButton::toggled,
        [this](TPrintDesign &d) { d.VariableRows = RBRVertVariabel->isChecked(); });
    stored(NUDRHorzSpalten, &QSpinBox::valueChanged,
        [this](TPrintDesign &d) { d.Columns = NUDRHorzSpalten->value(); });
    // With three buttons each one is wired, and each handler writes both flags from the buttons'
    // present state. Going from "Variable Breiten" to "Geblockt" fires two of them, and the last
    // leaves VariableWidths false and Blocked true.
    for (QRadioButton *button : { RBOHorzFest, RBOHorzVariabel, RBOHorzBlock })
        stored(button, &QRadioButton::toggled, [this](TPrintDesign &d) {
            d.Flags[F::VariableWidths] = RBOHorzVariabel->isChecked();
            d.Flags[F::Blocked] = RBOHorzBlock->isChecked();
        });
    stored(BtnOHorzVerteilungM, &QPushButton::toggled,
        [this](TPrintDesign &d) { d.BlocksCentred = BtnOHorzVerteilungM->isChecked(); });
    stored(CBFarbe, &QCheckBox::toggled,
        [this](TPrintDesign &d) { d.Background.Enabled = CBFarbe->isChecked(); });
    ColFarbe->OnChange = [this](QObject *) {
        if (ChangeLock > 0 || !CurrentDesign)
            return;
        // Whether the colour is used belongs to CBFarbe and not to the blend control. GetBlendInfo
        // fills the whole Background, so Enabled is kept aside and put back.
        const bool enabled = CurrentDesign->Background.Enabled;
        ColFarbe->GetBlendInfo(CurrentDesign->Background);
        CurrentDesign->Background.Enabled = enabled;
        designChanged();
    };
    // The colour boxes ask the colour dialog; a background has no
    // transparent colour.
    const TZCBBtnClick pickColour = [this](QObject *, TColor &color, quint8 &, bool &changed) {
        changed = TDlgColors::Execute(color, false, this);
    };
    ColFarbe->OnColorBox1Click = pickColour;
    ColFarbe->OnColorBox2Click = pickColour;
    // The font is passed as a pointer to a member and applied to CurrentDesign at the click, so
    // one button serves all five designs. ChangeLock need not be asked, as loading the controls
    // emits no clicked. The last two numbers bound the size: 12 to 18 for the number, 6 to 12 for
    // the other two fonts.
    auto fontButton = [this](QPushButton *button, TFont TPrintDesign::*font, int minSize, int maxSize) {
        Connect(button, &QPushButton::clicked, this, [this, font, minSize, maxSize] {
            if (!CurrentDesign)
                return;
            if (ChooseFont(this, CurrentDesign->*font, minSize, maxSize))
                RefreshPreview();
        });
    };
    fontButton(BtnEtiRNummer, &TPrintDesign::NumberFont, 12, 18);
    fontButton(BtnEtiRInfos, &TPrintDesign::InfoFont, 6, 12);
    fontButton(BtnEtiRTexte, &TPrintDesign::LineFont, 6, 12);
}

// Gives the kind of the design page in view, or -1 on a tab without designs, so callers must test
// before using it as an index.
int TFrmDrucken::ShownDesign() const
{
    const int tab = ActiveTab();
    if (tab == TabEtiketten)
        return PCEtiketten->currentIndex() == 0 ? pdBackLabel : pdTopLabel;
    // Relies on pdInlayA, pdInlayB and pdInlayC following one another in the order of the pages:
    // page index 1 gives pdInlayB. inlayPageChange uses the same sum.
    if (tab == TabEinleger)
        return pdInlayA + PCEinleger->currentIndex();
    return -1;
}

// CurrentDesign points into the shared designs and owns nothing. A change made through it is at
// once what the preview paints and what PrintLabels and PrintInlays hand to the print run.
void TFrmDrucken::SelectDesign(TPrintDesignKind kind)
{
    CurrentDesign = &PrintDesigns()[kind];
}

// Runs after a stored change and at the end of showDesign. It derives what is enabled from the
// design and not from the controls, so both ways lead to the same state, and it finishes by
// repainting the preview.
void TFrmDrucken::designChanged()
{
    if (!CurrentDesign)
        return;
    const TPrintDesign &d = *CurrentDesign;
    // What enables what, after each change.
    BtnRKassNrU->setEnabled(d.Flags[F::ShowNumber]);
    BtnRKassNrO->setEnabled(d.Flags[F::ShowNumber]);
    BtnRKassPraefixU->setEnabled(d.Flags[F::SeparatePrefix]);
    BtnRKassPraefixO->setEnabled(d.Flags[F::SeparatePrefix]);
    // Norm and length share one pair of buttons: with ShowLength off and ShowNorm on, the place
    // can still be chosen.
    const bool normOrLength = d.Flags[F::ShowNorm] || d.Flags[F::ShowLength];
    BtnRKassLaengeU->setEnabled(normOrLength);
    BtnRKassLaengeO->setEnabled(normOrLength);
    BtnRKassPicU->setEnabled(d.Flags[F::ShowPictogram]);
    BtnRKassPicO->setEnabled(d.Flags[F::ShowPictogram]);
    for (QPushButton *b : { BtnRKassTitelU, BtnRKassTitelO, BtnRKassTitelM })
        b->setEnabled(d.Flags[F::ShowTitle]);
    // L and M place blocks or variable columns; with fixed widths both flags are clear and the
    // buttons are disabled.
    const bool spread = d.Flags[F::VariableWidths] || d.Flags[F::Blocked];
    BtnOHorzVerteilungL->setEnabled(spread);
    BtnOHorzVerteilungM->setEnabled(spread);
    ColFarbe->SetEnabled(d.Background.Enabled);
    // The title item can only be cleared on a back label whose title sits
    // in the middle.
    const int kind = ShownDesign();
    // All four conditions must hold. A back label with ShowTitle and TitleAtU set, for example,
    // gives false, and the title item then stays checked. On a top label or inlay area A the
    // result is false in any case.
    const bool titleFree
        = isBackKind(kind) && d.Flags[F::ShowTitle] && !d.Flags[F::TitleAtU] && !d.Flags[F::TitleAtO];
    LIItems[0]->SetAllwaysChecked(!titleFree);
    // The design is set as well as the control, because preview and print read Checked from the
    // design.
    if (!titleFree)
        CurrentDesign->ItemsByKind[0].Checked = true;
    RefreshPreview();
}

// Fills the controls from the design of this kind and makes it the current one. Choosing a
// position needs just one setChecked(true), since the exclusive group releases the others; for the
// title, U wins over O, and M stands for neither.
void TFrmDrucken::showDesign(TPrintDesignKind kind)
{
    // setChecked and setValue emit their signals here too. Without the lock, a handler would store
    // controls that still show the previous design into the new one. The lock is a counter because
    // calls nest: LoadSettings holds it around labelLayoutChange and inlayLayoutChange, which can
    // lead here.
    ++ChangeLock;
    SelectDesign(kind);
    const TPrintDesign &d = *CurrentDesign;
    // The groups of the other family are hidden and keep their old states until a design of that
    // family is shown.
    if (isBackKind(kind)) {
        CBRKassNr->setChecked(d.Flags[F::ShowNumber]);
        CBRKassPraefix->setChecked(d.Flags[F::SeparatePrefix]);
        CBRKassNorm->setChecked(d.Flags[F::ShowNorm]);
        CBRKassLaenge->setChecked(d.Flags[F::ShowLength]);
        CBRKassPic->setChecked(d.Flags[F::ShowPictogram]);
        CBRKassTitel->setChecked(d.Flags[F::ShowTitle]);
        (d.Flags[F::NumberAtU] ? BtnRKassNrU : BtnRKassNrO)->setChecked(true);
        (d.Flags[F::PrefixAtU] ? BtnRKassPraefixU : BtnRKassPraefixO)->setChecked(true);
        (d.Flags[F::LengthAtU] ? BtnRKassLaengeU : BtnRKassLaengeO)->setChecked(true);
        (d.Flags[F::PictogramAtU] ? BtnRKassPicU : BtnRKassPicO)->setChecked(true);
        (d.Flags[F::TitleAtU]          ? BtnRKassTitelU
                : d.Flags[F::TitleAtO] ? BtnRKassTitelO
                                       : BtnRKassTitelM)
            ->setChecked(true);
        CBRLinieOben->setChecked(d.Flags[F::LineTop]);
        CBRLinieUnten->setChecked(d.Flags[F::LineBottom]);
        CBRRahmen->setChecked(d.Flags[F::CutLines]);
        (d.Flags[F::VariableWidths] ? RBRHorzVariabel : RBRHorzFest)->setChecked(true);
        // A stored count outside the spin box's range is shown at the nearest end, 0 as 1 for
        // example. The design itself is not altered, as the lock stops the store.
        NUDRHorzSpalten->setValue(std::clamp(d.Columns, 1, 3));
        (d.VariableRows ? RBRVertVariabel : RBRVertFest)->setChecked(true);
    } else {
        (d.Flags[F::InfosCentred] ? BtnOKassInfosM : BtnOKassInfosL)->setChecked(true);
        CBOKassNr->setChecked(d.Flags[F::ShowNumber]);
        CBOKassNorm->setChecked(d.Flags[F::ShowNorm]);
        CBOKassLaenge->setChecked(d.Flags[F::ShowLength]);
        CBOKassTitel->setChecked(d.Flags[F::ShowTitle]);
        CBOLinieOben->setChecked(d.Flags[F::LineTop]);
        CBOLinieBlock->setChecked(d.Flags[F::LineBottom]);
        CBORahmen->setChecked(d.Flags[F::CutLines]);
        (d.Flags[F::VariableWidths]   ? RBOHorzVariabel
                : d.Flags[F::Blocked] ? RBOHorzBlock
                                      : RBOHorzFest)
            ->setChecked(true);
        (d.BlocksCentred ? BtnOHorzVerteilungM : BtnOHorzVerteilungL)->setChecked(true);
    }
    // Bounded by the number of rows and also by the number of items the design holds, so a shorter
    // list is not read past its end.
    for (int k = 0; k < LayoutItemCount && k < int(d.ItemsByKind.size()); ++k)
        LIItems[k]->LoadFromItem(d.ItemsByKind[size_t(k)]);
    CBFarbe->setChecked(d.Background.Enabled);
    ColFarbe->SetBlendInfo(d.Background);
    // designChanged is called once the loading is done, so the enabling and the title rule are
    // worked out a single time from the complete design.
    --ChangeLock;
    designChanged();
}

void TFrmDrucken::showDesignPage(QWidget *page, TPrintDesignKind kind)
{
    // One set of groups serves every page: back-label or top-label groups
    // and the common ones move onto the page shown.
    auto *host = page->findChild<QWidget *>(QStringLiteral("PnDesignHost"));
    // All groups are hidden first, so that those of the other family do not stay behind on a page
    // they no longer fit.
    for (QWidget *group : { GBRKassInfos, GBRLayout, GBOKassInfos, GBOLayout, GBGemeinsam, GBAussehen })
        group->hide();
    const bool back = isBackKind(kind);
    // Column 0: the medium infos above fonts and colour; 1: lines and
    // spacing; 2: the line layout.
    const struct
    {
        QWidget *group;
        // The cell in the host's grid; rows is the row span. Lines and item layout span both rows,
        // beside the two groups stacked in column 0.
        int row, column, rows;
    } cells[] = { { back ? GBRKassInfos : GBOKassInfos, 0, 0, 1 }, { GBAussehen, 1, 0, 1 },
        { back ? GBRLayout : GBOLayout, 0, 1, 2 }, { GBGemeinsam, 0, 2, 2 } };
    // The cast holds because designPage gives each PnDesignHost a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(host->layout());
    for (const auto &cell : cells) {
        // Qt hides a widget whose parent is set, even when it was visible before, so show() has to
        // follow. Adding it to the new grid also takes it out of the layout it was in.
        cell.group->setParent(host);
        grid->addWidget(cell.group, cell.row, cell.column, cell.rows, 1);
        cell.group->show();
    }
    // Only now do the groups stand where they will be seen, so the tab order is worked out after
    // the move.
    SetTabOrderByLayout(this);
    showDesign(kind);
    // The pages share one demo medium, so its number of recordings is set to this page's spin box
    // whenever the page is shown.
    SetDemoRecordingCount(Zeilen[kind]->value());
    // The area comes from the formats of the loaded layout. A layout change ends in this method as
    // well, so the sheet follows the new size.
    fitPreview(kind);
    RefreshPreview();
}

// Serves the change of page and the change of layout. While another tab is active it does nothing,
// since the groups then belong to that tab's page or to none.
void TFrmDrucken::labelPageChange()
{
    if (ActiveTab() != TabEtiketten)
        return;
    const bool back = PCEtiketten->currentIndex() == 0;
    showDesignPage(back ? TSEtiRuecken : TSEtiOberseite, back ? pdBackLabel : pdTopLabel);
}

void TFrmDrucken::inlayPageChange()
{
    if (ActiveTab() != TabEinleger)
        return;
    // A tab widget without a current page reports -1, which is taken as the first page. Index 2
    // gives pdInlayC.
    const int index = std::max(0, PCEinleger->currentIndex());
    showDesignPage(PCEinleger->widget(index), TPrintDesignKind(pdInlayA + index));
}

// update() merely queues a repaint, so several changes in a row cost one painting. On a tab
// without designs the kind is -1 and nothing happens.
void TFrmDrucken::RefreshPreview()
{
    const int kind = ShownDesign();
    if (kind >= 0 && Previews[kind])
        Previews[kind]->update();
}

// Sizes are in hundredths of a millimetre. An inlay area lies on its side: the inlay's Hoehe is
// the width here, and the Breite of the area is the height. Areas B and C are shorter than A by
// their own Minderung.
QSize TFrmDrucken::designArea(TPrintDesignKind kind)
{
    switch (kind) {
    case pdBackLabel:
        return QSize(BackLabelFormat.Breite, BackLabelFormat.Hoehe);
    case pdTopLabel:
        return QSize(TopLabelFormat.Breite, TopLabelFormat.Hoehe);
    case pdInlayA:
        return QSize(InlayFormat.Hoehe, InlayFormat.BreiteA);
    case pdInlayB:
        return QSize(InlayFormat.Hoehe - InlayFormat.MinderungB, InlayFormat.BreiteB);
    default:
        return QSize(InlayFormat.Hoehe - InlayFormat.MinderungC, InlayFormat.BreiteC);
    }
}

void TFrmDrucken::fitPreview(TPrintDesignKind kind)
{
    // A label or area larger than the preview's sheet (an inlay of 160 mm)
    // would stand with its texts off the sheet, which then stayed white:
    // the sheet grows to hold it with its background.
    TPreview *preview = Previews[kind];
    // Compared with the size the sheet was made with, not with its present one, so it shrinks
    // again after a change to a smaller layout.
    const QSize base = preview->property("SheetMM").toSize();
    const QSize area = designArea(kind);
    // The 200 is the 1 mm of background that paintPreview adds on either side, and the 99 rounds
    // up to whole millimetres. A width of 16000 gives 16299 / 100 = 162 mm, and 16050 gives 163
    // mm.
    preview->SetUserWidth(std::max(base.width(), (area.width() + 200 + 99) / 100));
    preview->SetUserHeight(std::max(base.height(), (area.height() + 200 + 99) / 100));
}

// Paints one page's preview from its OnPaint. Without a canvas, or with an area that has no size,
// nothing is drawn.
void TFrmDrucken::paintPreview(TPrintDesignKind kind)
{
    TPreview *preview = Previews[kind];
    QPainter *painter = preview->Canvas();
    if (!painter)
        return;
    const QSize size = designArea(kind);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // The sheet is measured in millimetres and the drawing in hundredths of one.
    const int userWidth = preview->UserWidth() * 100;
    const int userHeight = preview->UserHeight() * 100;
    // Centres the label on the sheet. With a width of 16000 on the 162 mm sheet from fitPreview,
    // 100 units stay free on the left, just what the background below takes up.
    const QRect label(
        (userWidth - size.width()) / 2, (userHeight - size.height()) / 2, size.width(), size.height());
    const QRect background = label.adjusted(-100, -100, 100, 100);
    // The draft view shows the demo medium, the other view the first medium of the chosen range.
    const TMediumInfo *medium = Entwurf[kind]->isChecked() ? DemoMedium : KassVonBis1->FromMedium;
    // Taken by kind and not from CurrentDesign, so that a preview paints its own design whichever
    // page is being edited.
    const TPrintDesign &design = PrintDesigns()[kind];
    switch (kind) {
    case pdBackLabel:
        DrawBackLabel(*painter, medium, true, true, 0, background, label, design);
        break;
    case pdTopLabel:
        DrawTopLabel(*painter, medium, true, CBFarbe->isChecked(), 0, background, label, design);
        break;
    case pdInlayA:
        // Area A is drawn as a top label. Of the quarter turns only the odd part counts: 0 and 2
        // give 0, 1 and 3 give 1.
        DrawTopLabel(*painter, medium, false, true, InlayQuarterTurn(InlayFormat.TextDrehungA, 0) % 2,
            background, label, design);
        break;
    // Areas B and C are drawn as back labels. They differ from the real back label in the first
    // flag, which is false for all inlay areas and true for both labels.
    default:
        DrawBackLabel(*painter, medium, false, true, 0, background, label, design);
        break;
    }
}
