/*
 * Shows a dialog with the current label sheet drawn at one pixel per millimetre and returns the
 * label on which printing is to start. ChooseStartLabel builds the dialog, which reads the global
 * page and label formats while it is constructed, so the layout must be loaded before the call. A
 * click on a panel or a key press ends in Choose, which stores the position and recolours the
 * panels; a double click also accepts the dialog. The caller's start value is written on
 * acceptance and stays untouched on cancel.
 */
#include "TFrmEtikettenStart.h"

#include "EventGuard.h"
#include "LabelGeometry.h"
#include "TLayoutInfo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hook lives in a function-local static, so it exists from the first call on, whatever the
// order in which other static objects are initialised.
std::function<int(TFrmEtikettenStart &)> &execHook()
{
    static std::function<int(TFrmEtikettenStart &)> hook;
    return hook;
}

// Converts hundredths of a millimetre to whole millimetres, which are pixels here: 21000 gives
// 210, and 14850 gives 149 because halves round away from zero.
int pixels(int hundredths)
{
    return int(std::lround(hundredths / 100.0));
}

} // namespace

// Digits map to 0 to 8 and letters go on from 9. For example, "c" becomes "C", which is 2 + 9 =
// 11, the twelfth label; on a sheet of 11 labels the result is -1.
int StartLabelKeyPosition(QChar key, int count)
{
    const QChar upper = key.toUpper();
    int position = -1;
    if (upper >= QLatin1Char('1') && upper <= QLatin1Char('9'))
        position = upper.unicode() - '1';
    else if (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
        position = upper.unicode() - 'A' + 9;
    return position >= 0 && position < count ? position : -1;
}

QString StartLabelCaption(int number, bool narrow)
{
    if (narrow || number > 35)
        return QStringLiteral("#%1").arg(number);
    if (number <= 9)
        return QStringLiteral("#%1 (&%1)").arg(number);
    // Adding 55 turns 10 into 65, the code of "A", and 35 into 90, the code of "Z". This must stay
    // the inverse of StartLabelKeyPosition, or a caption names the wrong key.
    return QStringLiteral("#%1 (&%2)").arg(number).arg(QChar(char16_t(number + 55)));
}

TLabelPanel::TLabelPanel(int position, QWidget *parent)
    : QLabel(parent)
    , m_position(position)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

void TLabelPanel::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (OnChoose)
            OnChoose(m_position, false);
        event->accept();
    });
}

// Qt sends a normal press before the double click, so the label has already been chosen by then;
// choosing it again changes nothing, and the flag then closes the dialog.
void TLabelPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (OnChoose)
            OnChoose(m_position, true);
        event->accept();
    });
}

TFrmEtikettenStart::TFrmEtikettenStart(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEtikettenStart"));
    setWindowTitle(QStringLiteral("Etikettendruck"));
    setProperty("HelpContext", 1700);
    // A title without minimise and maximise buttons: with the title alone
    // the window manager is told nothing about the frame and draws them
    // all; the close button cancels, as Escape does.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    // A dialog border: the size the sheet and the texts need, not to be
    // dragged larger or smaller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *heading
        = new QLabel(QStringLiteral("Klicken Sie das Etikett an, bei welchem der Druck starten soll:"), this);
    heading->setFrameShape(QFrame::Panel);
    layout->addWidget(heading);
    PnRahmen = new QWidget(this);
    PnRahmen->setObjectName(QStringLiteral("PnRahmen"));
    layout->addWidget(PnRahmen, 1);
    PnSeite = new QWidget(PnRahmen);
    PnSeite->setObjectName(QStringLiteral("PnSeite"));
    PnSeite->setAutoFillBackground(true);
    QPalette grey = PnSeite->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    PnSeite->setPalette(grey);
    auto *warning1 = new QLabel(
        QStringLiteral("Achtung! Bei Laserdruckern sollten Sie nur VOLLSTÄNDIGE Etikettenblätter bedrucken."),
        this);
    auto *warning2
        = new QLabel(QStringLiteral("Die Verwendung von Etikettenblättern, bei denen bereits Etiketten "
                                    "entfernt wurden, könnte bei Laserdruckern zu Beschädigungen führen!"),
            this);
    warning2->setWordWrap(true);
    layout->addWidget(warning1);
    layout->addWidget(warning2);
    auto *row = new QHBoxLayout;
    row->addStretch();
    BtnOK = new QPushButton(QStringLiteral("Weiter"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    row->addWidget(BtnOK);
    row->addWidget(BtnCancel);
    layout->addLayout(row);
    Connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    Connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The panels must exist before recolour runs, since it walks m_panels; with m_chosen at 0 the
    // first label starts out red.
    addLabelPanels();
    recolour();
}

void TFrmEtikettenStart::addLabelPanels()
{
    // The picture is the sheet at one pixel per millimetre, its labels in
    // the order they are printed, so the label clicked is where printing
    // starts whichever way the labels lie.
    const bool turnedPage = PageFormat.Orientierung == 1;
    const int width = pixels(turnedPage ? PageFormat.SeitenHoehe : PageFormat.SeitenBreite);
    const int height = pixels(turnedPage ? PageFormat.SeitenBreite : PageFormat.SeitenHoehe);
    // The frame is at least 200 pixels either way, so a small sheet does not shrink it; a 210 mm
    // wide page needs 222.
    PnRahmen->setMinimumSize(std::max(width + 12, 200), std::max(height + 12, 200));
    PnSeite->setGeometry(3, 3, width, height);
    std::vector<const TLabelFormat *> formats;
    if (BackLabelsInUse(PageFormat))
        formats.push_back(&BackLabelFormat);
    if (TopLabelsInUse(PageFormat))
        formats.push_back(&TopLabelFormat);
    for (const TLabelFormat *format : formats) {
        const std::vector<TLabelPlace> places = LabelPlaces(*format);
        for (size_t i = 0; i < places.size(); ++i) {
            const QRect &r = places[i].Rect;
            // The position restarts at 0 for each format. With both formats in use two panels
            // share a position, and choosing one marks both.
            auto *panel = new TLabelPanel(int(i), PnSeite);
            // One pixel less in width and height leaves a line of the grey sheet visible between
            // labels that touch.
            panel->setGeometry(
                pixels(r.left()), pixels(r.top()), pixels(r.width()) - 1, pixels(r.height()) - 1);
            // A panel counts as narrow when it is more than four times as high as wide: 10 by 41
            // is narrow, 10 by 40 is not.
            const bool narrow = panel->width() * 4 < panel->height();
            if (narrow) {
                QFont font = panel->font();
                font.setPointSize(8);
                panel->setFont(font);
            }
            // A label shows the key's "&" as the key underlined.
            QString caption = StartLabelCaption(int(i) + 1, narrow);
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            // "#3 (&3)" becomes "#3 (<u>3</u>)". A caption without a key has no "&" and is shown
            // as it is.
            if (amp >= 0)
                caption = caption.left(amp) + QStringLiteral("<u>") + caption.mid(amp + 1, 1)
                    + QStringLiteral("</u>") + caption.mid(amp + 2);
            panel->setTextFormat(Qt::RichText);
            panel->setText(caption);
            panel->OnChoose = [this](int position, bool close) {
                Choose(position);
                if (close)
                    accept();
            };
            m_panels.push_back(panel);
        }
    }
}

void TFrmEtikettenStart::Choose(int position)
{
    m_chosen = position;
    recolour();
}

void TFrmEtikettenStart::recolour()
{
    // With m_chosen at 2, positions 0 and 1 are greyed as labels to be skipped, position 2 gets
    // red text and later ones black text on white.
    for (TLabelPanel *panel : m_panels) {
        QPalette p = panel->palette();
        const int pos = panel->Position();
        p.setColor(QPalette::Window, pos < m_chosen ? QColor(192, 192, 192) : QColor(Qt::white));
        p.setColor(QPalette::WindowText,
            pos < m_chosen        ? QColor(Qt::gray)
                : pos == m_chosen ? QColor(Qt::red)
                                  : QColor(Qt::black));
        panel->setPalette(p);
    }
}

void TFrmEtikettenStart::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        const QString text = event->text();
        int count = 0;
        // The count comes from the highest position and not from the number of panels, because two
        // formats in use repeat the same positions.
        for (TLabelPanel *panel : m_panels)
            count = std::max(count, panel->Position() + 1);
        const int position = text.size() == 1 ? StartLabelKeyPosition(text.at(0), count) : -1;
        if (position >= 0) {
            Choose(position);
            event->accept();
            return;
        }
        // Keys that choose no label, such as Escape and Enter, must reach the base class, which
        // cancels the dialog or presses the default button.
        QDialog::keyPressEvent(event);
    });
}

void TFrmEtikettenStart::SetExecHook(std::function<int(TFrmEtikettenStart &)> hook)
{
    execHook() = std::move(hook);
}

bool TFrmEtikettenStart::ChooseStartLabel(QWidget *owner, int &start)
{
    TFrmEtikettenStart dialog(owner);
    const int result = execHook() ? execHook()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    start = dialog.Chosen();
    return true;
}
