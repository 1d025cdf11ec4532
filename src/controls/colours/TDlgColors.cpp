/*
 * Runs a colour dialog around one ColorDlgModel, which holds the colour and the selected grid
 * cell. Mouse, key and field input reaches the model through PressCell, PickSpace, PickSlider,
 * SpinChanged and eventFilter, and a change there ends in ModelChanged, which brings the fields,
 * the new sample, the name and the views up to date. The grid, the colour space and the slider
 * keep no colour themselves but read the model when they paint. Execute goes through ShowColor,
 * exec and ResultColor in that order. The transparent choice lives outside the model, in the check
 * box.
 */
#include "TDlgColors.h"

#include "DrawColors.h"
#include "EventGuard.h"
#include "TCustomZorPanel.h"
#include "TImgButton.h"
#include "TInfoLabel.h"
#include "TMyImageList.h"
#include "TMyPageControl.h"
#include "TNumUpDown.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int CellSize = 15;
constexpr int SpacingSize = 5;

// Grid column or row n starts here (even ones are cells, odd ones spacing).
int GridOffset(int n)
{
    // A cell and the spacing after it take 20 pixels together. Index 4 starts at 2 * 20 = 40,
    // index 5, its spacing, at 40 + 15 = 55.
    return (n / 2) * (CellSize + SpacingSize) + (n % 2) * CellSize;
}

int GridSize(int n)
{
    return n % 2 == 0 ? CellSize : SpacingSize;
}

// The grid column (0..26) at a coordinate; -1 outside.
int GridIndexAt(int coordinate, int count)
{
    // Start and size make half-open ranges, so neighbours share no pixel: 54 still belongs to
    // index 4, 55 to index 5. A negative coordinate or one past the last index falls through to
    // -1.
    for (int n = 0; n < count; ++n) {
        if (coordinate >= GridOffset(n) && coordinate < GridOffset(n) + GridSize(n))
            return n;
    }
    return -1;
}

} // namespace

// The named-colour grid: 27 columns and 23 rows, cells 15 pixels, spacing 5.
class ColorGridView : public QWidget
{
public:
    explicit ColorGridView(TDlgColors *dialog, QWidget *parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
        // Index 26 is the last column and 22 the last row, both cells with no spacing after them:
        // 260 + 15 = 275 wide, 220 + 15 = 235 high.
        setFixedSize(GridOffset(26) + CellSize, GridOffset(22) + CellSize);
        setFocusPolicy(Qt::StrongFocus);
    }

    // ModelChanged clears this while transparent is checked, so that no cell looks chosen; the
    // model's own cell is left alone.
    bool showSelection = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            const QColor face = ToQColor(clBtnFace, palette());
            for (int c = 1; c <= NamedColorGridColumns; ++c) {
                const QRect cell(GridOffset(2 * c), 0, CellSize, CellSize);
                painter.fillRect(cell, face);
                painter.setPen(palette().color(QPalette::ButtonText));
                painter.drawText(cell, Qt::AlignCenter, QString(QChar(QLatin1Char(char('A' + c - 1)))));
            }
            for (int r = 1; r <= NamedColorGridRows; ++r) {
                const QRect cell(0, GridOffset(2 * r), CellSize, CellSize);
                painter.fillRect(cell, face);
                painter.setPen(palette().color(QPalette::ButtonText));
                painter.drawText(
                    cell, Qt::AlignCenter, r <= 10 ? QString::number(r - 1) : QStringLiteral("-"));
            }
            const ColorDlgModel &model = m_dialog->m_model;
            for (int c = 0; c < NamedColorGridColumns; ++c) {
                for (int r = 0; r < NamedColorGridRows; ++r) {
                    // The + 2 skips the heading and its spacing. cellAt undoes the same shift, so
                    // the two must change together.
                    const QRect cell(GridOffset(2 * c + 2), GridOffset(2 * r + 2), CellSize, CellSize);
                    painter.fillRect(cell, ColorToQColor(NamedGridColor(c, r)));
                    if (showSelection && c == model.Column() && r == model.Row()) {
                        painter.setPen(Qt::black);
                        painter.setBrush(Qt::NoBrush);
                        // With a one-pixel pen drawRect covers one pixel more than the given size,
                        // hence the -1. The black ring takes the outermost pixels of the cell and
                        // the white one lies just inside, so the mark shows on dark and light
                        // colours.
                        painter.drawRect(cell.adjusted(0, 0, -1, -1));
                        painter.setPen(Qt::white);
                        painter.drawRect(cell.adjusted(1, 1, -2, -2));
                    }
                }
            }
            // The grid is a Tab stop: a focused grid is framed, so that Tab
            // into it changes the screen.
            if (hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = rect();
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
            }
        });
    }

    // Answers false on headings (index 0), on spacing (odd indexes) and outside (-1), and leaves
    // column and row unset then. x = 47 lies in index 4, which gives column 4 / 2 - 1 = 1.
    bool cellAt(const QPoint &p, int &column, int &row) const
    {
        const int gx = GridIndexAt(p.x(), 27);
        const int gy = GridIndexAt(p.y(), 23);
        if (gx < 2 || gy < 2 || gx % 2 != 0 || gy % 2 != 0)
            return false;
        column = gx / 2 - 1;
        row = gy / 2 - 1;
        return true;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        RunGuarded([&] {
            int column, row;
            if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), column, row))
                m_dialog->PressCell(column, row);
        });
    }

    // Qt delivers this in place of the second press, so the cell is picked here before OK is
    // clicked. A double click on a heading or on spacing leaves the dialog open.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        RunGuarded([&] {
            int column, row;
            if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), column, row)) {
                m_dialog->PressCell(column, row);
                m_dialog->BtnOK->click();
            }
        });
    }

private:
    TDlgColors *m_dialog;
};

// The colour space with its cross-hair.
class ColorSpaceView : public QWidget
{
public:
    explicit ColorSpaceView(TDlgColors *dialog, QWidget *parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
        setFixedSize(256, 256);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            painter.drawImage(0, 0, ColorDlgModel::ColorSpace());
            const ColorDlgModel &model = m_dialog->m_model;
            const QPoint c = model.CrossHair();
            // Grey while a drag runs, here or on the slider, since both views set m_dragging.
            // Otherwise black at full value and white at anything below it.
            QColor ink = m_dialog->m_dragging ? QColor(0xC0, 0xC0, 0xC0)
                : model.V() == 255            ? QColor(Qt::black)
                                              : QColor(Qt::white);
            painter.setPen(QPen(ink, 3));
            painter.drawLine(c.x() - 8, c.y(), c.x() - 3, c.y());
            painter.drawLine(c.x() + 3, c.y(), c.x() + 8, c.y());
            painter.drawLine(c.x(), c.y() - 8, c.x(), c.y() - 3);
            painter.drawLine(c.x(), c.y() + 3, c.x(), c.y() + 8);
        });
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        RunGuarded([&] {
            if (event->button() != Qt::LeftButton)
                return;
            m_dialog->m_dragging = true;
            m_dialog->PickSpace(event->position().toPoint());
        });
    }
    // Qt keeps sending moves to the pressed view after the pointer has left it, so the position
    // handed on can be negative or above 255.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        RunGuarded([&] {
            if (event->buttons() & Qt::LeftButton)
                m_dialog->PickSpace(event->position().toPoint());
        });
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        RunGuarded([&] {
            m_dialog->m_dragging = false;
            update();
        });
    }

private:
    TDlgColors *m_dialog;
};

// The saturation-value slider at the current hue.
class ColorSliderView : public QWidget
{
public:
    explicit ColorSliderView(TDlgColors *dialog, QWidget *parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
        setFixedSize(25, 260);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            const QPalette &pal = palette();
            painter.fillRect(rect(), ToQColor(clBtnFace, pal));
            const ColorDlgModel &model = m_dialog->m_model;
            // One line per slider step, from y = 2 to y = 257. PickSlider gets the raw y of the
            // view, with this offset of 2 still in it.
            for (int i = 0; i < 256; ++i)
                painter.fillRect(4, i + 2, 13, 1, ColorToQColor(model.SliderColor(i)));
            QRect indicator(1, model.SliderIndicatorY() - 1, 20, 3);
            Frame3D(painter, indicator, ToQColor(clBtnHighlight, pal), ToQColor(clBtnShadow, pal), 1);
        });
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        RunGuarded([&] {
            if (event->button() != Qt::LeftButton)
                return;
            m_dialog->m_dragging = true;
            m_dialog->PickSlider(event->position().toPoint().y());
        });
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        RunGuarded([&] {
            if (event->buttons() & Qt::LeftButton)
                m_dialog->PickSlider(event->position().toPoint().y());
        });
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        RunGuarded([&] {
            m_dialog->m_dragging = false;
            // The slider itself looks the same during a drag, but the shared flag turned the
            // cross-hair of the colour space grey, and that has to be redrawn.
            m_dialog->PBFarbraum->update();
        });
    }

private:
    TDlgColors *m_dialog;
};

// A framed rectangle in one colour.
class ColorShape : public QWidget
{
public:
    using QWidget::QWidget;
    TColor color = clWhite;

protected:
    void paintEvent(QPaintEvent *) override
    {
        RunGuardedDeferred([&] {
            QPainter painter(this);
            painter.setPen(Qt::black);
            painter.setBrush(ColorToQColor(color));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        });
    }
};

TDlgColors::TDlgColors(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgColors"));
    setWindowTitle(QStringLiteral("Farben"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(QFont(QStringLiteral("Arial")));
    setFixedSize(325, 423);

    PageControl1 = new TMyPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 309, 369);
    TSStandard = PageControl1->AddSheet(QStringLiteral("Standard"));
    TSStandard->setObjectName(QStringLiteral("TSStandard"));
    TSErweitert = PageControl1->AddSheet(QStringLiteral("Erweitert"));
    TSErweitert->setObjectName(QStringLiteral("TSErweitert"));
    BuildStandardPage();
    BuildExtendedPage();

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(39, 385, 120, 30);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(167, 385, 120, 30);

    // Connected only after both sheets and their controls exist: QTabWidget already reports a
    // change when its first page is added, and PageChanged would then reach ModelChanged with
    // fields not yet created.
    Connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    // The form previews the keys of its controls.
    installEventFilter(this);
    // findChildren goes down through all levels, so the filter also sits on the controls inside
    // the sheets. It covers the widgets that exist now; one added later needs its own call.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

TDlgColors::~TDlgColors() = default;

void TDlgColors::BuildStandardPage()
{
    LbFarbe = new QLabel(QStringLiteral("Ausgewählt:"), TSStandard);
    LbFarbe->setObjectName(QStringLiteral("LbFarbe"));
    LbFarbe->setGeometry(12, 12, 82, 18);
    TxtFarbe = new TInfoLabel(TSStandard);
    TxtFarbe->setObjectName(QStringLiteral("TxtFarbe"));
    TxtFarbe->setGeometry(96, 12, 190, 18);
    DGColors = new ColorGridView(this, TSStandard);
    DGColors->setObjectName(QStringLiteral("DGColors"));
    DGColors->move(12, 40);
    NBZusatz = new QStackedWidget(TSStandard);
    NBZusatz->setObjectName(QStringLiteral("NBZusatz"));
    NBZusatz->setGeometry(12, 290, 285, 40);
    auto *transparentPage = new QWidget(NBZusatz);
    transparentPage->setObjectName(QStringLiteral("Transparent"));
    CBTransparent
        = new QCheckBox(QStringLiteral("Transparent, d.h. der Hintergrund scheint durch"), transparentPage);
    CBTransparent->setObjectName(QStringLiteral("CBTransparent"));
    CBTransparent->setGeometry(0, 8, 285, 22);
    auto *nothingPage = new QWidget(NBZusatz);
    nothingPage->setObjectName(QStringLiteral("Nichts"));
    // The order fixes the indexes: 0 is the page with the check box, 1 the empty one. ShowColor
    // and TransparentChecked rely on these numbers.
    NBZusatz->addWidget(transparentPage);
    NBZusatz->addWidget(nothingPage);
    Connect(CBTransparent, &QCheckBox::toggled, this, [this](bool checked) { TransparentToggled(checked); });
}

void TDlgColors::BuildExtendedPage()
{
    PnFarbraum = new TZorPanel(TSErweitert);
    PnFarbraum->setObjectName(QStringLiteral("PnFarbraum"));
    PnFarbraum->SetBevelOuter(TBevelCut::bvLowered);
    PnFarbraum->setGeometry(6, 6, 260, 260);
    PBFarbraum = new ColorSpaceView(this, PnFarbraum);
    PBFarbraum->setObjectName(QStringLiteral("PBFarbraum"));
    PBFarbraum->move(2, 2);
    PBSlider = new ColorSliderView(this, TSErweitert);
    PBSlider->setObjectName(QStringLiteral("PBSlider"));
    PBSlider->move(272, 4);

    const auto shape = [this](const char *name, const QString &caption, int x) {
        auto *label = new QLabel(caption, TSErweitert);
        label->setGeometry(x, 272, 46, 18);
        auto *s = new ColorShape(TSErweitert);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(x, 292, 38, 46);
        return s;
    };
    const auto spin = [this](const char *name, const QString &caption, int x, int y) {
        auto *label = new QLabel(caption, TSErweitert);
        label->setGeometry(x, y + 2, x < 100 ? 60 : 34, 18);
        auto *field = new TNumUpDown(TSErweitert);
        field->setObjectName(QString::fromLatin1(name));
        field->SetThousands(false);
        field->SetMin(0);
        field->SetMax(255);
        field->setGeometry(x + (x < 100 ? 60 : 34), y, 52, 22);
        // A click on the field's buttons takes effect at once, a typed number when the field is
        // left.
        field->OnBtnClick = [this, field](QObject *, TUDBtnType) { SpinChanged(field); };
        field->OnExit = [this, field](QObject *) { SpinChanged(field); };
        return field;
    };
    // Made row by row, as the fields line up on the screen: Tab follows.
    NUDColorH = spin("NUDColorH", QStringLiteral("Farbton:"), 6, 272);
    NUDColorR = spin("NUDColorR", QStringLiteral("Rot:"), 124, 272);
    NUDColorS = spin("NUDColorS", QStringLiteral("Sättigung:"), 6, 296);
    NUDColorG = spin("NUDColorG", QStringLiteral("Grün"), 124, 296);
    NUDColorV = spin("NUDColorV", QStringLiteral("Intensität:"), 6, 320);
    NUDColorB = spin("NUDColorB", QStringLiteral("Blau:"), 124, 320);
    ShNeu = shape("ShNeu", QStringLiteral("Neu:"), 214);
    ShAkt = shape("ShAkt", QStringLiteral("Aktuell:"), 256);
}

bool TDlgColors::TransparentChecked() const
{
    // The box counts only while its page is in front, so without leave for transparency the answer
    // is false whatever the box holds.
    return NBZusatz->currentIndex() == 0 && CBTransparent->isChecked();
}

void TDlgColors::ShowColor(TColor color, bool allowTransparent)
{
    // This comes first because a change of the box runs TransparentToggled and ModelChanged, which
    // ask TransparentChecked and so need the right page in front.
    NBZusatz->setCurrentIndex(allowTransparent ? 0 : 1);
    const bool found = m_model.Show(color);
    // Set here and nowhere else, so this sample keeps the starting colour while ShNeu follows each
    // change.
    ShAkt->color = m_model.Color();
    ShAkt->update();
    CBTransparent->setChecked(allowTransparent && color == clTransparent);
    ModelChanged();
    // A colour found in the grid and the transparent value open on the grid, others on the editor.
    // Transparent cannot open the editor, as TransparentToggled has hidden its tab.
    PageControl1->setCurrentIndex(found || TransparentChecked() ? 0 : 1);
}

TColor TDlgColors::ResultColor() const
{
    if (TransparentChecked())
        return clTransparent;
    return RGBToColor(m_model.R(), m_model.G(), m_model.B());
}

bool TDlgColors::Execute(TColor &color, bool allowTransparent, QWidget *parent)
{
    TDlgColors dialog(parent);
    dialog.ShowColor(color, allowTransparent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = dialog.ResultColor();
    return true;
}

void TDlgColors::MakeCurrent(TColor color)
{
    m_model.MakeCurrent(color);
    ModelChanged();
}

void TDlgColors::UpdateNameLabel()
{
    TxtFarbe->setText(TransparentChecked() ? QStringLiteral("Transparent") : ColorToName(m_model.Color()));
}

void TDlgColors::ModelChanged()
{
    SetSpinValues();
    ShNeu->color = m_model.Color();
    ShNeu->update();
    UpdateNameLabel();
    DGColors->showSelection = !TransparentChecked();
    DGColors->update();
    PBFarbraum->update();
    PBSlider->update();
}

void TDlgColors::SetSpinValues()
{
    // While this is set SpinChanged returns at once. Otherwise a field reporting its new value
    // could write to the model while the others still show the old colour.
    m_updatingSpins = true;
    NUDColorH->SetValue(m_model.H());
    NUDColorS->SetValue(m_model.S());
    NUDColorV->SetValue(m_model.V());
    NUDColorR->SetValue(m_model.R());
    NUDColorG->SetValue(m_model.G());
    NUDColorB->SetValue(m_model.B());
    m_updatingSpins = false;
}

TNumUpDown *TDlgColors::Spin(const QString &name) const
{
    return findChild<TNumUpDown *>(name);
}

void TDlgColors::SpinChanged(TNumUpDown *spin)
{
    if (m_updatingSpins)
        return;
    const int value = qBound(0, spin->Value(), 255);
    // A field left as it was changes nothing: taken again, a saturation or
    // value below 255 would force the other to 255, and a hue would round
    // the bytes anew, so that tabbing through the fields changed the colour.
    const int shown = spin == NUDColorH ? m_model.H()
        : spin == NUDColorS             ? m_model.S()
        : spin == NUDColorV             ? m_model.V()
        : spin == NUDColorR             ? m_model.R()
        : spin == NUDColorG             ? m_model.G()
                                        : m_model.B();
    if (value == shown)
        return;
    if (spin == NUDColorH)
        m_model.SetHue(value);
    else if (spin == NUDColorS)
        m_model.SetSaturation(value);
    else if (spin == NUDColorV)
        m_model.SetValue(value);
    else if (spin == NUDColorR)
        m_model.SetRed(value);
    else if (spin == NUDColorG)
        m_model.SetGreen(value);
    else
        m_model.SetBlue(value);
    // One channel moves others, a new hue the red, green and blue for instance, so all six fields
    // are written again.
    ModelChanged();
}

void TDlgColors::PressCell(int column, int row)
{
    // The cell is taken first, since clearing a checked box already runs ModelChanged, which
    // should show the new cell. The call at the end serves the case where the box was clear, as
    // toggled then stays silent.
    m_model.SelectCell(column, row);
    CBTransparent->setChecked(false);
    ModelChanged();
}

void TDlgColors::PickSpace(const QPoint &at)
{
    m_model.PickSpace(at.x(), at.y());
    ModelChanged();
}

void TDlgColors::PickSlider(int y)
{
    m_model.PickSlider(y);
    ModelChanged();
}

void TDlgColors::TransparentToggled(bool checked)
{
    // ResultColor ignores the model while transparent is checked, so the editor would have no
    // effect; its tab comes back when the box is cleared.
    PageControl1->setTabVisible(PageControl1->indexOf(TSErweitert), !checked);
    ModelChanged();
}

void TDlgColors::PageChanged(int index)
{
    // Only the way back to the grid needs work: the editor may have moved the colour to another
    // cell or to none, so the cell is looked up again from the colour.
    if (PageControl1->widget(index) != TSStandard)
        return;
    m_model.FindCell(m_model.Color());
    ModelChanged();
}

bool TDlgColors::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        // The filter sees a key before the focused control does, so grid keys work from the check
        // box or a button too. On the editor sheet the digits must stay with the number fields,
        // hence the test of the page.
        if (event->type() == QEvent::KeyPress && PageControl1->currentWidget() == TSStandard) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_model.GridKey(key->key(), key->text())) {
                ModelChanged();
                // A key the model has used stops here; passed on, it would act on the focused
                // control as well.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}
