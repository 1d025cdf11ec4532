#pragma once

#include <QString>

#include <functional>

class QWidget;
struct TAufnInfo;
struct TMediumInfo;

// The protocol between the main window and the views it hosts. A view's
// library registers a factory under the view's number; the main window
// makes the view on first use, parents its form into the client panel and
// calls the hooks below. Each hook is optional; a view that follows the
// changes of media and recordings also registers with the change hub
// (ChangeHub.h), which calls the six change hooks in its own order.
class TView
{
public:
    virtual ~TView() = default;

    // The view's form; the main window parents it into PnMain while shown.
    virtual QWidget *Form() = 0;
    // The view becomes the shown one; page -1 is the page last shown.
    virtual void ShowView(int page) { (void)page; }
    // The view is shown already and is asked again.
    virtual void SelectPage(int page) { (void)page; }
    // After ShowView or SelectPage: the view shows the medium with the
    // recording selected (the media window: the recording's medium, which
    // becomes CurrentMedium; the organizing window: that page with both).
    // Either may be nullptr.
    virtual void SelectItem(int page, TMediumInfo *medium, TAufnInfo *recording)
    {
        (void)page;
        (void)medium;
        (void)recording;
    }
    // The main window switches away from it. A view that frees itself later
    // starts its release timer here and asks FreeViewLater.
    virtual void HideView() { }
    virtual void DatabaseOpened() { }
    virtual void DatabaseClosed() { }
    // Whether the view's own print command is ready (search window), and
    // that print, which "Druck &starten" runs while the view is shown.
    virtual bool CanPrint() const { return false; }
    virtual void PrintView() { }
    // After the options dialog was closed with "&Übernehmen": the view takes
    // the changed options (colours, captions).
    virtual void OptionsApplied() { }
    // "&Drucker einrichten" while the view is shown: true when the view set
    // the printer up itself (the print window), else the main window does.
    virtual bool SetUpPrinter() { return false; }
    // The page shown now; -1 for none (organizing window).
    virtual int ActivePage() const { return -1; }
    // The width below which the view's content no longer fits beside
    // itself and scrolls sideways; 0 where its scroll box says so, or where
    // it never scrolls.
    virtual int LeastWidth() const { return 0; }
};

// The numbers of the views (ShownView).
enum TViewNumber : quint8 {
    NoView = 0,
    ViewMedienVerw = 1,
    ViewOrganisieren = 2,
    ViewSuchen = 3,
    ViewDrucken = 4,
    ViewStatistik = 5,
    ViewVerleihVerw = 6,
    ViewVorgaben = 7,
};
inline constexpr int ViewCount = 7;

// Makes a view; the main window owns it until it is freed.
using TViewFactory = std::function<TView *()>;
// Registers the view of that number (1 to 7); an empty factory removes it.
void RegisterView(int number, TViewFactory factory);
bool ViewRegistered(int number);
TView *MakeView(int number);
