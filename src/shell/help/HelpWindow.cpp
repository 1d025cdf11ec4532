/*
 * Shows help pages from a collection, either a resource path or a folder, in a single browser
 * window. showPage remembers the collection, loads the page, places the window the first time and
 * brings it to the front. Clicked links go through followLink, which checks them against the
 * remembered collection, so showPage has to come before any link or the contents command. While a
 * modal window is active the help is made its child, and an event filter on that window detaches
 * the help again when it hides.
 */
#include "HelpWindow.h"

#include "EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {
// Becomes null by itself when the window is deleted, which closing does through WA_DeleteOnClose;
// the next instance() then builds a new one.
QPointer<HelpWindow> g_window;

// Turns ":/help" and "html/index.html" into "qrc:/help/html/index.html". A folder is made absolute
// first, so the URL does not depend on the working directory later on.
QUrl urlOf(const QString &collection, const QString &page)
{
    const QString path = collection + QLatin1Char('/') + page;
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// The way back from urlOf: "qrc:/help/a.html" becomes ":/help/a.html", a path that QFileInfo can
// test. The fragment is dropped.
QString localPathOf(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.toLocalFile();
}
} // namespace

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("FrmHilfe"));
    setWindowTitle(QStringLiteral("Tramvex - Hilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Leaves clicks to followLink; otherwise the browser would load the target itself, without the
    // check.
    m_browser->setOpenLinks(false);
    // Qt applies this sheet to HTML loaded afterwards, so it has to be set before the first page.
    m_browser->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: x-large; color: #1f3f6f; } h2 { font-size: large; color: #1f3f6f; }"
                       " dt { font-weight: bold; } p.nav { margin-top: 16px; }"));
    Connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    setCentralWidget(m_browser);

    QToolBar *bar = addToolBar(QStringLiteral("Hilfe"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    QAction *back
        = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), QStringLiteral("&Zurück"));
    back->setObjectName(QStringLiteral("AcHelpBack"));
    // Starts disabled because there is no history yet; from then on backwardAvailable switches it.
    back->setEnabled(false);
    Connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    Connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction *forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), QStringLiteral("&Vor"));
    forward->setObjectName(QStringLiteral("AcHelpForward"));
    forward->setEnabled(false);
    Connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    Connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    QAction *contents
        = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), QStringLiteral("&Inhalt"));
    contents->setObjectName(QStringLiteral("AcHelpContents"));
    Connect(contents, &QAction::triggered, this,
        [this] { showPage(m_collection, QStringLiteral("html/index.html")); });
    resize(720, 560);
}

HelpWindow *HelpWindow::instance()
{
    if (!g_window)
        g_window = new HelpWindow;
    return g_window;
}

HelpWindow *HelpWindow::existing()
{
    return g_window;
}

void HelpWindow::closeAll()
{
    // Deletes at once instead of waiting for the event loop, as close() would with
    // WA_DeleteOnClose.
    if (g_window)
        delete g_window.data();
}

void HelpWindow::showPage(const QString &collection, const QString &page, const QString &section)
{
    m_collection = collection;
    QUrl url = urlOf(collection, page);
    if (!section.isEmpty())
        url.setFragment(section);
    m_browser->setSource(url);
    // Placed once, on the window it is asked from (the program keeps its
    // windows on their owner's screen as they are shown); after that it
    // stays where the user puts it.
    if (!m_placed) {
        m_placed = true;
        centreOnAsker();
    }
    // Comes before show(), because changing the parent hides the window.
    keepAboveModalWindow();
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Asked from a modal window, the help belongs to that window while it is
// shown: it stands above it and takes clicks, which the modal window would
// otherwise keep from every other window. When that window goes, the help
// stays open on its own (or on the modal window still shown under it).
void HelpWindow::keepAboveModalWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *owner = modal && modal != this && !modal->isAncestorOf(this) ? modal->window() : nullptr;
    // Already attached to the right window, or to none when none is needed; stopping here avoids a
    // needless hide and show.
    if (owner == parentWidget())
        return;
    // Both are read before setParent, which hides the window and can lose its position; they are
    // restored below.
    const bool shown = isVisible();
    const QRect place = geometry();
    // The filter moves along with the parent, so that just the current owner's Hide event is acted
    // on.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    setParent(owner, windowFlags() | Qt::Window);
    if (owner)
        owner->installEventFilter(this);
    setGeometry(place);
    if (shown)
        show();
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (watched == parentWidget() && event->type() == QEvent::Hide) {
            // Before the modal window is freed, which would free the help too.
            const bool shown = isVisible();
            const QRect place = geometry();
            parentWidget()->removeEventFilter(this);
            setParent(nullptr, windowFlags() | Qt::Window);
            setGeometry(place);
            if (shown) {
                show();
                // Runs after the Hide event has been dealt with, so that activeModalWidget() can
                // name a modal window that remains. With this as context, the call is dropped if
                // the help is deleted first.
                QTimer::singleShot(0, this, Guarded([this] {
                    if (QApplication::activeModalWidget())
                        keepAboveModalWindow();
                }));
            }
        }
        // The event is passed on, so the modal window still handles its own Hide.
        return QMainWindow::eventFilter(watched, event);
    });
}

QString HelpWindow::shownSection() const
{
    const QString section = m_browser->source().fragment();
    if (section.isEmpty())
        return QString();
    // The URL keeps its fragment even when the page has no such anchor, so the loaded text is
    // searched for the name.
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(section))
                return section;
        }
    }
    return QString();
}

QString HelpWindow::shownPage() const
{
    const QString path = localPathOf(m_browser->source());
    const QString prefix = m_collection + QLatin1Char('/');
    // With collection ":/help", ":/help/html/index.html" gives "html/index.html"; a resource path
    // outside the collection comes back whole.
    if (m_collection.startsWith(QLatin1Char(':')))
        return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
    return QDir(m_collection).relativeFilePath(path);
}

void HelpWindow::centreOnAsker()
{
    QWidget *asker = QApplication::activeWindow();
    // Without another active window, the first visible main window found stands in; if there is
    // none, the position is left as it is.
    if (!asker || asker == this) {
        asker = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != this && window->isVisible() && qobject_cast<QMainWindow *>(window)) {
                asker = window;
                break;
            }
        }
    }
    if (!asker)
        return;
    const QRect around = asker->frameGeometry();
    // An asker at left 100 and 1000 wide puts a 720 wide help window at 100 + 280 / 2 = 240.
    move(around.left() + (around.width() - width()) / 2, around.top() + (around.height() - height()) / 2);
}

void HelpWindow::followLink(const QUrl &url)
{
    // Pages may link to each other and to anchors; nothing outside the
    // collection is opened from a help page.
    const QUrl resolved = m_browser->source().resolved(url);
    if (resolved.scheme() != QLatin1String("qrc") && !resolved.isLocalFile())
        return;
    const QString path = localPathOf(resolved);
    // The closing slash keeps a sibling such as "/help2/a.html" from matching the root "/help".
    const QString root = m_collection.startsWith(QLatin1Char(':'))
        ? m_collection + QLatin1Char('/')
        : QFileInfo(m_collection).absoluteFilePath() + QLatin1Char('/');
    if (!path.startsWith(root) || !QFileInfo::exists(path))
        return;
    // Loads the full URL with its fragment. A link like "#top" resolves to the current page, so it
    // passes the checks above and jumps to the anchor.
    m_browser->setSource(resolved);
}
