/*
 * Builds the welcome popup and paints its picture in code, so no image file is needed. The
 * constructor lays out picture, text lines and progress bar at fixed positions and makes that bar
 * the global one; showing the popup fills in the texts and starts the animation. An event filter
 * on the panels and labels turns a mouse release on them into a switch to the main window. Hiding
 * or destroying the popup gives the global bar up, provided it is still this popup's own.
 */
#include "TFrmWillkommen.h"

#include "EventGuard.h"
#include "FontSubstitution.h"
#include "FormHelpers.h"
#include "PopupAnimation.h"
#include "ProgramIdentity.h"
#include "TCustomZorPanel.h"
#include "TExtProgressBar.h"
#include "TProgressLine.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Makes a label whose text is taken literally, with no markup read into it. The colour goes into
// the label's own palette, so the parent's colours stay as they are.
QLabel *label(QWidget *parent, const QString &name, const QColor &colour, int pixels, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    QFont font = ProgramFont(QStringLiteral("Arial"), pixels);
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    // The label has to receive mouse events itself, since the popup's event filter sees a click
    // through them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return l;
}

// A video cassette seen from the front, as the program's emblem.
void drawCassette(QPainter &p, const QRectF &r)
{
    QPainterPath body;
    body.addRoundedRect(r, r.height() * 0.08, r.height() * 0.08);
    p.fillPath(body, QColor(32, 36, 48));
    p.setPen(QPen(QColor(120, 140, 180), 2));
    p.drawPath(body);
    // All parts are fractions of r, so the cassette scales with the picture. In a body 200 wide
    // and 100 high the window starts at 44, 28 and measures 112 by 34.
    const QRectF window(
        r.left() + r.width() * 0.22, r.top() + r.height() * 0.28, r.width() * 0.56, r.height() * 0.34);
    p.fillRect(window, QColor(200, 210, 230, 60));
    p.drawRect(window);
    // The reels are 72 % of the window's height across and sit at a quarter and three quarters of
    // its width.
    const qreal radius = window.height() * 0.36;
    for (const qreal x : { window.left() + window.width() * 0.25, window.left() + window.width() * 0.75 }) {
        const QPointF centre(x, window.center().y());
        p.setBrush(QColor(60, 66, 84));
        p.drawEllipse(centre, radius, radius);
        p.setBrush(QColor(230, 234, 242));
        p.drawEllipse(centre, radius * 0.35, radius * 0.35);
    }
    // The brush is reset because the painter belongs to the caller and would otherwise keep the
    // reel colour.
    p.setBrush(Qt::NoBrush);
    const QRectF labelArea(
        r.left() + r.width() * 0.08, r.top() + r.height() * 0.07, r.width() * 0.84, r.height() * 0.14);
    p.fillRect(labelArea, QColor(238, 226, 190));
}

} // namespace

QImage StartUpPicture(const QSize &size)
{
    // A new QImage holds undefined pixels; the gradient below has to cover the whole area before
    // anything else is drawn.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(236, 242, 252));
    sky.setColorAt(1, QColor(176, 200, 236));
    p.fillRect(image.rect(), sky);
    // Film perforations along the top and bottom.
    p.setBrush(QColor(40, 60, 110, 50));
    p.setPen(Qt::NoPen);
    // Holes 12 wide with gaps of 12 between them: they start at 8, 32, 56 and so on.
    for (int x = 8; x < size.width(); x += 24) {
        p.drawRoundedRect(QRectF(x, 6, 12, 8), 2, 2);
        p.drawRoundedRect(QRectF(x, size.height() - 14, 12, 8), 2, 2);
    }
    // The holes reach from 6 to 14 pixels inside the edge. If they are made deeper, this check
    // stops the build until the strip that keeps the text lines clear grows too.
    static_assert(StartUpPictureStrip >= 14);
    const QRectF cassette(
        size.width() * 0.22, size.height() * 0.14, size.width() * 0.56, size.height() * 0.4);
    drawCassette(p, cassette);
    // A seventh of the height, but at least 12: a height of 280 gives 40, one of 70 gives 12
    // instead of 10.
    QFont title = ProgramFont(QStringLiteral("Arial"), qMax(12, size.height() / 7));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(20, 40, 100));
    p.drawText(QRectF(0, size.height() * 0.57, size.width(), size.height() * 0.2), Qt::AlignCenter,
        QStringLiteral("Tramvex"));
    return image;
}

QString WelcomeNoticeLine()
{
    return QStringLiteral("Der Katalog für Ihre Video-Aufnahmen und die Medien, auf denen sie liegen.");
}

TFrmWillkommen::TFrmWillkommen(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmWillkommen"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFixedSize(416, 351);

    Panel1 = new TCustomZorPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetBorderStyle(TBorderStyle::bsSingle);
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    Panel1->SetBevelInner(TBevelCut::bvNone);
    Panel1->setGeometry(rect());

    Panel2 = new TCustomZorPanel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->SetBevelWidth(3);
    Panel2->SetBorderWidth(3);
    // The panel ends at 313 of the popup's 351 pixels; the rest below it holds the progress bar.
    Panel2->setGeometry(1, 1, width() - 2, 312);

    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Panel2->contentsRect());
    // Painted at the label's exact size, so the geometry has to be set first and the pixmap needs
    // no scaling.
    Image1->setPixmap(QPixmap::fromImage(StartUpPicture(Image1->size())));

    // The lines lie between the film strip's perforations.
    const QRect picture = Image1->geometry();
    const int top = picture.top() + StartUpPictureStrip + 2;
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge before
    // the strip and a 2 pixel margin are taken off.
    const int bottom = picture.bottom() + 1 - StartUpPictureStrip - 2;
    LbVersion = label(Panel2, QStringLiteral("LbVersion"), QColor(0, 0, 255), 16, true);
    LbVersion->setGeometry(14, top, 240, 22);
    LbCopyright = label(Panel2, QStringLiteral("LbCopyright"), QColor(0, 0, 128), 11);
    LbCopyright->setWordWrap(true);
    LbCopyright->setAlignment(Qt::AlignCenter);
    // Stacked upwards from the bottom: Label1 takes the last 16 pixels and this line the 30 above
    // it.
    LbCopyright->setGeometry(14, bottom - 16 - 30, width() - 30, 30);
    Label1 = label(Panel2, QStringLiteral("Label1"), QColor(0, 0, 128), 11);
    Label1->setText(QStringLiteral("Alle Rechte vorbehalten."));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(14, bottom - 16, width() - 30, 16);

    ExtProgressBar1 = new TExtProgressBar(Panel1);
    ExtProgressBar1->setObjectName(QStringLiteral("ExtProgressBar1"));
    // Centred in the space under the picture: the left edge is (416 - 385) / 2 = 15, the top 312 +
    // (351 - 312 - 17) / 2 = 323.
    ExtProgressBar1->setGeometry((width() - 385) / 2, 312 + (351 - 312 - 17) / 2, 385, 17);

    // The children cover the popup and get the mouse events first, so the filter has to sit on
    // them and not just on the window.
    for (QWidget *w :
        std::initializer_list<QWidget *> { Panel1, Panel2, Image1, LbVersion, LbCopyright, Label1 })
        w->installEventFilter(this);

    // Set at construction, so start-up steps can report progress before the popup is shown.
    // showEvent does not set it again after a hide.
    GlobalProgressBar = ExtProgressBar1;
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    move(screen.center() - rect().center());
}

TFrmWillkommen::~TFrmWillkommen()
{
    if (GlobalProgressBar == ExtProgressBar1)
        GlobalProgressBar = nullptr;
}

void TFrmWillkommen::FormActivate()
{
    LbVersion->setText(QStringLiteral("Version ") + QLatin1String(ProgramVersion));
    LbCopyright->setText(WelcomeNoticeLine());
    setFocus();
}

void TFrmWillkommen::Panel1Click()
{
    // During start-up there may be no main window yet; a click then has no effect.
    if (QWidget *main = ApplicationMainForm()) {
        main->activateWindow();
        main->setFocus();
    }
}

void TFrmWillkommen::showEvent(QShowEvent *event)
{
    RunGuarded([&] {
        QWidget::showEvent(event);
        FormActivate();
        AnimatePopup(this, PopupAnimation::GrowFromCentre);
    });
}

void TFrmWillkommen::hideEvent(QHideEvent *event)
{
    RunGuarded([&] {
        if (GlobalProgressBar == ExtProgressBar1)
            GlobalProgressBar = nullptr;
        QWidget::hideEvent(event);
    });
}

bool TFrmWillkommen::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // Acting on the release lets the press take its normal way; returning true keeps the
        // release from the clicked child.
        if (event->type() == QEvent::MouseButtonRelease) {
            Panel1Click();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    });
}
