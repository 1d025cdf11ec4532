/*
 * Answers help requests by showing a page of a help collection in the one help window. Requests
 * reach THelpManager, which picks a registered viewer; the viewer calls the HtmlHelp functions,
 * which turn a context number, keyword or topic into a page name and end in showPage. Viewer
 * methods return nothing, so success travels back through the manager's m_lastResult. HelpSystem()
 * builds and wires the manager on first use, and g_applicationHelpFile serves requests that name
 * no collection.
 */
#include "HtmlHelp.h"

#include "HelpWindow.h"
#include "TImgButton.h"
#include "TMyImageList.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

// A static library's resources are linked only when something names them.
static void initHelpResources()
{
    // The static runs the registration once, however often callers ask. The function stands
    // outside the namespace below because Q_INIT_RESOURCE cannot be used inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)done;
}

namespace {

const QString kPagesFolder = QStringLiteral("html/");
const QString kStartPage = QStringLiteral("html/index.html");

// Null, not merely empty, means that no help file was set; ApplicationHelpFile tells the two
// apart.
QString g_applicationHelpFile;
std::unique_ptr<TWinHelpTester> g_winHelpTester;

// A collection counts as present only with its start page, since that page is the fallback for
// unmapped contexts and keywords.
bool collectionExists(const QString &helpFile)
{
    // Paths such as ":/help" exist only once the resources are registered, so this must come
    // before the check.
    initHelpResources();
    return !helpFile.isEmpty() && QFileInfo::exists(helpFile + QLatin1Char('/') + kStartPage);
}

bool pageExists(const QString &helpFile, const QString &page)
{
    // A page name never climbs out of its collection.
    if (page.isEmpty() || page.contains(QLatin1String("..")) || page.startsWith(QLatin1Char('/')))
        return false;
    // isFile also turns down folders: the name "html" alone is not a page.
    return QFileInfo(helpFile + QLatin1Char('/') + page).isFile();
}

// Lines of a map file split at the first run of blanks or tabs; empty lines
// and lines beginning with "#" are comments.
QList<std::pair<QString, QString>> readMap(const QString &helpFile, const QString &name)
{
    QList<std::pair<QString, QString>> entries;
    QFile file(helpFile + QLatin1Char('/') + name);
    // A missing map reads as an empty one, so lookups find nothing and their callers fall back to
    // the start page.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first tab wins, so a keyword may contain blanks; without a tab the last blank
        // splits: "tape label x.html" gives "tape label" and "x.html". A line with neither is
        // skipped.
        const qsizetype gap = line.indexOf(QLatin1Char('\t')) >= 0 ? line.indexOf(QLatin1Char('\t'))
                                                                   : line.lastIndexOf(QLatin1Char(' '));
        if (gap <= 0)
            continue;
        entries.append({ line.left(gap).trimmed(), line.mid(gap + 1).trimmed() });
    }
    return entries;
}

// Both checks come before the window is touched, so a failed request leaves it as it was.
bool showPage(const QString &helpFile, const QString &page, const QString &section = QString())
{
    if (!collectionExists(helpFile) || !pageExists(helpFile, page))
        return false;
    HelpWindow::instance()->showPage(helpFile, page, section);
    return true;
}

} // namespace

QString BuiltInHelpFile()
{
    initHelpResources();
    return QStringLiteral(":/help");
}

QString ApplicationHelpFile()
{
    // A null name selects the built-in collection again. An empty but non-null name stays in
    // force, and collectionExists then turns requests down.
    return g_applicationHelpFile.isNull() ? BuiltInHelpFile() : g_applicationHelpFile;
}

void SetApplicationHelpFile(const QString &helpFile)
{
    g_applicationHelpFile = helpFile;
}

bool LoadHtmlHelp()
{
    return true;
}

bool UnloadHtmlHelp()
{
    HelpWindow::closeAll();
    return true;
}

bool HtmlHelpDisplay(const QString &path)
{
    // ":/help::html/index.html" splits at 6 into ":/help" and "html/index.html". With nothing
    // after the "::" the page is empty and the request fails instead of showing the start page.
    const qsizetype separator = path.indexOf(QLatin1String("::"));
    if (separator < 0)
        return showPage(path, kStartPage);
    return showPage(path.left(separator), path.mid(separator + 2));
}

bool HtmlHelpTopic(const QString &helpFile, const QString &topic)
{
    return HtmlHelpDisplay(helpFile.trimmed() + QStringLiteral("::") + kPagesFolder + topic.trimmed());
}

bool HtmlHelpContents()
{
    return HtmlHelpDisplay(ApplicationHelpFile());
}

QString HtmlHelpPageOfContext(const QString &helpFile, int context)
{
    // Keys are compared as text, so an entry "0143" does not answer context 143. The first
    // matching line wins, and whether the page exists is left to showPage.
    const QString number = QString::number(context);
    for (const auto &[key, page] : readMap(helpFile, QStringLiteral("contexts.txt"))) {
        if (key == number)
            return kPagesFolder + page;
    }
    return QString();
}

QString HtmlHelpPageOfKeyword(const QString &helpFile, const QString &keywords)
{
    const QList<std::pair<QString, QString>> index = readMap(helpFile, QStringLiteral("keywords.txt"));
    // The outer loop runs over the request, so its order beats that of the index: "b;a" gives the
    // page of b even when a is listed first.
    for (const QString &keyword : keywords.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const auto &[key, page] : index) {
            if (key.compare(keyword.trimmed(), Qt::CaseInsensitive) == 0)
                return kPagesFolder + page;
        }
    }
    return QString();
}

// An unmapped context shows the start page, but a mapped page whose file is missing makes the
// request fail.
bool HtmlHelpContext(const QString &helpFile, int context)
{
    if (!collectionExists(helpFile))
        return false;
    const QString page = HtmlHelpPageOfContext(helpFile, context);
    if (page.isEmpty())
        return showPage(helpFile, kStartPage);
    return showPage(helpFile, page, HtmlHelpContextSection(context));
}

bool HtmlHelpKeyword(const QString &helpFile, const QString &keywords)
{
    if (!collectionExists(helpFile))
        return false;
    const QString page = HtmlHelpPageOfKeyword(helpFile, keywords);
    return showPage(helpFile, page.isEmpty() ? kStartPage : page);
}

QString HtmlHelpContextSection(int context)
{
    return QStringLiteral("kontext-%1").arg(context);
}

QString HtmlHelpShownSection()
{
    HelpWindow *window = HelpWindow::existing();
    // A hidden window counts as closed.
    if (!window || !window->isVisible())
        return QString();
    return window->shownSection();
}

QString HtmlHelpShownPage()
{
    HelpWindow *window = HelpWindow::existing();
    if (!window || !window->isVisible())
        return QString();
    return window->collection() + QStringLiteral("::") + window->shownPage();
}

QStringList THTMLHelpViewer::GetHelpStrings(const QString &keyword) const
{
    return { GetViewerName() + QStringLiteral(": ") + keyword };
}

QString THTMLHelpViewer::HelpFile(const QString &name) const
{
    // Without a manager the empty name comes back, and the request then fails in collectionExists.
    if (!name.isEmpty() || !m_manager)
        return name;
    return m_manager->GetHelpFile();
}

void THTMLHelpViewer::ShowTableOfContents()
{
    // The manager's ShowTableOfContents reads m_lastResult after this call, so the outcome has to
    // be stored there.
    if (m_manager)
        m_manager->m_lastResult = m_manager->HelpCommand(3, 0);
}

void THTMLHelpViewer::ShowHelp(const QString &keyword)
{
    const bool shown = HtmlHelpKeyword(HelpFile(), keyword);
    if (m_manager)
        m_manager->m_lastResult = shown;
}

void THTMLHelpViewer::DisplayTopic(const QString &topic)
{
    const bool shown = HtmlHelpTopic(HelpFile(), topic);
    if (m_manager)
        m_manager->m_lastResult = shown;
}

void THTMLHelpViewer::DisplayHelpByContext(int context, const QString &helpFile)
{
    const bool shown = HtmlHelpContext(helpFile, context);
    if (m_manager)
        m_manager->m_lastResult = shown;
}

int THelpSelector::TableOfContents(const QStringList &viewerNames) const
{
    // Searching from the end lets the viewer registered last win among equal names.
    for (qsizetype i = viewerNames.size() - 1; i >= 0; --i) {
        if (viewerNames.at(i) == QLatin1String("HhwCtrl"))
            return int(i);
    }
    return 0;
}

QString TWinHelpTester::GetDefaultHelpFile() const
{
    const auto &viewers = HelpSystem().Viewers();
    return viewers.empty() ? QString() : viewers.front()->HelpFile();
}

void InstallWinHelpTester(bool install)
{
    if (install && !g_winHelpTester)
        g_winHelpTester = std::make_unique<TWinHelpTester>();
    else if (!install)
        g_winHelpTester.reset();
}

const TWinHelpTester *WinHelpTester()
{
    return g_winHelpTester.get();
}

THelpManager::THelpManager() = default;

THelpManager::~THelpManager()
{
    // Viewers are shared and may outlive the manager; ShutDown clears their raw pointer back to
    // it.
    for (const auto &viewer : m_viewers)
        viewer->ShutDown();
}

void THelpManager::RegisterViewer(std::shared_ptr<THTMLHelpViewer> viewer)
{
    // The viewer must not be null. Ids follow the order of registration, starting at 1.
    viewer->m_manager = this;
    viewer->NotifyID(int(m_viewers.size()) + 1);
    m_viewers.push_back(std::move(viewer));
}

bool THelpManager::HelpContext(int context)
{
    for (const auto &viewer : m_viewers) {
        if (viewer->UnderstandsContext(context, GetHelpFile())) {
            // Cleared first, so that the result of an earlier request cannot pass for this one.
            // The first viewer that understands the context decides; if it fails, no other is
            // tried.
            m_lastResult = false;
            viewer->DisplayHelpByContext(context, GetHelpFile());
            return m_lastResult;
        }
    }
    return false;
}

bool THelpManager::HelpKeyword(const QString &keyword)
{
    // willing and offers grow in step, one string per viewer, so the selector's index into offers
    // also picks the viewer. An index out of range falls back to the first.
    std::vector<THTMLHelpViewer *> willing;
    QStringList offers;
    for (const auto &viewer : m_viewers) {
        if (viewer->UnderstandsKeyword(keyword) > 0) {
            willing.push_back(viewer.get());
            offers += viewer->GetHelpStrings(keyword);
        }
    }
    if (willing.empty())
        return false;
    int chosen = willing.size() > 1 && m_selector ? m_selector->SelectKeyword(offers) : 0;
    if (chosen < 0 || chosen >= int(willing.size()))
        chosen = 0;
    m_lastResult = false;
    willing[chosen]->ShowHelp(keyword);
    return m_lastResult;
}

bool THelpManager::HelpJump(const QString &topic)
{
    for (const auto &viewer : m_viewers) {
        if (viewer->UnderstandsTopic(topic)) {
            m_lastResult = false;
            viewer->DisplayTopic(topic);
            return m_lastResult;
        }
    }
    return false;
}

bool THelpManager::ShowTableOfContents()
{
    std::vector<THTMLHelpViewer *> willing;
    QStringList names;
    for (const auto &viewer : m_viewers) {
        if (viewer->CanShowTableOfContents()) {
            willing.push_back(viewer.get());
            names += viewer->GetViewerName();
        }
    }
    if (willing.empty())
        return false;
    int chosen = willing.size() > 1 && m_selector ? m_selector->TableOfContents(names) : 0;
    if (chosen < 0 || chosen >= int(willing.size()))
        chosen = 0;
    m_lastResult = false;
    willing[chosen]->ShowTableOfContents();
    return m_lastResult;
}

bool THelpManager::HelpCommand(int command, int)
{
    if (command == 3)
        return HtmlHelpContents();
    return false;
}

THelpManager &HelpSystem()
{
    static THelpManager manager = [] {
        LoadHtmlHelp();
        InstallWinHelpTester(true);
        return THelpManager();
    }();
    // RegisterViewer stores the manager's address, so this runs after the manager is complete. The
    // handler enters HelpSystem() again and must therefore run only later, on a real request.
    static const bool registered = [] {
        manager.AssignHelpSelector(std::make_shared<THelpSelector>());
        manager.RegisterViewer(std::make_shared<THTMLHelpViewer>());
        SetHelpContextHandler([](int context) { HelpSystem().HelpContext(context); });
        return true;
    }();
    (void)registered;
    return manager;
}

int NearestHelpContext(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // A context of 0 counts as unset and the climb goes on; a null widget gives 0.
        if (const int context = HelpContextOf(w))
            return context;
    }
    return 0;
}
