#pragma once

#include <QMainWindow>

class QTextBrowser;
class QUrl;

// The one window that shows help pages, with the usual back, forward and
// contents commands. Links between pages stay inside the window; links to
// elsewhere are not followed.
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The window, made on first use.
    static HelpWindow *instance();
    // The window if it exists; nullptr otherwise.
    static HelpWindow *existing();
    static void closeAll();

    // Shows the page (a file in a help collection) and brings the window to
    // the front; with a section, at the page's anchor of that name when it
    // has one.
    void showPage(const QString &collection, const QString &page, const QString &section = QString());

    QString collection() const { return m_collection; }
    // The page's path within its collection ("html/index.html").
    QString shownPage() const;
    // The anchor the window shows its page at: "" for the page's top, and
    // for a section the page does not have.
    QString shownSection() const;
    QTextBrowser *browser() const { return m_browser; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpWindow();
    void followLink(const QUrl &url);
    void centreOnAsker();
    void keepAboveModalWindow();

    QTextBrowser *m_browser = nullptr;
    QString m_collection;
    bool m_placed = false;
};
