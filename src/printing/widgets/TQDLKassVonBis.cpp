/*
 * Lets the user pick the start and, with the check box on, the end of a range of media by prefix
 * and number, with buttons and keys for stepping. Child widgets report through fire, which calls
 * the specific handler and then OnChange. WireMediumRange supplies handlers that turn the entries
 * into media, keep FromMedium and ToMedium in order and write the result back through SetRangeFrom
 * and SetRangeTo. ArrangeControls places the row by hand and shares its measurements with
 * sizeHint, so the two must change together.
 */
#include "TQDLKassVonBis.h"
#include "EventGuard.h"

#include "FontSubstitution.h"
#include "ImageButtonKinds.h"
#include "MediaModel.h"
#include "StandardButtonImages.h"
#include "TDataComboBox.h"
#include "TImgSpeedBtn.h"
#include "TIntInput.h"
#include "TMediumInfo.h"
#include "TMyCheckBox.h"
#include "TMyImageList.h"
#include "TUpDownInt.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

// Hands the widget back with its own type, so it can be created, named and assigned in one
// expression.
template<class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

TImgSpeedBtn *navigationButton(QWidget *parent, const char *name, const char *hint)
{
    auto *button = named(new TImgSpeedBtn(parent), name);
    // ArrangeControls relies on the width of 16: it puts the last button 18 pixels after the end
    // input, 2 for the gap and 16 for its neighbour.
    button->resize(16, 26);
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

// The navigation buttons' own pictures, the media window's arrows made
// small enough for the narrow buttons; an owner may give others.
const TMyImageList *navigationPictures()
{
    // Built on first use, shared by the controls and not freed, so the pointer held by the buttons
    // stays valid. The order of the kinds fixes the indices 0 to 3 that the constructor gives to
    // SetButtonImages.
    static TMyImageList *pictures = [] {
        auto *list = new TMyImageList(12, 12);
        const TMyImageList &standard = StandardButtonImages(dsImages22);
        for (TImgButtonKind kind : { bkArrowStart, bkDblArrowLeft, bkDblArrowRight, bkArrowEnd })
            list->AddBitmap(standard.Image(KindImageIndex(kind)));
        return list;
    }();
    return pictures;
}

TIntInput *numberInput(QWidget *parent, const char *name)
{
    auto *input = named(new TIntInput(parent), name);
    input->SetMin(0);
    input->SetMax(9999);
    input->resize(60, 25);
    input->SetShowScrollbar(false);
    // The navigation buttons and the arrow keys step through the media.
    input->SetShowButtons(false);
    input->setFont(ProgramFont(QStringLiteral("Arial"), 13));
    return input;
}

TDataComboBox *prefixBox(QWidget *parent, const char *name)
{
    auto *box = named(new TDataComboBox(parent), name);
    box->SetItemHeight(18);
    box->setFont(ProgramFont(QStringLiteral("Arial"), 13));
    // UpdateEnabled opens the box once prefixes are switched on, the end box only together with
    // the range.
    box->setEnabled(false);
    return box;
}

// The width a number input needs to show a number of the digits whole.
int numberWidth(const TIntInput *input, int digits)
{
    const QLineEdit *edit = input->NumEdit();
    const QFontMetrics metrics(edit->font());
    // Digits can differ in width, so each is measured as a full run: for 4 digits 0000 up to 9999.
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QString(digits, QLatin1Char(digit))));
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    // The input gives its edit text margins of 3 pixels once laid out; Qt
    // keeps 2 pixels clear on either side of the text.
    const QMargins margins = edit->contentsMargins();
    // A widest run of 36 pixels without contents margins gives 36 + 6 + 4 = 46; a frame of 1 and
    // hidden arrows then make 46 + 2 + 4 = 52.
    const int text = widest + 2 * 3 + 2 * 2 + margins.left() + margins.right();
    // Beside its edit the input keeps 2 pixels each side and its arrow
    // buttons (laid out only once the input is shown).
    const QWidget *arrows = input->UpDownInt();
    const int beside = 4 + (arrows->isHidden() ? 0 : arrows->width() + 2);
    return text + 2 * frame + beside;
}

} // namespace

TQDLKassVonBis::TQDLKassVonBis(QWidget *parent)
    : QWidget(parent)
{
    // Created in the order of the row, which is also Qt's default tab order. The parent destroys
    // them.
    LblVon = named(new QLabel(QStringLiteral("Von"), this), "LblVon");
    BtnNrFirst = navigationButton(this, "BtnNrFirst", "#NavKasNrFirst");
    BtnPraeFirst = navigationButton(this, "BtnPraeFirst", "#NavKasPraeFirst");
    BtnPraeFirst->setEnabled(false);
    CBVonPraefix = prefixBox(this, "CBVonPraefix");
    LblVonTrenner = named(new QLabel(m_trenner, this), "LblVonTrenner");
    LblVonTrenner->setEnabled(false);
    EdtVonNummer = numberInput(this, "EdtVonNummer");
    CBBis = named(new TMyCheckBox(this), "CBBis");
    CBBis->resize(15, 25);
    LblBis = named(new QLabel(QStringLiteral("bis"), this), "LblBis");
    LblBis->setEnabled(false);
    CBBisPraefix = prefixBox(this, "CBBisPraefix");
    LblBisTrenner = named(new QLabel(m_trenner, this), "LblBisTrenner");
    LblBisTrenner->setEnabled(false);
    EdtBisNummer = numberInput(this, "EdtBisNummer");
    EdtBisNummer->setEnabled(false);
    BtnPraeLast = navigationButton(this, "BtnPraeLast", "#NavKasPraeLast");
    BtnPraeLast->setEnabled(false);
    BtnNrLast = navigationButton(this, "BtnNrLast", "#NavKasNrLast");
    resize(377, 41 + fontMetrics().height());
    // Disabled, the same pictures are drawn greyed.
    SetImages(navigationPictures());
    SetButtonImages(0, 1, 2, 3);

    // Set after the inputs have their starting values, so preparing those raises no event of this
    // control.
    BtnNrFirst->OnClick = [this](QObject *) { fire(OnFirstNrClick); };
    BtnPraeFirst->OnClick = [this](QObject *) { fire(OnFirstChClick); };
    BtnPraeLast->OnClick = [this](QObject *) { fire(OnLastChClick); };
    BtnNrLast->OnClick = [this](QObject *) { fire(OnLastNrClick); };
    CBVonPraefix->OnSelect = [this](QObject *) { fire(OnFromChange); };
    CBBisPraefix->OnSelect = [this](QObject *) { fire(OnToChange); };
    EdtVonNummer->OnChangeValue = [this](QObject *) { fire(OnFromChange); };
    EdtBisNummer->OnChangeValue = [this](QObject *) { fire(OnToChange); };
    EdtVonNummer->OnKeyUp
        = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { NumberKeyUp(true, key, shift); };
    EdtBisNummer->OnKeyUp
        = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { NumberKeyUp(false, key, shift); };
    CBBis->OnClick = [this](QObject *) { RangeSwitch(); };
    // A hidden widget gets its resize event only when shown, so the first arrangement is made
    // here.
    ArrangeControls();
}

QSize TQDLKassVonBis::sizeHint() const
{
    // The last 4 are the client margins of ArrangeControls. At this width its share for each of
    // the four inputs is just the number width.
    return QSize(std::max(377, fixedWidth() + 4 * numberWidth(EdtVonNummer, shownDigits()) + 4),
        41 + fontMetrics().height());
}

QSize TQDLKassVonBis::minimumSizeHint() const
{
    return sizeHint();
}

int TQDLKassVonBis::shownDigits() const
{
    // Without a digit count the inputs take numbers up to 9999.
    const int digits = MaxLength();
    return digits > 0 ? digits : 4;
}

int TQDLKassVonBis::fixedWidth() const
{
    int labels = 0;
    for (QLabel *label : { LblVon, LblBis, LblVonTrenner, LblBisTrenner })
        labels += label->sizeHint().width();
    // 32 is the sum of the gaps in the row; a gap changed in ArrangeControls must be changed here
    // too.
    return labels + CBBis->width() + 4 * BtnNrFirst->width() + 32;
}

// The specific handler runs first, so that OnChange sees the media it has chosen. OnChange is
// raised even when there is no specific handler.
void TQDLKassVonBis::fire(const TNotifyEvent &event)
{
    if (event)
        event(this);
    if (OnChange)
        OnChange(this);
}

void TQDLKassVonBis::SetCaption(const QString &caption)
{
    m_caption = caption;
    ArrangeControls();
    update();
}

// Derives the states from two switches, prefixes and range. BtnPraeLast does not depend on the
// range, because without one WireMediumRange lets it move the start.
void TQDLKassVonBis::UpdateEnabled()
{
    const bool range = CBBis->isChecked();
    CBVonPraefix->setEnabled(m_praefix);
    LblVonTrenner->setEnabled(m_praefix);
    BtnPraeFirst->setEnabled(m_praefix);
    BtnPraeLast->setEnabled(m_praefix);
    LblBis->setEnabled(range);
    EdtBisNummer->setEnabled(range);
    CBBisPraefix->setEnabled(range && m_praefix);
    LblBisTrenner->setEnabled(range && m_praefix);
}

void TQDLKassVonBis::SetPraefix(bool value)
{
    if (m_praefix == value)
        return;
    m_praefix = value;
    UpdateEnabled();
    update();
}

void TQDLKassVonBis::SetTrenner(const QString &value)
{
    if (m_trenner == value)
        return;
    m_trenner = value;
    LblVonTrenner->setText(value);
    LblBisTrenner->setText(value);
    ArrangeControls();
}

void TQDLKassVonBis::SetLeadingZeros(int value)
{
    m_leadingZeros = value;
    // The inputs only know on or off; the count itself is just kept in m_leadingZeros.
    EdtVonNummer->SetLeadingZeros(value > 0);
    EdtBisNummer->SetLeadingZeros(value > 0);
}

int TQDLKassVonBis::MaxLength() const
{
    // The digit count is read back from the maximum, not stored: 9999 gives 4, and a maximum of 0
    // gives 0.
    return EdtVonNummer->Max() > 0 ? int(QString::number(EdtVonNummer->Max()).size()) : 0;
}

void TQDLKassVonBis::SetMaxLength(int digits)
{
    // Indexed by digit count: 3 gives 999. Counts outside 1 to 6 set the maximum to 0, which
    // MaxLength reports as 0.
    static const int maxima[] = { 0, 9, 99, 999, 9999, 99999, 999999 };
    const int maximum = digits >= 1 && digits <= 6 ? maxima[digits] : 0;
    EdtVonNummer->SetMax(maximum);
    EdtBisNummer->SetMax(maximum);
    // More digits need wider inputs: a host that fixed the control's
    // minimum gives it that room too.
    if (minimumWidth() > 0 && minimumWidth() < sizeHint().width())
        setMinimumWidth(sizeHint().width());
    // sizeHint depends on the digit count, so a surrounding layout must ask for it again.
    updateGeometry();
    ArrangeControls();
}

bool TQDLKassVonBis::Checked() const
{
    return CBBis->isChecked();
}

void TQDLKassVonBis::SetChecked(bool value)
{
    CBBis->SetChecked(value);
}

void TQDLKassVonBis::SetVertCenter(bool value)
{
    m_vertCenter = value;
    ArrangeControls();
}

void TQDLKassVonBis::SetImages(const TMyImageList *images)
{
    for (TImgSpeedBtn *button : { BtnNrFirst, BtnPraeFirst, BtnPraeLast, BtnNrLast })
        button->SetEnabledImages(images);
}

void TQDLKassVonBis::SetButtonImages(int nrFirst, int praeFirst, int praeLast, int nrLast)
{
    BtnNrFirst->SetEnabledIndex(nrFirst);
    BtnPraeFirst->SetEnabledIndex(praeFirst);
    BtnPraeLast->SetEnabledIndex(praeLast);
    BtnNrLast->SetEnabledIndex(nrLast);
}

QString TQDLKassVonBis::FromPrefix() const
{
    return CBVonPraefix->Text();
}

QString TQDLKassVonBis::ToPrefix() const
{
    return CBBisPraefix->Text();
}

int TQDLKassVonBis::FromNumber() const
{
    return EdtVonNummer->Value();
}

int TQDLKassVonBis::ToNumber() const
{
    return EdtBisNummer->Value();
}

void TQDLKassVonBis::SetFromPrefix(const QString &text)
{
    // Selected by position in the box's list, so SetPrefixItems must have supplied the prefix
    // before.
    CBVonPraefix->SetItemIndex(CBVonPraefix->Items().IndexOf(text));
}

void TQDLKassVonBis::SetToPrefix(const QString &text)
{
    CBBisPraefix->SetItemIndex(CBBisPraefix->Items().IndexOf(text));
}

void TQDLKassVonBis::SetFromNumber(int value)
{
    EdtVonNummer->SetValue(value);
}

void TQDLKassVonBis::SetToNumber(int value)
{
    EdtBisNummer->SetValue(value);
}

void TQDLKassVonBis::SetPrefixItems(const QStringList &items)
{
    for (TDataComboBox *box : { CBVonPraefix, CBBisPraefix }) {
        box->Items().Clear();
        for (const QString &item : items)
            box->Items().Add(item);
    }
}

// Null clears FromMedium but leaves the prefix and number on show.
void TQDLKassVonBis::SetRangeFrom(TMediumInfo *medium)
{
    if (medium) {
        SetFromPrefix(medium->Praefix);
        SetFromNumber(medium->Nummer);
    }
    // Set last, so it holds this medium even if filling the inputs raised OnFromChange and chose
    // another.
    FromMedium = medium;
}

void TQDLKassVonBis::SetRangeTo(TMediumInfo *medium)
{
    if (medium) {
        SetToPrefix(medium->Praefix);
        SetToNumber(medium->Nummer);
    }
    ToMedium = medium;
}

// Runs for switching on and off alike: the end number and medium start again from the start's. The
// end prefix is not touched here; the OnCheckChange handler of WireMediumRange fills it.
void TQDLKassVonBis::RangeSwitch()
{
    UpdateEnabled();
    EdtBisNummer->SetValue(EdtVonNummer->Value());
    // Assigned before the event, so its handlers find both ends equal.
    ToMedium = FromMedium;
    fire(OnCheckChange);
}

// Page keys act like arrow keys, and Ctrl wins when Shift is held too. With either modifier the
// start input reacts only to down and the end input only to up, by clicking a button whose handler
// then raises the events.
void TQDLKassVonBis::NumberKeyUp(bool from, int key, Qt::KeyboardModifiers shift)
{
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    const bool ctrl = shift & Qt::ControlModifier;
    const bool shifted = shift & Qt::ShiftModifier;
    if (!up && !down)
        return;
    if (from) {
        if (ctrl) {
            if (down)
                BtnPraeFirst->Click();
        } else if (shifted) {
            if (down)
                BtnNrFirst->Click();
        } else {
            // WireMediumRange takes 0 as the previous and 1 as the next medium. This event carries
            // a direction and cannot go through fire, so OnChange is raised separately.
            const int direction = up ? 0 : 1;
            if (OnFromClick)
                OnFromClick(this, direction);
            if (OnChange)
                OnChange(this);
        }
    } else {
        if (ctrl) {
            if (up)
                BtnPraeLast->Click();
        } else if (shifted) {
            if (up)
                BtnNrLast->Click();
        } else {
            const int direction = up ? 0 : 1;
            if (OnToClick)
                OnToClick(this, direction);
            if (OnChange)
                OnChange(this);
        }
    }
}

void TQDLKassVonBis::ArrangeControls()
{
    QRect client = rect().adjusted(2, 2, -2, -2);
    if (!m_caption.isEmpty())
        client.setTop(client.top() + fontMetrics().height());
    const auto place = [&](QWidget *w, int x) {
        // Centred in the client area or in a strip of 34 pixels at its top, where an input 25 high
        // sits 4 pixels down.
        const int y = m_vertCenter ? (client.top() + client.bottom() - w->height()) / 2
                                   : client.top() + (34 - w->height()) / 2;
        w->move(x, y);
    };
    for (QLabel *label : { LblVon, LblBis, LblVonTrenner, LblBisTrenner })
        label->adjustSize();
    const int button = BtnNrFirst->width();
    // Two prefix boxes and two numbers share what is left. The 32 are the gaps: 4 + 4 + 2 + 2 + 4
    // + 4 up to the check box and 4 + 2 + 4 + 2 after it. The minimum of 10 avoids negative sizes
    // in a narrow control.
    const int w = std::max(10,
        (client.width() - LblVon->width() - LblBis->width() - LblVonTrenner->width() - LblBisTrenner->width()
            - CBBis->width() - 4 * button - 32)
            / 4);
    // The numbers are shown whole; the prefix boxes give up what they need.
    const int number = std::max(w, numberWidth(EdtVonNummer, shownDigits()));
    // With w = 40 and a number width of 52 the prefix gets 80 - 52 = 28, so a pair still takes 2 *
    // w. With w = 25 the minimum of 10 applies.
    const int prefix = std::max(10, 2 * w - number);
    int x = client.left() + 4;
    place(LblVon, x);
    x += LblVon->width() + 4;
    place(BtnNrFirst, x);
    x += button;
    place(BtnPraeFirst, x);
    x += button + 2;
    CBVonPraefix->resize(prefix, CBVonPraefix->height());
    place(CBVonPraefix, x);
    x += prefix + 2;
    place(LblVonTrenner, x);
    x += LblVonTrenner->width() + 4;
    EdtVonNummer->resize(number, 25);
    place(EdtVonNummer, x);
    x += number + 4;
    place(CBBis, x);
    const int check = x;
    // 15 is the check box width set in the constructor; the 19 below adds a gap of 4 after the
    // label.
    place(LblBis, check + 15);
    x = check + LblBis->width() + 19;
    CBBisPraefix->resize(prefix, CBBisPraefix->height());
    place(CBBisPraefix, x);
    x += prefix + 2;
    place(LblBisTrenner, x);
    x += LblBisTrenner->width() + 4;
    EdtBisNummer->resize(number, 25);
    place(EdtBisNummer, x);
    const int end = x + number;
    place(BtnPraeLast, end + 2);
    place(BtnNrLast, end + 18);
}

void TQDLKassVonBis::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        ArrangeControls();
    });
}

void TQDLKassVonBis::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::changeEvent(event);
        // A new font changes the label widths and the caption height, on which the positions
        // depend.
        if (event->type() == QEvent::FontChange)
            ArrangeControls();
    });
}

void TQDLKassVonBis::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        // Drawn like a group box: a frame whose top line runs through the
        // caption.
        QPainter painter(this);
        const int captionHeight = m_caption.isEmpty() ? 0 : fontMetrics().height();
        QStyleOptionFrame frame;
        frame.initFrom(this);
        // With a caption 16 pixels high the frame starts at y = 8, halfway down the text.
        frame.rect = rect().adjusted(0, captionHeight / 2, 0, 0);
        frame.features = QStyleOptionFrame::None;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        const QRect captionRect(6, 0, fontMetrics().horizontalAdvance(m_caption) + 4, captionHeight);
        painter.save();
        if (!m_caption.isEmpty()) {
            QRegion clip(rect());
            clip -= QRegion(captionRect);
            painter.setClipRegion(clip);
        }
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
        // Drops the clip, which would otherwise hide the caption text as well.
        painter.restore();
        if (!m_caption.isEmpty())
            painter.drawText(
                captionRect.adjusted(2, 0, 0, 0), int(Qt::AlignLeft | Qt::AlignVCenter), m_caption);
    });
}

// Replaces the handlers of the specific events; OnChange stays free for the host. The handlers are
// stored in the control they point to. They set one end first and then let the other follow, so
// that the start does not lie after the end.
void WireMediumRange(TQDLKassVonBis *range)
{
    // False when a medium is missing, so an empty end does not push the other.
    auto after = [](TMediumInfo *a, TMediumInfo *b) { return a && b && CompareMediumNumbers(a, b) > 0; };
    // Without a range the end mirrors the start. With one it moves only when overtaken: start 7
    // against end 5 makes the end 7.
    auto endFollows = [range, after] {
        if (!range->Checked() || after(range->FromMedium, range->ToMedium))
            range->SetRangeTo(range->FromMedium);
    };
    // The counterpart for a moved end: end 3 against start 5 makes the start 3.
    auto startFollows = [range, after] {
        if (after(range->FromMedium, range->ToMedium))
            range->SetRangeFrom(range->ToMedium);
    };
    range->OnFromChange = [range, endFollows](QObject *) {
        // The medium found is written back, so the inputs may change from what was typed. A null
        // result leaves them but clears FromMedium.
        range->SetRangeFrom(NearestMedium(range->FromPrefix(), range->FromNumber()));
        endFollows();
    };
    range->OnToChange = [range, startFollows](QObject *) {
        range->SetRangeTo(NearestMedium(range->ToPrefix(), range->ToNumber()));
        startFollows();
    };
    range->OnFromClick = [range, endFollows](QObject *, int direction) {
        if (range->FromMedium) {
            TMediumInfo *next
                = direction > 0 ? NextMedium(range->FromMedium) : PreviousMedium(range->FromMedium);
            // Without a neighbour in that direction the selection stays.
            if (next)
                range->SetRangeFrom(next);
        }
        endFollows();
    };
    range->OnToClick = [range, startFollows](QObject *, int direction) {
        if (range->ToMedium) {
            TMediumInfo *next = direction > 0 ? NextMedium(range->ToMedium) : PreviousMedium(range->ToMedium);
            if (next)
                range->SetRangeTo(next);
        }
        startFollows();
    };
    range->OnFirstNrClick = [range, endFollows](QObject *) {
        range->SetRangeFrom(FirstMedium());
        endFollows();
    };
    range->OnLastNrClick = [range, startFollows](QObject *) {
        // Without a range the button moves the start instead, and the end is set to match.
        if (range->Checked()) {
            range->SetRangeTo(LastMedium());
            startFollows();
        } else {
            range->SetRangeFrom(LastMedium());
            range->SetRangeTo(range->FromMedium);
        }
    };
    range->OnFirstChClick = [range, endFollows](QObject *) {
        // Number 1 with the prefix on show goes through the same lookup as a typed number.
        range->SetRangeFrom(NearestMedium(range->FromPrefix(), 1));
        endFollows();
    };
    range->OnLastChClick = [range, startFollows](QObject *) {
        if (range->Checked()) {
            range->SetRangeTo(NearestMedium(range->ToPrefix(), 9999));
            startFollows();
        } else {
            range->SetRangeFrom(NearestMedium(range->FromPrefix(), 9999));
            range->SetRangeTo(range->FromMedium);
        }
    };
    range->OnCheckChange = [range](QObject *) {
        // RangeSwitch has already copied number and medium; this brings the end prefix into line
        // too.
        if (range->Checked())
            range->SetRangeTo(range->FromMedium);
    };
}
