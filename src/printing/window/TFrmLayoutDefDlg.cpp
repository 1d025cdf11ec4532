/*
 * Runs the dialog in which label or inlay layouts are viewed, created, changed, deleted and
 * test-printed. Execute sets the kind, loads the current layout and copies the loaded values into
 * the inputs; ShownValues reads the inputs back for the preview, the test page and storing. An
 * edit therefore lives in the inputs alone until it is stored, and discarding it means showing the
 * loaded values again. Editing decides which controls are enabled and whether a choice in the page
 * groups stands. m_showing is raised while code fills inputs, so that the change handlers do not
 * take this for the user's work.
 */
#include "TFrmLayoutDefDlg.h"

#include "ControlTag.h"
#include "EventGuard.h"
#include "LabelGeometry.h"
#include "LayoutSheet.h"
#include "LayoutTabOrder.h"
#include "MessageParts.h"
#include "TAdvComboBox.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TMyRadioGroup.h"
#include "TPreview.h"
#include "TPrinter.h"
#include "TSortList.h"
#include "TZorGroupBox.h"
#include "TZorPrinterSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A name holds at most this many characters in its table.
constexpr int NameLength = 60;
const QString NewNameText = QStringLiteral("<Bitte Bezeichnung eingeben!>");

// Returned by reference, so that SetExecHook can replace the function and Execute can test and
// call the same object.
std::function<void(TFrmLayoutDefDlg &)> &layoutDefExecHook()
{
    static std::function<void(TFrmLayoutDefDlg &)> hook;
    return hook;
}

// Rounding is needed because decimal lengths are seldom exact as doubles: 0.29 * 100 comes out
// just below 29, and cutting it off would store 28.
int hundredths(const QDoubleSpinBox *input)
{
    return int(std::lround(input->value() * 100));
}

// The spin box limits the value to its range and rounds it to its decimals, so what ShownValues
// reads back can differ from a stored value outside these: with a maximum of 297 mm, 30000 is
// shown and read as 29700.
void showLength(QDoubleSpinBox *input, int hundredthsOfMillimetre)
{
    input->setValue(hundredthsOfMillimetre / 100.0);
}

QDoubleSpinBox *lengthInput(
    QWidget *parent, const QString &name, double min, double max, int tag, int decimals = 2)
{
    auto *input = new QDoubleSpinBox(parent);
    input->setObjectName(name);
    input->setDecimals(decimals);
    input->setRange(min, max);
    input->setSingleStep(1);
    input->setSuffix(QStringLiteral(" mm"));
    // Without keyboard tracking valueChanged waits until typing is finished. Typing 210 would
    // otherwise report 2 and 21 on the way, and each step would redraw the sheet or shift the
    // heights of areas B and C.
    input->setKeyboardTracking(false);
    input->setMaximumWidth(input->fontMetrics().horizontalAdvance(QStringLiteral("000,00 mm")) + 40);
    // The tag tells LayoutDimension which distance to mark in the preview while this input has the
    // focus. It must differ from 0, which stands for no marking in MeasureTag.
    SetControlTag(input, tag);
    return input;
}

QSpinBox *countInput(QWidget *parent, const QString &name, int max)
{
    auto *input = new QSpinBox(parent);
    input->setObjectName(name);
    // 0 is shown as stored, so that a layout without labels is seen and
    // refused on saving instead of silently becoming 1.
    input->setRange(0, max);
    input->setKeyboardTracking(false);
    input->setMaximumWidth(input->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 40);
    return input;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint,
    TImgButtonKind kind = bkCustom)
{
    // The default kind gives a plain push button, which the cast below leaves alone; other kinds
    // give an image button whose kind is set before its result, Cancel flag, default state and
    // caption, so that these later values stand.
    QPushButton *b = kind == bkCustom ? new QPushButton(caption, parent) : new TImgButton(parent);
    if (auto *image = qobject_cast<TImgButton *>(b)) {
        image->SetKind(kind);
        // The dialog decides what its buttons do; none of them ends it.
        image->SetModalResult(0);
        image->SetCancel(false);
        image->setDefault(false);
        image->setText(caption);
    }
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

// Captioned inputs two to a row; the rows used.
int addPairs(
    QGridLayout *grid, QWidget *parent, std::initializer_list<std::pair<const char *, QWidget *>> cells)
{
    int i = 0;
    for (const auto &[caption, input] : cells) {
        // Each input takes two grid columns, one for its caption and one for itself. The fourth
        // input (i = 3) lands in row 1 with its caption in column 2 and its field in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), i / 2, (i % 2) * 2);
        grid->addWidget(input, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Rounded up, so that a half-filled last row counts: 6 inputs use 3 rows and 5 would use 3 as
    // well. Callers put their check box in the row with this number, just below the inputs.
    return (i + 1) / 2;
}

// The place of an area on an inlay, drawn for the area's box.
QPixmap areaPicture(int area)
{
    QPixmap picture(66, 36);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // An outline is drawn one pixel wider and higher than its rectangle, so area A ends at x = 41
    // where B begins, and B at 53 where C begins; neighbours share one line and the three read as
    // one folded inlay.
    const QRect rects[] = { QRect(1, 1, 40, 33), QRect(41, 4, 12, 27), QRect(53, 6, 10, 23) };
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == area ? QColor(80, 120, 220) : QColor(Qt::white));
        p.setPen(Qt::black);
        p.drawRect(rects[i]);
    }
    return picture;
}

} // namespace

// Both pages are built once here, so one dialog object can be executed for labels and for inlays
// in turn. Nothing is loaded until Execute runs.
TFrmLayoutDefDlg::TFrmLayoutDefDlg(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmLayoutDefDlg"));
    build();
}

TFrmLayoutDefDlg::~TFrmLayoutDefDlg() = default;

void TFrmLayoutDefDlg::SetExecHook(std::function<void(TFrmLayoutDefDlg &)> hook)
{
    layoutDefExecHook() = std::move(hook);
}

// Creates the controls first and connects them afterwards. The order matters: the findChildren
// loops near the end reach just the inputs that exist by then, so a new input must be made before
// them to redraw the preview and mark its distance.
void TFrmLayoutDefDlg::build()
{
    QFont font(QStringLiteral("Lucida Sans Unicode"));
    font.setPointSize(QApplication::font().pointSize());
    setFont(font);
    SetHelpContext(this, 176);
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    body->addLayout(left);
    auto *pageRow = new QHBoxLayout;
    left->addLayout(pageRow);
    RGSeitenFormat = new TMyRadioGroup(QStringLiteral("Seitenformat: "), this);
    RGSeitenFormat->setObjectName(QStringLiteral("RGSeitenFormat"));
    RGSeitenFormat->SetItems(
        { QStringLiteral("Freies Format:"), QStringLiteral("DIN A5"), QStringLiteral("DIN A4") });
    SetHelpContext(RGSeitenFormat, 4004);
    pageRow->addWidget(RGSeitenFormat);
    PnSeitenFormat = new QWidget(this);
    PnSeitenFormat->setObjectName(QStringLiteral("PnSeitenFormat"));
    auto *pageSize = new QGridLayout(PnSeitenFormat);
    pageSize->setContentsMargins(0, 0, 0, 0);
    // One decimal is enough for the page size and is needed for the 148.5 mm of DIN A5.
    FISeitenhoehe = lengthInput(PnSeitenFormat, QStringLiteral("FISeitenhoehe"), 100, 297, 1, 1);
    FISeitenBreite = lengthInput(PnSeitenFormat, QStringLiteral("FISeitenBreite"), 100, 297, 2, 1);
    pageSize->addWidget(new QLabel(QStringLiteral("Höhe:"), PnSeitenFormat), 0, 0);
    pageSize->addWidget(FISeitenhoehe, 0, 1);
    pageSize->addWidget(new QLabel(QStringLiteral("Breite:"), PnSeitenFormat), 1, 0);
    pageSize->addWidget(FISeitenBreite, 1, 1);
    pageRow->addWidget(PnSeitenFormat);
    pageRow->addStretch();
    RGOrientierung = new TMyRadioGroup(QStringLiteral("Seiten-Orientierung: "), this);
    RGOrientierung->setObjectName(QStringLiteral("RGOrientierung"));
    RGOrientierung->SetItems({ QStringLiteral("Normal"), QStringLiteral("-90° gedreht") });
    // Under the page format, so that the column is no wider than the sheet.
    RGOrientierung->SetColumns(2);
    left->addWidget(RGOrientierung);
    Preview = new TPreview(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->SetPrinterPage(false);
    Preview->SetShowPrintRect(false);
    Preview->SetTransparent(false);
    Preview->SetUserBorderX(0);
    Preview->SetUserBorderY(0);
    Preview->SetZoom(100);
    Preview->setFixedSize(400, 400);
    Preview->OnPaint = [this](TPreview *) { paintPreview(); };
    left->addWidget(Preview);
    left->addStretch();

    NBLayout = new QStackedWidget(this);
    NBLayout->setObjectName(QStringLiteral("NBLayout"));
    SetHelpContext(NBLayout, 4000);
    // Execute selects these pages by number, 0 for labels and 1 for inlays, and the radio button
    // loop below takes page 1, so their order is fixed.
    NBLayout->addWidget(buildLabelPage());
    NBLayout->addWidget(buildInlayPage());
    body->addWidget(NBLayout, 1);

    auto *bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    Buttons = new QStackedWidget(this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    auto *anzeige = new QWidget(Buttons);
    anzeige->setObjectName(QStringLiteral("Anzeige"));
    auto *anzeigeRow = new QHBoxLayout(anzeige);
    anzeigeRow->setContentsMargins(0, 0, 0, 0);
    BtnAendern = button(anzeige, "BtnAendern", QStringLiteral("&Ändern"),
        QStringLiteral("Ändert das angezeigte Layout."), bkEdit);
    BtnNeu = button(anzeige, "BtnNeu", QStringLiteral("&Neu"),
        QStringLiteral("Es wird ein neues Layout angelegt."), bkNew);
    BtnLoeschen = button(anzeige, "BtnLoeschen", QStringLiteral("&Löschen"),
        QStringLiteral("Löscht das angezeigte Layout."), bkDelete);
    for (QPushButton *b : { BtnAendern, BtnNeu, BtnLoeschen })
        anzeigeRow->addWidget(b);
    auto *bearbeiten = new QWidget(Buttons);
    bearbeiten->setObjectName(QStringLiteral("Bearbeiten"));
    auto *bearbeitenRow = new QHBoxLayout(bearbeiten);
    bearbeitenRow->setContentsMargins(0, 0, 0, 0);
    BtnOK = button(bearbeiten, "BtnOK", QStringLiteral("&Übernehmen"),
        QStringLiteral("Übernehmen der Eingabe bzw. der Änderungen"), bkOK);
    BtnCancel = button(bearbeiten, "BtnCancel", QStringLiteral("&Verwerfen"),
        QStringLiteral("Verwerfen der Eingabe"), bkCancel);
    bearbeitenRow->addWidget(BtnOK);
    bearbeitenRow->addWidget(BtnCancel);
    bearbeitenRow->addStretch();
    // setEditing switches between these two rows by number: 0 holds the buttons for viewing, 1
    // those for an open edit.
    Buttons->addWidget(anzeige);
    Buttons->addWidget(bearbeiten);
    bottom->addWidget(Buttons);
    BtnTestdruck = button(this, "BtnTestdruck", QStringLiteral("&Testdruck"),
        QStringLiteral("Gibt ein Testseite auf den gewählten Drucker aus."), bkStartPrint);
    BtnDrucker = button(this, "BtnDrucker", QStringLiteral("Drucker &einrichten"),
        QStringLiteral("Auswählen und Einrichten des Druckers"), bkPrinter);
    bottom->addWidget(BtnTestdruck);
    bottom->addWidget(BtnDrucker);
    bottom->addStretch();
    BtnHelp = button(this, "BtnHelp", QString(), QStringLiteral("Hilfe"), bkHelp);
    BtnClose = button(this, "BtnClose", QString(), QStringLiteral("Zurück"), bkClose);
    bottom->addWidget(BtnHelp);
    bottom->addWidget(BtnClose);
    ZorPrinterSetup1 = new TZorPrinterSetup(this);
    ZorPrinterSetup1->setObjectName(QStringLiteral("ZorPrinterSetup1"));

    // The messages are made once and keep their %s marks; ExecuteFmt receives the texts for them
    // at each use, first the kind's name from kindText and, for a duplicate, the layout name as
    // second.
    DlgLoeschen = MakeMessage(this, "DlgLoeschen", QStringLiteral("Löschen bestätigen:"), mtConfirmation,
        { QStringLiteral("Soll das angezeigte %s-Layout"), QStringLiteral("wirklich gelöscht werden?") },
        TBtnSystemSet { mbYes, mbNo });
    MsgDoppelt = MakeMessage(this, "MsgDoppelt", QStringLiteral("Doppelter Bezeichner!"), mtWarning,
        { QStringLiteral("Die Bezeichnung für das %s-Layout muss eindeutig sein!"),
            QStringLiteral("Die Bezeichnung \"%s\"gibt es schon."), QString(),
            QStringLiteral("Bitte die Angabe ändern.") });
    MsgKeinName = MakeMessage(this, "MsgKeinName", QStringLiteral("Bezeichnung fehlt!"), mtWarning,
        { QStringLiteral("Sie müssen eine eindeutige Bezeichnung"),
            QStringLiteral("für das neue %s-Layout eingeben!") });
    // btnNeuClick takes answer 1 for an empty layout and 2 for a copy, so the order of these
    // button captions must stay in step with it.
    DlgKlonen = MakeMessage(this, "DlgKlonen", QStringLiteral("Neues Etiketten-Layout"), mtConfirmation,
        { QStringLiteral("Möchten Sie ein komplett neues %s-Layout erstellen"),
            QStringLiteral("oder soll das angezeigte Layout als Vorlage genommen werden?") },
        QStringList { QStringLiteral("Neues Layout"), QStringLiteral("Kopie des angez. Layouts"),
            QStringLiteral("Abbrechen") });
    DlgKlonen->DlgButtons.last().Cancel = true;
    MsgLayout = MakeMessage(this, "MsgLayout", QStringLiteral("Layout fehlerhaft!"), mtWarning,
        { QStringLiteral("%s"), QString(), QStringLiteral("Das Layout wurde nicht gespeichert.") });

    // Closing goes through closeEvent, which refuses it while an edit is open.
    Connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
    Connect(BtnHelp, &QPushButton::clicked, this, [this] { OpenHelpContext(HelpContextOf(this)); });
    Connect(BtnNeu, &QPushButton::clicked, this, [this] { btnNeuClick(); });
    Connect(BtnAendern, &QPushButton::clicked, this, [this] { btnAendernClick(); });
    Connect(BtnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Connect(BtnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    Connect(BtnLoeschen, &QPushButton::clicked, this, [this] { btnLoeschenClick(); });
    Connect(BtnTestdruck, &QPushButton::clicked, this, [this] { btnTestdruckClick(); });
    Connect(BtnDrucker, &QPushButton::clicked, this, [this] { ZorPrinterSetup1->Execute(this); });
    BtnOK->setDefault(true);
    RGSeitenFormat->OnClick = [this](QObject *) { pageFormatClick(); };
    RGOrientierung->OnClick = [this](QObject *) {
        if (m_showing)
            return;
        // The orientation group stays enabled while a layout is merely viewed, so a choice made
        // then is put back to the loaded value. The counter is raised around this, or the handler
        // could answer its own change.
        if (!Editing) {
            const QSignalBlocker hold(RGOrientierung);
            ++m_showing;
            RGOrientierung->SetItemIndex(m_loadedOrientation);
            --m_showing;
            keepTabOrder();
        }
        updatePreviewSize();
    };
    RGTyp->OnClick = [this](QObject *) {
        if (m_showing)
            return;
        // As with the orientation, a label type picked outside an edit is put back. The two
        // updates below run in either case and bring the visible boxes and the sheet in line with
        // the type now shown.
        if (!Editing) {
            ++m_showing;
            RGTyp->SetItemIndex(m_loadedTyp);
            --m_showing;
            keepTabOrder();
        }
        updateGroups();
        updatePreviewSize();
    };
    // The page size also sets the size of the preview's page, so these two inputs need
    // updatePreviewSize and not just a repaint. While values are being filled in, the filling code
    // calls it once at the end.
    for (QDoubleSpinBox *input : { FISeitenhoehe, FISeitenBreite })
        Connect(input, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_showing)
                updatePreviewSize();
        });
    // Every other input redraws the sheet; the measurement inputs also mark
    // their distance while they have the focus.
    for (QDoubleSpinBox *input : findChildren<QDoubleSpinBox *>()) {
        // The filter lets eventFilter see the focus come and go. The page size inputs get it too,
        // though their value changes are handled above.
        input->installEventFilter(this);
        if (input != FISeitenhoehe && input != FISeitenBreite)
            Connect(input, &QDoubleSpinBox::valueChanged, Preview, qOverload<>(&QWidget::update));
    }
    for (QSpinBox *input : findChildren<QSpinBox *>())
        Connect(input, &QSpinBox::valueChanged, Preview, qOverload<>(&QWidget::update));
    for (QCheckBox *box : findChildren<QCheckBox *>())
        Connect(box, &QCheckBox::toggled, Preview, qOverload<>(&QWidget::update));
    // These are the text turn buttons of the three areas. The search is limited to the inlay page
    // because the page format, orientation and label type groups have handlers of their own.
    for (QRadioButton *radio : NBLayout->widget(1)->findChildren<QRadioButton *>())
        Connect(radio, &QRadioButton::toggled, Preview, qOverload<>(&QWidget::update));
    // This comes on top of the repaint connected above: a new height of area A also moves the
    // heights of B and C.
    Connect(BereichA.Hoehe, &QDoubleSpinBox::valueChanged, this, [this] { heightAChange(); });
    // activated is sent for a choice by the user and not when code sets the index, so filling the
    // chooser does not load a layout.
    Connect(ACBEtikettName, &QComboBox::activated, this, [this] { chooserChange(); });
    Connect(ACBEinlegerName, &QComboBox::activated, this, [this] { chooserChange(); });
    // Comes last because it touches both button rows, the boxes of both pages and the tab order,
    // which must exist by now.
    setEditing(false);
}

QWidget *TFrmLayoutDefDlg::buildLabelPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Etikett"));
    auto *layout = new QVBoxLayout(page);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Etiketten-Layout:"), page));
    ACBEtikettName = new TAdvComboBox(page);
    ACBEtikettName->setObjectName(QStringLiteral("ACBEtikettName"));
    nameRow->addWidget(ACBEtikettName, 1);
    layout->addLayout(nameRow);
    RGTyp = new TMyRadioGroup(QStringLiteral("Art der Etiketten: "), page);
    RGTyp->setObjectName(QStringLiteral("RGTyp"));
    RGTyp->SetItems(
        { QStringLiteral("Rückseite"), QStringLiteral("Oberseite"), QStringLiteral("Beide Arten") });
    RGTyp->SetColumns(3);
    layout->addWidget(RGTyp);
    // Builds one box of label inputs and stores its widgets in the given struct. The letter goes
    // into the object names, so "R" gives FIR_Hoehe, IIR_Spalten and CBR_Gedreht. The six lengths
    // take consecutive tags from firstTag on, in the order height, width, left margin, top margin,
    // column gap, row gap.
    auto kind = [page](TLabelInputs &in, const char *box, const char *caption, const QString &letter,
                    int firstTag) {
        in.Box = new QGroupBox(QString::fromUtf8(caption), page);
        in.Box->setObjectName(QString::fromLatin1(box));
        SetHelpContext(in.Box, 4002);
        auto *grid = new QGridLayout(in.Box);
        auto count
            = [&](const char *field) { return QStringLiteral("II%1_%2").arg(letter, QLatin1String(field)); };
        in.Hoehe
            = lengthInput(in.Box, QStringLiteral("FI") + letter + QStringLiteral("_Hoehe"), 5, 297, firstTag);
        in.Breite = lengthInput(
            in.Box, QStringLiteral("FI") + letter + QStringLiteral("_Breite"), 5, 297, firstTag + 1);
        in.RandLinks = lengthInput(
            in.Box, QStringLiteral("FI") + letter + QStringLiteral("_RandLinks"), 0, 297, firstTag + 2);
        in.RandOben = lengthInput(
            in.Box, QStringLiteral("FI") + letter + QStringLiteral("_RandOben"), 0, 297, firstTag + 3);
        in.SpAbst = lengthInput(
            in.Box, QStringLiteral("FI") + letter + QStringLiteral("_SpAbst"), 0, 200, firstTag + 4);
        in.ReiAbst = lengthInput(
            in.Box, QStringLiteral("FI") + letter + QStringLiteral("_ReiAbst"), 0, 200, firstTag + 5);
        in.Spalten = countInput(in.Box, count("Spalten"), 99);
        in.Reihen = countInput(in.Box, count("Reihen"), 99);
        in.HGruppe = countInput(in.Box, count("HGruppe"), 10);
        in.VGruppe = countInput(in.Box, count("VGruppe"), 10);
        in.Gedreht = new QCheckBox(QStringLiteral("um -90° gedreht"), in.Box);
        in.Gedreht->setObjectName(QStringLiteral("CB") + letter + QStringLiteral("_Gedreht"));
        // Ten inputs fill rows 0 to 4, so the check box goes into row 5 across all four columns.
        const int rows = addPairs(grid, in.Box,
            { { "Rand oben:", in.RandOben }, { "Rand links:", in.RandLinks }, { "Spalten:", in.Spalten },
                { "Reihen:", in.Reihen }, { "horiz. Abstand:", in.SpAbst }, { "vert. Abstand:", in.ReiAbst },
                { "Höhe:", in.Hoehe }, { "Breite:", in.Breite }, { "horiz. Gruppe:", in.HGruppe },
                { "vert. Gruppe:", in.VGruppe } });
        grid->addWidget(in.Gedreht, rows, 0, 1, 4);
    };
    // With six tags to a box, the back labels use 3 to 8 and the top labels 9 to 14. Tags 1 and 2
    // belong to the page size and 15 onwards to the inlay page, so no two inputs mark the same
    // distance.
    kind(Ruecken, "GB_Ruecken", "Rückseiten-Etiketten: ", QStringLiteral("R"), 3);
    kind(Oberseite, "GB_Oberseite", "Oberseiten-Etiketten: ", QStringLiteral("O"), 9);
    layout->addWidget(Ruecken.Box);
    layout->addWidget(Oberseite.Box);
    layout->addStretch();
    return page;
}

QWidget *TFrmLayoutDefDlg::buildInlayPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Einleger"));
    auto *layout = new QVBoxLayout(page);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Einleger-Layout:"), page));
    ACBEinlegerName = new TAdvComboBox(page);
    ACBEinlegerName->setObjectName(QStringLiteral("ACBEinlegerName"));
    nameRow->addWidget(ACBEinlegerName, 1);
    layout->addLayout(nameRow);

    auto *row = new QVBoxLayout;
    GBPosition = new QGroupBox(QStringLiteral("Position(en): "), page);
    GBPosition->setObjectName(QStringLiteral("GBPosition"));
    SetHelpContext(GBPosition, 4001);
    auto *grid = new QGridLayout(GBPosition);
    // The tags follow the left margin, top margin, column gap, row gap order (15 to 18) and not
    // the order on screen, so the top margin shown first has 16.
    FIRandOben = lengthInput(GBPosition, QStringLiteral("FIRandOben"), 0, 297, 16);
    FIRandLinks = lengthInput(GBPosition, QStringLiteral("FIRandLinks"), 0, 297, 15);
    IISpalten = countInput(GBPosition, QStringLiteral("IISpalten"), 99);
    IIReihen = countInput(GBPosition, QStringLiteral("IIReihen"), 99);
    FISpAbst = lengthInput(GBPosition, QStringLiteral("FISpAbst"), 0, 50, 17);
    FIReiAbst = lengthInput(GBPosition, QStringLiteral("FIReiAbst"), 0, 150, 18);
    CBEDrehung = new QCheckBox(QStringLiteral("um -90° gedreht"), GBPosition);
    CBEDrehung->setObjectName(QStringLiteral("CBEDrehung"));
    const int rows = addPairs(grid, GBPosition,
        { { "Rand oben:", FIRandOben }, { "Rand links:", FIRandLinks }, { "Spalten:", IISpalten },
            { "Reihen:", IIReihen }, { "horiz. Abstand:", FISpAbst }, { "vert. Abstand:", FIReiAbst } });
    grid->addWidget(CBEDrehung, rows, 0, 1, 4);
    row->addWidget(GBPosition);
    GBOptionen = new QGroupBox(QStringLiteral("Optionen: "), page);
    GBOptionen->setObjectName(QStringLiteral("GBOptionen"));
    // A row under the positions: the three areas set the page's width.
    auto *options = new QHBoxLayout(GBOptionen);
    CBSchnittMarken = new QCheckBox(QStringLiteral("Schnittmarken"), GBOptionen);
    CBSchnittMarken->setObjectName(QStringLiteral("CBSchnittMarken"));
    CBKnickMarken = new QCheckBox(QStringLiteral("Falzmarken"), GBOptionen);
    CBKnickMarken->setObjectName(QStringLiteral("CBKnickMarken"));
    CBKnickLinien = new QCheckBox(QStringLiteral("Falzlinien"), GBOptionen);
    CBKnickLinien->setObjectName(QStringLiteral("CBKnickLinien"));
    for (QCheckBox *box : { CBSchnittMarken, CBKnickMarken, CBKnickLinien })
        options->addWidget(box);
    options->addStretch();
    row->addWidget(GBOptionen);
    layout->addLayout(row);

    auto *areas = new QHBoxLayout;
    areas->setSpacing(4);
    // Builds the box of one area, index 0 to 2 for A to C. The height takes firstTag and the width
    // the next one: 19 and 20 for A, 21 and 22 for B, 23 and 24 for C.
    auto area = [page](TAreaInputs &in, int index, int firstTag) {
        const QChar letter(u'A' + index);
        in.Box = new TRadioGroupBox(QStringLiteral("Bereich %1: ").arg(letter), page);
        in.Box->setObjectName(QStringLiteral("GBBereich") + letter);
        SetHelpContext(in.Box, 4001);
        auto *grid = new QGridLayout(in.Box);
        // Three of them side by side beside the sheet on a small screen.
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setHorizontalSpacing(4);
        auto *picture = new QLabel(in.Box);
        picture->setObjectName(QStringLiteral("IM_BEREICH_") + letter);
        picture->setPixmap(areaPicture(index));
        grid->addWidget(picture, 0, 0, 1, 2, Qt::AlignCenter);
        // Area A must be at least 5 mm wide, while B and C accept a width of 0. The heights of the
        // three start at 5 mm.
        in.Breite
            = lengthInput(in.Box, QStringLiteral("FIBreite") + letter, index == 0 ? 5 : 0, 297, firstTag + 1);
        in.Hoehe = lengthInput(in.Box, QStringLiteral("FIHoehe") + letter, 5, 297, firstTag);
        grid->addWidget(new QLabel(QStringLiteral("Breite:"), in.Box), 1, 0);
        grid->addWidget(in.Breite, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Höhe:"), in.Box), 2, 0);
        grid->addWidget(in.Hoehe, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Textdrehung:"), in.Box), 3, 0, 1, 2);
        const char *turns[] = { "0°", "-90°", "180°", "90°" };
        // The turns are numbered from 1, not 0, and go two to a row: "180°" has t = 2, tag 3 and
        // sits in row 5, column 0. setEditing finds "0°" and "180°" by the tags 1 and 3, so
        // reordering the texts would disable the wrong buttons.
        for (int t = 0; t < 4; ++t) {
            auto *radio = new QRadioButton(QString::fromUtf8(turns[t]), in.Box);
            radio->setObjectName(QStringLiteral("RB%1Drehung%2").arg(letter).arg(t + 1));
            SetControlTag(radio, t + 1);
            grid->addWidget(radio, 4 + t / 2, t % 2);
        }
        in.Box->SetItemIndex(index == 0 ? 1 : 4);
    };
    area(BereichA, 0, 19);
    area(BereichB, 1, 21);
    area(BereichC, 2, 23);
    for (TAreaInputs *in : { &BereichA, &BereichB, &BereichC })
        areas->addWidget(in->Box);
    layout->addLayout(areas);
    layout->addStretch();
    return page;
}

// Returns whether a layout was stored or deleted during this run; an edit discarded afterwards
// does not take that back. ForLabels has to be set first, because the chooser, the current layout
// and the values shown depend on it.
bool TFrmLayoutDefDlg::Execute(bool forLabels, const QString &titlePrefix)
{
    ForLabels = forLabels;
    LayoutsChanged = false;
    fillChooser();
    if (ForLabels) {
        setWindowTitle(titlePrefix + QStringLiteral(" - Etiketten-Layout definieren"));
        NBLayout->setCurrentIndex(0);
        SetHelpContext(this, 4003);
    } else {
        setWindowTitle(titlePrefix + QStringLiteral(" - Einleger-Layout definieren"));
        NBLayout->setCurrentIndex(1);
        SetHelpContext(this, 4000);
    }
    // The current layout is loaded again on each run, since showLoaded reads the page from the one
    // PageFormat that serves labels and inlays alike. Without a current layout nothing is loaded,
    // and showsLayout keeps the preview empty.
    TLayoutInfo *current = currentLayout();
    if (current != NoLayout)
        ForLabels ? LoadLabelLayout(current->LfdNr) : LoadInlayLayout(current->LfdNr);
    showLoaded();
    setEditing(false);
    // With a hook set the dialog is shown without an event loop of its own; the hook works on it
    // and the dialog is hidden once the hook returns. Without one, exec blocks until the user
    // closes it.
    if (layoutDefExecHook()) {
        show();
        layoutDefExecHook()(*this);
        hide();
    } else {
        exec();
    }
    return LayoutsChanged;
}

TAdvComboBox *TFrmLayoutDefDlg::nameChooser() const
{
    return ForLabels ? ACBEtikettName : ACBEinlegerName;
}

QString TFrmLayoutDefDlg::kindText() const
{
    return ForLabels ? QStringLiteral("Etiketten") : QStringLiteral("Einleger");
}

TLayoutInfo *TFrmLayoutDefDlg::currentLayout() const
{
    return ForLabels ? CurrentLabelLayout : CurrentInlayLayout;
}

// Refills the chooser from the list sorted by name. The entries carry pointers to the layout
// records, so this has to run after storing or deleting; otherwise chooserChange would go by
// outdated entries. Signals are blocked so that the refill is not taken for a choice.
void TFrmLayoutDefDlg::fillChooser()
{
    TAdvComboBox *chooser = nameChooser();
    const QSignalBlocker block(chooser);
    TSortList &byName = ForLabels ? LabelLayoutsByName() : InlayLayoutsByName();
    chooser->Items().Clear();
    for (int i = 0; i < byName.Count(); ++i) {
        auto *info = byName.Item<TLayoutInfo>(i);
        chooser->Items().AddObject(info->Name, info);
    }
    // The selection goes by the record and not by the name, so a renamed layout is found again.
    chooser->SetItemIndex(chooser->Items().IndexOfObject(currentLayout()));
    // With no layouts in the list there is nothing to change or delete, and "Neu" remains.
    const bool any = chooser->count() > 0;
    BtnAendern->setEnabled(any);
    BtnLoeschen->setEnabled(any);
    updateTestPrint();
}

void TFrmLayoutDefDlg::updateTestPrint()
{
    // The test page prints what the preview shows; with the kind's last
    // layout deleted the inputs still hold it, and the preview is empty.
    BtnTestdruck->setEnabled(showsLayout());
}

bool TFrmLayoutDefDlg::showsLayout() const
{
    // An open edit counts even without a current layout, as when the first layout of a kind is
    // being created.
    return Editing || currentLayout() != NoLayout;
}

void TFrmLayoutDefDlg::showLoaded()
{
    // These copies are what the page format, orientation and type groups are put back to when they
    // are clicked outside an edit, so they must be taken whenever a layout is shown.
    m_loadedFormat = PageFormat.SeitenFormat;
    m_loadedOrientation = PageFormat.Orientierung;
    if (ForLabels)
        m_loadedTyp = PageFormat.Typ;
    // The layout functions take a flag that is true for inlays, the reverse of ForLabels, hence
    // the negation here and in the other calls.
    showValues(LoadedLayoutValues(!ForLabels));
}

// Fills the inputs from one set of values. The counter stays raised until the last input is set,
// so the handlers do not react to a half-filled dialog; what they would have done follows once at
// the end. Code between the two counter steps must not return early, or the handlers would stay
// silent from then on.
void TFrmLayoutDefDlg::showValues(const TLayoutValues &v)
{
    ++m_showing;
    RGSeitenFormat->SetItemIndex(v.Page.SeitenFormat);
    showLength(FISeitenhoehe, v.Page.SeitenHoehe);
    showLength(FISeitenBreite, v.Page.SeitenBreite);
    RGOrientierung->SetItemIndex(v.Page.Orientierung);
    if (ForLabels) {
        RGTyp->SetItemIndex(v.Page.Typ);
        // Pairs each box with its format, so one loop body serves back and top labels. ShownValues
        // uses the same pairs, and a field added here must be added there, or edits to it are
        // lost.
        for (auto [in, f] : { std::pair { &Ruecken, &v.Back }, std::pair { &Oberseite, &v.Top } }) {
            showLength(in->Hoehe, f->Hoehe);
            showLength(in->Breite, f->Breite);
            showLength(in->RandOben, f->RandOben);
            showLength(in->RandLinks, f->RandLinks);
            showLength(in->SpAbst, f->SpAbst);
            showLength(in->ReiAbst, f->ReiAbst);
            in->Spalten->setValue(f->Spalten);
            in->Reihen->setValue(f->Reihen);
            in->HGruppe->setValue(f->HGruppe);
            in->VGruppe->setValue(f->VGruppe);
            in->Gedreht->setChecked(f->Gedreht);
        }
    } else {
        const TInlayFormat &f = v.Inlay;
        showLength(FIRandOben, f.RandOben);
        showLength(FIRandLinks, f.RandLinks);
        showLength(FISpAbst, f.SpAbst);
        showLength(FIReiAbst, f.ReiAbst);
        IISpalten->setValue(f.Spalten);
        IIReihen->setValue(f.Reihen);
        CBEDrehung->setChecked(f.Drehung == 1);
        CBSchnittMarken->setChecked(f.SchnittMarken);
        CBKnickMarken->setChecked(f.KnickMarken);
        CBKnickLinien->setChecked(f.KnickLinien);
        showLength(BereichA.Breite, f.BreiteA);
        showLength(BereichB.Breite, f.BreiteB);
        showLength(BereichC.Breite, f.BreiteC);
        showLength(BereichA.Hoehe, f.Hoehe);
        // The heights of B and C are stored as the amount by which they are lower than A. With a
        // height of 12000 and a reduction of 200 for B, the input shows 118 mm; ShownValues turns
        // this back into 12000 - 11800 = 200.
        showLength(BereichB.Hoehe, f.Hoehe - f.MinderungB);
        showLength(BereichC.Hoehe, f.Hoehe - f.MinderungC);
        BereichA.Box->SetItemIndex(f.TextDrehungA);
        BereichB.Box->SetItemIndex(f.TextDrehungB);
        BereichC.Box->SetItemIndex(f.TextDrehungC);
        // heightAChange did nothing while the counter was raised, so its reference height is set
        // here. It is read from the input and not from the format, because the input may have
        // limited the value.
        PreviousHeightA = BereichA.Hoehe->value();
    }
    --m_showing;
    updateGroups();
    // Called with the unchanged state because the enabling depends on the values as well: the page
    // size inputs are open only for the free format, which may just have been selected or left.
    setEditing(Editing);
    updatePreviewSize();
}

// Reads the inputs into a fresh set of values and changes neither the dialog nor the loaded
// layout. It starts from the loaded values, so fields without an input for this kind keep what was
// loaded.
TLayoutValues TFrmLayoutDefDlg::ShownValues() const
{
    TLayoutValues v = LoadedLayoutValues(!ForLabels);
    v.Name = nameChooser()->Text().trimmed();
    // A group without a selection reports -1, which is raised to 0 and so counts as the first
    // choice.
    v.Page.SeitenFormat = std::max(0, RGSeitenFormat->ItemIndex());
    v.Page.SeitenHoehe = hundredths(FISeitenhoehe);
    v.Page.SeitenBreite = hundredths(FISeitenBreite);
    v.Page.Orientierung = std::max(0, RGOrientierung->ItemIndex());
    if (ForLabels) {
        v.Page.Typ = std::max(0, RGTyp->ItemIndex());
        for (auto [in, f] : { std::pair { &Ruecken, &v.Back }, std::pair { &Oberseite, &v.Top } }) {
            f->Hoehe = hundredths(in->Hoehe);
            f->Breite = hundredths(in->Breite);
            f->RandOben = hundredths(in->RandOben);
            f->RandLinks = hundredths(in->RandLinks);
            f->SpAbst = hundredths(in->SpAbst);
            f->ReiAbst = hundredths(in->ReiAbst);
            f->Spalten = in->Spalten->value();
            f->Reihen = in->Reihen->value();
            f->HGruppe = in->HGruppe->value();
            f->VGruppe = in->VGruppe->value();
            f->Gedreht = in->Gedreht->isChecked();
        }
    } else {
        TInlayFormat &f = v.Inlay;
        f.RandOben = hundredths(FIRandOben);
        f.RandLinks = hundredths(FIRandLinks);
        f.SpAbst = hundredths(FISpAbst);
        f.ReiAbst = hundredths(FIReiAbst);
        f.Spalten = IISpalten->value();
        f.Reihen = IIReihen->value();
        f.Drehung = CBEDrehung->isChecked() ? 1 : 0;
        f.SchnittMarken = CBSchnittMarken->isChecked();
        f.KnickMarken = CBKnickMarken->isChecked();
        f.KnickLinien = CBKnickLinien->isChecked();
        f.BreiteA = hundredths(BereichA.Breite);
        f.BreiteB = hundredths(BereichB.Breite);
        f.BreiteC = hundredths(BereichC.Breite);
        f.Hoehe = hundredths(BereichA.Hoehe);
        // Both lengths are rounded to hundredths before the subtraction, so the reduction is
        // exact. A spine set higher than area A gives a negative one.
        f.MinderungB = f.Hoehe - hundredths(BereichB.Hoehe);
        f.MinderungC = f.Hoehe - hundredths(BereichC.Hoehe);
        f.TextDrehungA = BereichA.Box->ItemIndex();
        f.TextDrehungB = BereichB.Box->ItemIndex();
        f.TextDrehungC = BereichC.Box->ItemIndex();
    }
    return v;
}

// The one place that switches between viewing and editing. The inputs of the other kind stay
// disabled during an edit. The page format, orientation and type groups are not disabled for
// viewing; their handlers put a choice back instead.
void TFrmLayoutDefDlg::setEditing(bool editing)
{
    Editing = editing;
    Buttons->setCurrentIndex(editing ? 1 : 0);
    Ruecken.Box->setEnabled(editing && ForLabels);
    Oberseite.Box->setEnabled(editing && ForLabels);
    for (QWidget *box : { static_cast<QWidget *>(GBOptionen), static_cast<QWidget *>(GBPosition) })
        box->setEnabled(editing && !ForLabels);
    // The boxes are switched before the loop below, so that its single disabled buttons have the
    // last word.
    for (TAreaInputs *in : { &BereichA, &BereichB, &BereichC })
        in->Box->SetEnabled(editing && !ForLabels);
    // The spines are read from the side only: "0°" and "180°" stay off.
    for (TAreaInputs *in : { &BereichB, &BereichC })
        for (QRadioButton *radio : in->Box->findChildren<QRadioButton *>())
            if (ControlTag(radio) == 1 || ControlTag(radio) == 3)
                radio->setEnabled(false);
    PnSeitenFormat->setEnabled(editing && RGSeitenFormat->ItemIndex() == 0);
    // closeEvent reads this button's state to decide whether the dialog may close, so the line
    // does more than grey out a button.
    BtnClose->setEnabled(!editing);
    updateTestPrint();
    keepTabOrder();
}

void TFrmLayoutDefDlg::keepTabOrder()
{
    // The label boxes make their inputs in the order of their tags, not as
    // their grids show them; Tab enters each choice at the button that
    // shows the value, which a loaded layout and a choice put back move; and
    // the name's edit, made as an edit begins, joins the chain behind the
    // name.
    SetTabOrderByLayout(this, nameChooser());
}

void TFrmLayoutDefDlg::updateGroups()
{
    if (!ForLabels)
        return;
    // A temporary page carries just the type selected on screen, so that the shared tests judge
    // the choice before it is stored. "Beide Arten" can thus bring up both boxes during an edit.
    TPageFormat page;
    page.Typ = std::max(0, RGTyp->ItemIndex());
    Ruecken.Box->setVisible(BackLabelsInUse(page));
    Oberseite.Box->setVisible(TopLabelsInUse(page));
}

void TFrmLayoutDefDlg::updatePreviewSize()
{
    // The preview works in whole millimetres, so the 148.5 mm of DIN A5 become 149. This affects
    // the picture alone; ShownValues still reads 14850.
    int width = int(std::lround(FISeitenBreite->value()));
    int height = int(std::lround(FISeitenhoehe->value()));
    // On a turned page the sheet lies on its side: 210 by 297 is shown as 297 by 210. The inputs
    // keep the unturned size.
    if (RGOrientierung->ItemIndex() == 1)
        std::swap(width, height);
    Preview->SetUserWidth(width);
    Preview->SetUserHeight(height);
    Preview->update();
}

void TFrmLayoutDefDlg::pageFormatClick()
{
    if (m_showing)
        return;
    const int format = RGSeitenFormat->ItemIndex();
    if (!Editing) {
        ++m_showing;
        RGSeitenFormat->SetItemIndex(m_loadedFormat);
        --m_showing;
        keepTabOrder();
        return;
    }
    // Raising the counter keeps the first of the two values from resizing the preview with the old
    // second one; the update after both does it once. The free format changes neither value, so
    // editing starts from the size shown.
    ++m_showing;
    if (format == 1) {
        // DIN A5 is taken lying, 210 mm wide and 148.5 mm high, which is the upper half of an A4
        // sheet.
        FISeitenBreite->setValue(210);
        FISeitenhoehe->setValue(148.5);
    } else if (format == 2) {
        FISeitenBreite->setValue(210);
        FISeitenhoehe->setValue(297);
    }
    --m_showing;
    PnSeitenFormat->setEnabled(format == 0);
    updatePreviewSize();
}

void TFrmLayoutDefDlg::chooserChange()
{
    // During an edit the chooser serves as the name field, and switching layouts then would
    // overwrite the inputs.
    if (Editing)
        return;
    TAdvComboBox *chooser = nameChooser();
    const int index = chooser->ItemIndex();
    if (index < 0)
        return;
    // The object is the record that fillChooser stored with the entry. The current layout is moved
    // to it only after it has been loaded, so a failed load keeps the previous one current.
    auto *info = static_cast<TLayoutInfo *>(chooser->Items().GetObject(index));
    if (!(ForLabels ? LoadLabelLayout(info->LfdNr) : LoadInlayLayout(info->LfdNr)))
        return;
    (ForLabels ? CurrentLabelLayout : CurrentInlayLayout) = info;
    showLoaded();
}

void TFrmLayoutDefDlg::heightAChange()
{
    // Without this, showing a loaded layout would shift B and C by the difference from the
    // previous layout's height.
    if (m_showing)
        return;
    // Areas B and C keep how much lower than A they are.
    const double difference = BereichA.Hoehe->value() - PreviousHeightA;
    ++m_showing;
    BereichB.Hoehe->setValue(BereichB.Hoehe->value() + difference);
    BereichC.Hoehe->setValue(BereichC.Hoehe->value() + difference);
    --m_showing;
    PreviousHeightA = BereichA.Hoehe->value();
    Preview->update();
}

void TFrmLayoutDefDlg::btnNeuClick()
{
    const int answer = DlgKlonen->ExecuteFmt({ kindText() });
    // Any answer but the first two leaves the dialog as it was, with no edit begun.
    if (answer != 1 && answer != 2)
        return;
    NewLayout = true;
    // Editing must be on before showValues runs, since that ends by calling setEditing with the
    // current state. For a copy the inputs are left alone, as they already show the layout that
    // serves as the model.
    setEditing(true);
    if (answer == 1) {
        // A fresh A4 layout; the loaded layout stays as it is.
        TLayoutValues v = LoadedLayoutValues(!ForLabels);
        // The lengths are hundredths of a millimetre, so 21000 and 29700 are 210 and 297 mm. These
        // initialisers go by member order; a member inserted in the middle of one of the structs
        // would shift the values after it.
        v.Page = TPageFormat { 2, 2, 21000, 29700, 0 };
        const TLabelFormat label { 1000, 2000, 1, 1, 1000, 1000, 0, 0, 1, 1, false };
        v.Back = label;
        v.Top = label;
        v.Inlay = TInlayFormat { 9400, 6200, 1600, 1400, 0, 0, 0, 1, 4, 4, 1000, 1000, 1, 1, 0, 0, false,
            true, false };
        showValues(v);
    }
    TAdvComboBox *chooser = nameChooser();
    // BeginNew has to come first: the name's edit is made as the edit begins, and the length
    // limit, tab order and selection below apply to it.
    chooser->BeginNew(NewNameText);
    chooser->lineEdit()->setMaxLength(NameLength);
    keepTabOrder();
    // With the prompt text selected, the first key typed replaces it.
    chooser->lineEdit()->selectAll();
    chooser->setFocus();
}

void TFrmLayoutDefDlg::btnAendernClick()
{
    TAdvComboBox *chooser = nameChooser();
    // With nothing selected there is no layout to change, and neither NewLayout nor the edit state
    // is touched.
    if (chooser->ItemIndex() < 0)
        return;
    NewLayout = false;
    setEditing(true);
    chooser->BeginRename();
    chooser->lineEdit()->setMaxLength(NameLength);
    keepTabOrder();
    chooser->setFocus();
}

// Checks the name for the layout being stored and, when it refuses, shows the message and puts the
// focus back on the name. The comparison ignores case, so "Standard" and "standard" count as the
// same.
bool TFrmLayoutDefDlg::nameRefused(const QString &name)
{
    TAdvComboBox *chooser = nameChooser();
    if (name.isEmpty()) {
        MsgKeinName->ExecuteFmt({ kindText() });
        chooser->setFocus();
        return true;
    }
    // A changed layout may keep its own name, so its record is left out of the search. A new one
    // has no record yet, and even the name of the layout it was copied from is refused.
    const TLayoutInfo *own = NewLayout ? nullptr : currentLayout();
    TSortList &byName = ForLabels ? LabelLayoutsByName() : InlayLayoutsByName();
    for (int i = 0; i < byName.Count(); ++i) {
        const auto *info = byName.Item<TLayoutInfo>(i);
        if (info != own && info->Name.compare(name, Qt::CaseInsensitive) == 0) {
            MsgDoppelt->ExecuteFmt({ kindText(), name });
            chooser->setFocus();
            return true;
        }
    }
    return false;
}

// Checks the name, then the measurements, then stores. A refusal at one of these steps returns
// with the edit still open and the inputs unchanged, so the user can correct them. The values are
// read once, so what was checked is what gets stored.
void TFrmLayoutDefDlg::btnOKClick()
{
    if (!Editing)
        return;
    const TLayoutValues values = ShownValues();
    if (nameRefused(values.Name))
        return;
    // A layout that would print nothing or off its sheet is not stored.
    const QString problem = ForLabels ? LabelLayoutProblem(values.Name, values.Page, values.Back, values.Top)
                                      : InlayLayoutProblem(values.Name, values.Page, values.Inlay);
    if (!problem.isEmpty()) {
        MsgLayout->ExecuteFmt({ problem });
        return;
    }
    // No record comes back when the layout to be changed no longer exists; the edit stays open and
    // LayoutsChanged is not set by this attempt.
    TLayoutInfo *stored = StoreLayout(!ForLabels, values, NewLayout);
    if (!stored) {
        MsgLayout->ExecuteFmt({ QStringLiteral("Das Layout \"%1\" gibt es nicht mehr.").arg(values.Name) });
        return;
    }
    LayoutsChanged = true;
    // The name edit is ended before the chooser is refilled. CancelEdit loses nothing here,
    // because the name was already taken over with the values. showLoaded then shows the stored
    // state and renews the values for putting choices back.
    nameChooser()->CancelEdit();
    setEditing(false);
    fillChooser();
    showLoaded();
}

// Nothing has to be loaded again, because an edit changes just the inputs; showing the loaded
// values undoes it, also after a new layout was begun.
void TFrmLayoutDefDlg::btnCancelClick()
{
    nameChooser()->CancelEdit();
    setEditing(false);
    showLoaded();
}

void TFrmLayoutDefDlg::btnLoeschenClick()
{
    // Without a current layout the question is not even asked, and an answer other than yes
    // changes nothing.
    if (currentLayout() == NoLayout || DlgLoeschen->ExecuteFmt({ kindText() }) != mrYes)
        return;
    RemoveCurrentLayout(!ForLabels);
    LayoutsChanged = true;
    fillChooser();
    // If another layout is current after the deletion, its values are shown. After the last one
    // the inputs keep their old values, and the repaint empties the preview because showsLayout is
    // now false.
    if (currentLayout() != NoLayout)
        showLoaded();
    else
        Preview->update();
}

void TFrmLayoutDefDlg::btnTestdruckClick()
{
    if (!showsLayout())
        return;
    setCursor(Qt::WaitCursor);
    // Keeps clicks and keys from changing the inputs or starting a second print while the page is
    // being printed.
    setEnabled(false);
    // The destructor enables the dialog and resets the cursor when the method is left, also if
    // printing throws; otherwise the dialog would stay locked.
    struct Restore
    {
        TFrmLayoutDefDlg *dialog;
        ~Restore()
        {
            dialog->setEnabled(true);
            dialog->unsetCursor();
        }
    } restore { this };
    // Prints what the inputs hold, so during an edit the test page shows the changes that are not
    // stored yet.
    PrintLayoutTestPage(ZorPrinter(), !ForLabels, ShownValues());
}

void TFrmLayoutDefDlg::paintPreview()
{
    QPainter *canvas = Preview->Canvas();
    if (!canvas)
        return;
    if (!showsLayout())
        return;
    // The inputs are read anew for each repaint, so a handler that wants the picture brought up to
    // date just has to call update on the preview.
    const TLayoutValues values = ShownValues();
    DrawLayoutSheet(*canvas, !ForLabels, values, false);
    // The marking is drawn after the sheet, so that it lies on top of the labels or areas.
    if (MeasureTag != 0)
        DrawLayoutDimension(*canvas, LayoutDimension(MeasureTag, values));
}

bool TFrmLayoutDefDlg::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto *input = qobject_cast<QDoubleSpinBox *>(watched)) {
                // When the focus moves from one input to another, Qt reports the loss first, so
                // the tag goes to 0 and then to that of the new input. Other kinds of inputs mark
                // nothing.
                MeasureTag = event->type() == QEvent::FocusIn ? ControlTag(input) : 0;
                Preview->update();
            }
        }
        // The event is passed on to the base class and not consumed, since the inputs need their
        // focus events themselves.
        return QDialog::eventFilter(watched, event);
    });
}

void TFrmLayoutDefDlg::closeEvent(QCloseEvent *event)
{
    RunGuarded([&] {
        // The button is disabled exactly while an edit is open, so closing by the window frame is
        // refused in the same state as closing by the button.
        if (!BtnClose->isEnabled()) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    });
}

void TFrmLayoutDefDlg::reject()
{
    RunGuarded([&] {
        // Escape while editing throws the edit away; the dialog stays.
        if (Editing) {
            btnCancelClick();
            return;
        }
        QDialog::reject();
    });
}
