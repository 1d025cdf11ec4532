#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The program's help. A help file is a help collection: a folder (the
// program's own is the resource folder ":/help") holding its pages under
// "html/", the start page "html/index.html", the map of context numbers
// ("contexts.txt": a number and a page per line) and the keyword index
// ("keywords.txt": a keyword, a tab and a page per line). Every request opens
// the one help window and brings it to the front.

// The program's own help collection.
QString BuiltInHelpFile();

// The viewer is part of the program, so loading always succeeds; unloading
// closes every help window.
bool LoadHtmlHelp();
bool UnloadHtmlHelp();

// Shows "<help file>" (its start page) or "<help file>::html/<page>"; false
// when the collection or the page does not exist.
bool HtmlHelpDisplay(const QString &path);
bool HtmlHelpTopic(const QString &helpFile, const QString &topic);
bool HtmlHelpContents();
// A context the collection does not map shows its start page. A page that
// holds several contexts opens at the section of the one asked for: its
// anchor named HtmlHelpContextSection ("kontext-143"), else at its top.
bool HtmlHelpContext(const QString &helpFile, int context);
QString HtmlHelpContextSection(int context);
// Keywords are separated by ";"; the first one in the index is shown, else the
// start page.
bool HtmlHelpKeyword(const QString &helpFile, const QString &keywords);

// The page that a request would show, or "" (for tests and for links).
QString HtmlHelpPageOfContext(const QString &helpFile, int context);
QString HtmlHelpPageOfKeyword(const QString &helpFile, const QString &keywords);
// What the help window shows now ("" when it is closed): the collection and
// the page's name within it.
QString HtmlHelpShownPage();
// The section of that page the window was opened at ("" for its top).
QString HtmlHelpShownSection();

// The application's help file, which requests without one of their own use.
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString &helpFile);

// The help system: registered viewers, and the selector that picks one when
// several could answer.
class THelpManager;

class THTMLHelpViewer
{
public:
    QString GetViewerName() const { return QStringLiteral("HhwCtrl"); }
    int UnderstandsKeyword(const QString &) const { return 1; }
    QStringList GetHelpStrings(const QString &keyword) const;
    bool CanShowTableOfContents() const { return true; }
    void ShowTableOfContents();
    void ShowHelp(const QString &keyword);
    void NotifyID(int id) { m_viewerId = id; }
    void SoftShutDown() { }
    void ShutDown() { m_manager = nullptr; }
    bool UnderstandsTopic(const QString &) const { return true; }
    void DisplayTopic(const QString &topic);
    bool UnderstandsContext(int, const QString &) const { return true; }
    void DisplayHelpByContext(int context, const QString &helpFile);

    // The given name when it is not empty or no help manager is known, else
    // the manager's help file.
    QString HelpFile(const QString &name = QString()) const;

    int ViewerId() const { return m_viewerId; }

private:
    friend class THelpManager;
    THelpManager *m_manager = nullptr;
    int m_viewerId = 0;
};

class THelpSelector
{
public:
    int SelectKeyword(const QStringList &) const { return 0; }
    // The last viewer named exactly "HhwCtrl", else the first.
    int TableOfContents(const QStringList &viewerNames) const;
};

// Answers every question of the old help format with no: the program's help
// is only the HTML help.
class TWinHelpTester
{
public:
    bool CanShowALink(const QString &, const QString &) const { return false; }
    bool CanShowTopic(const QString &, const QString &) const { return false; }
    bool CanShowContext(int, const QString &) const { return false; }
    QStringList GetHelpStrings(const QString &, const QString &) const { return {}; }
    QString GetHelpPath() const { return QString(); }
    QString GetDefaultHelpFile() const;
};

class THelpManager
{
public:
    THelpManager();
    ~THelpManager();

    void RegisterViewer(std::shared_ptr<THTMLHelpViewer> viewer);
    void AssignHelpSelector(std::shared_ptr<THelpSelector> selector) { m_selector = std::move(selector); }
    QString GetHelpFile() const { return ApplicationHelpFile(); }

    // The application's requests.
    bool HelpContext(int context);
    bool HelpKeyword(const QString &keyword);
    bool HelpJump(const QString &topic);
    bool ShowTableOfContents();
    // Command 3 shows the contents.
    bool HelpCommand(int command, int data);

    const std::vector<std::shared_ptr<THTMLHelpViewer>> &Viewers() const { return m_viewers; }

private:
    std::vector<std::shared_ptr<THTMLHelpViewer>> m_viewers;
    std::shared_ptr<THelpSelector> m_selector;
    bool m_lastResult = false;
    friend class THTMLHelpViewer;
};

// The program's help system, with the HTML viewer and the selector installed
// on first use; help buttons open their context through it from then on.
THelpManager &HelpSystem();

class QWidget;
// The help context of the widget or of its nearest parent with one; 0 for
// none. F1 and "Direkte &Hilfe" ask it of the focused control.
int NearestHelpContext(const QWidget *widget);

// The one tester the help system consults for the old format; installed or
// removed by the flag.
void InstallWinHelpTester(bool install);
const TWinHelpTester *WinHelpTester();
