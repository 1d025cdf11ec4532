// The main window's quick title search and its quick-info panel.

#include "EventGuard.h"
#include "TFrmMenue.h"

#include "ChangeHub.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "FontSubstitution.h"
#include "ItemStrings.h"
#include "QuickInfoGrids.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TInfoLabel.h"
#include "TMediumInfo.h"
#include "TMyListBox.h"
#include "TPopupListBox.h"
#include "TPopupListBoxWindow.h"
#include "TPromptEdit.h"
#include "TSortList.h"
#include "TView.h"
#include "TaggedText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString MatchStart = QStringLiteral("<B><C#$0000FF>");
const QString MatchEnd = QStringLiteral("</C></B>");

// What the change hub asks of the main window.
class MainWindowChangeShell : public TChangeShell
{
public:
    void UpdateStatus() override
    {
        if (TFrmMenue *form = FrmMenue())
            form->UpdateStatus(false);
    }

    void RemoveQuickSearchHit(TAufnInfo *recording) override
    {
        TSortList &hits = QuickSearchHits();
        const int index = hits.IndexOf(recording);
        if (index >= 0)
            hits.Delete(index);
        TFrmMenue *form = FrmMenue();
        if (!form)
            return;
        // The popup's items carry the recording too; a freed one must not
        // stay there, and the items must keep matching the hits' indexes.
        if (index >= 0 && form->PLBSchnellSuche->Window()) {
            ItemStrings &items = form->PLBSchnellSuche->GetItems();
            const int item = items.IndexOfObject(recording);
            if (item >= 0)
                form->SyncPopup([&] { items.Delete(item); });
        }
        if (form->CurrentRecording == recording)
            form->FillRecordingQuickInfo(nullptr, nullptr);
        form->UpdateQuickSearchNav();
    }
};

// Watches the search field, the counter and the scroll boxes of the panel.
class QuickSearchFilter : public QObject
{
public:
    explicit QuickSearchFilter(TFrmMenue *form)
        : QObject(form)
        , form(form)
    { }

    // The pointer moved over the popup list, inside its items or not, or
    // left it. Coming onto the list stops the timer that closes it, so a
    // user who moves onto a hit can click it; further moves on the list
    // change nothing (a hit shown since runs its own 3 seconds), and
    // leaving it starts the timer again.
    void PopupPointerMoved(bool inside)
    {
        if (!holdsPointer) {
            if (!inside)
                return;
            form->Timer2->stop();
            holdsPointer = true;
        } else if (!inside) {
            holdsPointer = false;
            form->Timer2->start();
        }
    }
    void PopupShown() { holdsPointer = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            if (watched == form->EdtSchnellSuche && event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Up || key == Qt::Key_Down) {
                    TImgSpeedBtn *button = key == Qt::Key_Up ? form->BtnSchnellDec : form->BtnSchnellInc;
                    if (button->isEnabled())
                        button->Click();
                    return true;
                }
                if ((key == Qt::Key_Return || key == Qt::Key_Enter) && form->BtnSchnellSuche->isEnabled()) {
                    form->BtnSchnellSuche->click();
                    return true;
                }
            } else if (watched == form->TxtSchnellSuche) {
                if (event->type() == QEvent::MouseButtonRelease) {
                    const auto *mouse = static_cast<QMouseEvent *>(event);
                    if (mouse->button() == Qt::RightButton)
                        togglePopup();
                    else if (mouse->button() == Qt::LeftButton)
                        form->ShowQuickSearchHit(form->QuickSearchIndex);
                } else if (event->type() == QEvent::MouseButtonDblClick) {
                    togglePopup();
                    return true;
                }
            } else if (event->type() == QEvent::Leave && form->PLBSchnellSuche->Window()
                && watched == form->PLBSchnellSuche->GetListHandle()) {
                PopupPointerMoved(false);
            } else if (watched == form->PnQuickSearch && event->type() == QEvent::Resize) {
                form->QuickSearchBarResized();
            } else if (event->type() == QEvent::Resize && form->SBMedien) {
                if (watched == form->SBMedien->viewport())
                    form->LayoutQuickInfoGrid(form->SGMedien);
                else if (watched == form->SBTitel->viewport())
                    form->LayoutQuickInfoGrid(form->SGTitel);
            }
            return QObject::eventFilter(watched, event);
        });
    }

private:
    void togglePopup()
    {
        if (form->PLBSchnellSuche->Visible())
            form->PLBSchnellSuche->SetVisible(false);
        else
            form->ShowQuickSearchPopup();
    }

    TFrmMenue *form;
    bool holdsPointer = false;
};

} // namespace

TSortList &QuickSearchHits()
{
    static TSortList hits;
    return hits;
}

QString HighlightQuickSearchMatch(const QString &title, const QString &lowerText)
{
    const qsizetype at = lowerText.isEmpty() ? -1 : title.toLower().indexOf(lowerText);
    if (at < 0)
        return TaggedEscape(title);
    // Lower-casing maps one character to one, so the place holds in the title.
    return TaggedEscape(title.left(at)) + MatchStart + TaggedEscape(title.mid(at, lowerText.size()))
        + MatchEnd + TaggedEscape(title.mid(at + lowerText.size()));
}

void TFrmMenue::createQuickSearch(QHBoxLayout *top)
{
    PnQuickSearch = new QWidget(PnTop);
    PnQuickSearch->setObjectName(QStringLiteral("PnQuickSearch"));
    auto *quick = new QHBoxLayout(PnQuickSearch);
    quick->setContentsMargins(4, 3, 4, 3);
    quick->setSpacing(4);

    BtnSchnellSuche = new TImgButton(PnQuickSearch);
    BtnSchnellSuche->setObjectName(QStringLiteral("BtnSchnellSuche"));
    // The kind gives the picture; the caption is the bar's own.
    BtnSchnellSuche->SetKind(bkFolderFind);
    BtnSchnellSuche->SetCaption(QStringLiteral("Titelsuche:"));
    BtnSchnellSuche->setToolTip(
        QStringLiteral("Start die Schnellsuche nach der\r\nrechts angegebenen Zeichenfolgen."));
    BtnSchnellSuche->setEnabled(false);
    Connect(BtnSchnellSuche, &QAbstractButton::clicked, this, [this] {
        FTypedSearch = false;
        RunQuickSearch();
    });

    auto *edit = new TPromptEdit(PnQuickSearch);
    edit->setObjectName(QStringLiteral("EdtSchnellSuche"));
    edit->SetPrompt(QStringLiteral("Suchbegriff"));
    edit->SetPromptFocused(true);
    edit->setToolTip(QStringLiteral(
        "Zeichenfolge, nach der bei der\r\nSchnellsuche in den (Aufnahme-)Titeln\r\ngesucht wird"));
    EdtSchnellSuche = edit;
    Connect(EdtSchnellSuche, &QLineEdit::textChanged, this, [this](const QString &text) {
        const bool searchable = !text.trimmed().isEmpty();
        BtnSchnellSuche->setEnabled(searchable && EdtSchnellSuche->isEnabled());
        // The hits follow every keystroke.
        if (searchable) {
            FTypedSearch = true;
            RunQuickSearch();
            FTypedSearch = false;
        } else {
            QuickSearchHits().Clear();
            PLBSchnellSuche->Clear();
            PLBSchnellSuche->CloseUp();
            QuickSearchIndex = 0;
            UpdateQuickSearchNav();
        }
    });

    BtnSchnellDec = new TImgSpeedBtn(PnQuickSearch);
    BtnSchnellDec->setObjectName(QStringLiteral("BtnSchnellDec"));
    BtnSchnellDec->SetKind(bkArrowLeft);
    BtnSchnellDec->SetAutoRepeat(true);
    BtnSchnellDec->SetFlat(true);
    BtnSchnellDec->setToolTip(
        QStringLiteral("Schnellsuche-Navigation:\r\nVorherigen (Aufnahme-)Titel\r\nin der Ergebnismenge"));
    BtnSchnellDec->OnClick = [this](QObject *) {
        if (QuickSearchIndex > 0) {
            --QuickSearchIndex;
            UpdateQuickSearchNav();
            ShowQuickSearchHit(QuickSearchIndex);
        }
    };

    TxtSchnellSuche = new TInfoLabel(PnQuickSearch);
    TxtSchnellSuche->setObjectName(QStringLiteral("TxtSchnellSuche"));
    TxtSchnellSuche->setAlignment(Qt::AlignCenter);
    TxtSchnellSuche->setToolTip(
        QStringLiteral("Rechter Mausklick blendet die\r\nErgebnisliste ein bzw. aus."));

    BtnSchnellInc = new TImgSpeedBtn(PnQuickSearch);
    BtnSchnellInc->setObjectName(QStringLiteral("BtnSchnellInc"));
    BtnSchnellInc->SetKind(bkArrowRight);
    BtnSchnellInc->SetAutoRepeat(true);
    BtnSchnellInc->SetFlat(true);
    BtnSchnellInc->setToolTip(
        QStringLiteral("Schnellsuche-Navigation:\r\nNächsten (Aufnahme-)Titel\r\nin der Ergebnismenge"));
    BtnSchnellInc->OnClick = [this](QObject *) {
        if (QuickSearchIndex < QuickSearchHits().Count() - 1) {
            ++QuickSearchIndex;
            UpdateQuickSearchNav();
            ShowQuickSearchHit(QuickSearchIndex);
        }
    };

    // The shares of the bar's growth: button 10, field 30, counter 10.
    quick->addWidget(BtnSchnellSuche, 10);
    quick->addWidget(EdtSchnellSuche, 30);
    quick->addWidget(BtnSchnellDec, 0);
    quick->addWidget(TxtSchnellSuche, 10);
    quick->addWidget(BtnSchnellInc, 0);
    top->addWidget(PnQuickSearch, 1);

    PLBSchnellSuche = new TPopupListBox(this);
    PLBSchnellSuche->setObjectName(QStringLiteral("PLBSchnellSuche"));
    QFont font = ProgramFont(QStringLiteral("Arial"), 12);
    font.setPixelSize(12);
    PLBSchnellSuche->SetFont(font);
    PLBSchnellSuche->OnDrawItem = [this](QWidget *, int index, const QRect &rect, TOwnerDrawState state) {
        QPainter *canvas = PLBSchnellSuche->GetCanvas();
        if (!canvas)
            return;
        canvas->fillRect(rect, canvas->brush());
        QString text = PLBSchnellSuche->GetItems().Get(index);
        if (state.testFlag(TOwnerDrawStateFlag::odSelected))
            text.replace(MatchEnd, QStringLiteral("</I></B>")).replace(MatchStart, QStringLiteral("<B><I>"));
        DrawTaggedText(*canvas, rect.adjusted(2, 0, -2, 0), text, 0);
    };
    const auto selected = [this](QObject *) {
        if (FPopupSync)
            return;
        QuickSearchIndex = PLBSchnellSuche->GetItemIndex();
        UpdateQuickSearchNav();
        ShowQuickSearchHit(QuickSearchIndex);
    };
    PLBSchnellSuche->OnSelected = selected;
    PLBSchnellSuche->OnChanged = selected;
    PLBSchnellSuche->OnDblClick = [this](QObject *) { PLBSchnellSuche->SetVisible(false); };
    PLBSchnellSuche->OnKeyPress = [this](QObject *, QChar &key) {
        if (key == QChar(27) || key == QChar(13))
            PLBSchnellSuche->CloseUp();
    };
    PLBSchnellSuche->OnExit = [this](QObject *) { PLBSchnellSuche->CloseUp(); };
    PLBSchnellSuche->OnMouseMove = [this](QObject *, Qt::KeyboardModifiers, int x, int y) {
        // The filter goes first when the window closes.
        if (auto *filter = static_cast<QuickSearchFilter *>(FQuickSearchFilter))
            filter->PopupPointerMoved(PLBSchnellSuche->GetListClientRect().contains(x, y));
    };

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(3000);
    Connect(Timer2, &QTimer::timeout, this, [this] {
        Timer2->stop();
        PLBSchnellSuche->SetVisible(false);
    });

    auto *filter = new QuickSearchFilter(this);
    FQuickSearchFilter = filter;
    EdtSchnellSuche->installEventFilter(filter);
    PnQuickSearch->installEventFilter(filter);
    TxtSchnellSuche->installEventFilter(filter);
    FChangeShell = std::make_unique<MainWindowChangeShell>();
    SetChangeShell(FChangeShell.get());
    QuickSearchIndex = 0;
    UpdateQuickSearchNav();
}

void TFrmMenue::createQuickInfoPanel()
{
    PnLeft->setMaximumWidth(400);
    auto *layout = new QVBoxLayout(PnLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    LbQuickInfo = new QLabel(QStringLiteral("Kein Informationen verfügbar!"), PnLeft);
    LbQuickInfo->setObjectName(QStringLiteral("LbQuickInfo"));
    LbQuickInfo->setAlignment(Qt::AlignCenter);
    LbQuickInfo->setWordWrap(true);
    QFont labelFont = ProgramFont(QStringLiteral("Tahoma"), 11);
    labelFont.setPixelSize(11);
    labelFont.setBold(true);
    LbQuickInfo->setFont(labelFont);
    LbQuickInfo->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(LbQuickInfo);

    PCQuickInfo = new QTabWidget(PnLeft);
    PCQuickInfo->setObjectName(QStringLiteral("PCQuickInfo"));
    QObject *filter = FQuickSearchFilter;
    const auto page = [&](const char *sheet, const char *box, const char *grid, const QString &caption,
                          QWidget *&sheetOut, QScrollArea *&boxOut, TInfoGrid *&gridOut) {
        sheetOut = new QWidget(PCQuickInfo);
        sheetOut->setObjectName(QString::fromLatin1(sheet));
        auto *sheetLayout = new QVBoxLayout(sheetOut);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        boxOut = new QScrollArea(sheetOut);
        boxOut->setObjectName(QString::fromLatin1(box));
        boxOut->setWidgetResizable(false);
        gridOut = new TInfoGrid();
        gridOut->setObjectName(QString::fromLatin1(grid));
        gridOut->setFocusPolicy(Qt::NoFocus);
        boxOut->setWidget(gridOut);
        sheetLayout->addWidget(boxOut);
        PCQuickInfo->addTab(sheetOut, caption);
        if (filter)
            boxOut->viewport()->installEventFilter(filter);
    };
    page("TSMedien", "SBMedien", "SGMedien", QStringLiteral("Medien-Infos"), TSMedien, SBMedien, SGMedien);
    page("TSTitel", "SBTitel", "SGTitel", QStringLiteral("Titel-Infos"), TSTitel, SBTitel, SGTitel);
    layout->addWidget(PCQuickInfo, 1);
    PCQuickInfo->hide();
}

void TFrmMenue::clearQuickSearchAndInfo()
{
    FillRecordingQuickInfo(nullptr, nullptr);
    ShowMediumQuickInfo(nullptr);
    EdtSchnellSuche->clear();
    QuickSearchHits().Clear();
    PLBSchnellSuche->Clear();
    PLBSchnellSuche->CloseUp();
    UpdateQuickSearchNav();
}

void TFrmMenue::RunQuickSearch()
{
    QuickSearchTitles(EdtSchnellSuche->text(), QuickSearchHits());
    QuickSearchIndex = 0;
    if (FTypedSearch) {
        // While typing, the hits, the counter and the shown hit follow each
        // key; the popup list (which a single letter would fill with most
        // of the catalogue) waits for the search button or Enter, and the
        // list of the last such search no longer matches the hits.
        SyncPopup([this] { PLBSchnellSuche->Clear(); });
        PLBSchnellSuche->CloseUp();
    } else {
        FillQuickSearchPopup();
        ShowQuickSearchPopup();
    }
    UpdateQuickSearchNav();
    ShowQuickSearchHit(QuickSearchIndex);
}

void TFrmMenue::FillQuickSearchPopup()
{
    PLBSchnellSuche->Clear();
    ItemStrings &items = PLBSchnellSuche->GetItems();
    const QString lower = EdtSchnellSuche->text().toLower();
    const TSortList &hits = QuickSearchHits();
    const bool articleLast = DatabaseSettings.TitleSort;
    TMyListBox *list = PLBSchnellSuche->GetListHandle();
    if (!list->viewport()->hasMouseTracking()) {
        // The pointer coming onto the list stops the timer that closes it,
        // so a user who moves onto a hit can click it: the list hears every
        // move, not only those with a button held, and its leaving.
        list->setMouseTracking(true);
        list->viewport()->setMouseTracking(true);
        list->installEventFilter(FQuickSearchFilter);
    }
    list->setUpdatesEnabled(false);
    for (int i = 0; i < hits.Count(); ++i) {
        auto *r = hits.Item<TAufnInfo>(i);
        items.AddObject(HighlightQuickSearchMatch(RecordingColumnText(107, r, articleLast, false), lower), r);
    }
    list->setUpdatesEnabled(true);
    if (hits.Count() > 0)
        SyncPopup([this] { PLBSchnellSuche->SetItemIndex(0); });
}

void TFrmMenue::ShowQuickSearchPopup()
{
    if (!PLBSchnellSuche->Window() || PLBSchnellSuche->GetItems().Count() == 0) {
        PLBSchnellSuche->CloseUp();
        return;
    }
    const int left = BtnSchnellSuche->mapTo(this, QPoint(0, 0)).x();
    const int right = BtnSchnellInc->mapTo(this, QPoint(BtnSchnellInc->width(), 0)).x();
    // At least the search bar's width; wider for long titles (their hits
    // in bold), as far as the window reaches.
    QFont bold = PLBSchnellSuche->Font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const TSortList &hits = QuickSearchHits();
    int widest = 0;
    for (int i = 0; i < hits.Count(); ++i)
        widest = qMax(widest,
            metrics.horizontalAdvance(
                RecordingColumnText(107, hits.Item<TAufnInfo>(i), DatabaseSettings.TitleSort, false)));
    const int chrome = 4 + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    PLBSchnellSuche->SetWidth(qMax(right - left, qMin(widest + chrome, width() - left)));
    static_cast<QuickSearchFilter *>(FQuickSearchFilter)->PopupShown();
    PLBSchnellSuche->PopupAt(this, left, PnTop->mapTo(this, QPoint(0, PnTop->height())).y());
    if (!FTypedSearch)
        PLBSchnellSuche->FocusList();
}

void TFrmMenue::UpdateQuickSearchNav()
{
    const int count = QuickSearchHits().Count();
    if (count == 0) {
        QuickSearchIndex = -1;
        BtnSchnellDec->setEnabled(false);
        BtnSchnellInc->setEnabled(false);
        TxtSchnellSuche->SetCaption(QString());
        return;
    }
    if (QuickSearchIndex >= count)
        QuickSearchIndex = count - 1;
    if (QuickSearchIndex < 0)
        QuickSearchIndex = 0;
    BtnSchnellDec->setEnabled(QuickSearchIndex > 0);
    BtnSchnellInc->setEnabled(QuickSearchIndex < count - 1);
    TxtSchnellSuche->SetCaption(QStringLiteral("%1/%2").arg(QuickSearchIndex + 1).arg(count));
}

void TFrmMenue::ShowQuickSearchHit(int index)
{
    const TSortList &hits = QuickSearchHits();
    if (index < 0 || index >= hits.Count())
        return;
    auto *r = hits.Item<TAufnInfo>(index);
    // A page that selects the hit in a tree of its own would take the
    // focus with it, and the user's next letters with the focus.
    const QPointer<QWidget> typing = EdtSchnellSuche->hasFocus() ? EdtSchnellSuche : nullptr;
    if (ShownView == ViewMedienVerw)
        ShowMedienVerw(r);
    else
        ShowOrganisieren(-1, r->Medium, r);
    if (typing && QApplication::focusWidget() != typing)
        typing->setFocus();
    if (PLBSchnellSuche->GetItemIndex() != index)
        SyncPopup([this, index] { PLBSchnellSuche->SetItemIndex(index); });
    if (PLBSchnellSuche->Visible())
        RestartPopupTimer();
}

void TFrmMenue::QuickSearchBarResized()
{
    // A narrow button shows its caption alone.
    const TImgButtonKind kind = BtnSchnellSuche->width() < 86 ? bkCustom : bkFolderFind;
    if (BtnSchnellSuche->Kind() != kind) {
        BtnSchnellSuche->SetKind(kind);
        BtnSchnellSuche->SetCaption(QStringLiteral("Titelsuche:"));
    }
    if (PLBSchnellSuche->Visible()) {
        const bool typed = FTypedSearch;
        FTypedSearch = true; // placed again, without taking the focus
        ShowQuickSearchPopup();
        FTypedSearch = typed;
    }
}

void TFrmMenue::SyncPopup(const std::function<void()> &change)
{
    const bool before = FPopupSync;
    FPopupSync = true;
    try {
        change();
    } catch (...) {
        FPopupSync = before;
        throw;
    }
    FPopupSync = before;
}

void TFrmMenue::RestartPopupTimer()
{
    Timer2->stop();
    Timer2->start();
}

void TFrmMenue::ShowMedienVerw(TAufnInfo *recording)
{
    ShowViewNumber(ViewMedienVerw, -1);
    TView *view = View(ViewMedienVerw);
    if (view && recording && ShownView == ViewMedienVerw)
        view->SelectItem(-1, recording->Medium, recording);
}

void TFrmMenue::ShowOrganisieren(int page, TMediumInfo *medium, TAufnInfo *recording)
{
    ShowViewNumber(ViewOrganisieren, page);
    TView *view = View(ViewOrganisieren);
    if (view && ShownView == ViewOrganisieren && (medium || recording))
        view->SelectItem(page, medium, recording);
}

namespace {

// The width below which a view scrolls sideways (its own word, else its
// scroll box's client panel's least width); 0 for a view that never does.
int leastViewWidth(const TView *view, const QWidget *form)
{
    if (const int least = view ? view->LeastWidth() : 0; least > 0)
        return least;
    const auto *area = form ? form->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!area || !area->widget() || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return 0;
    return area->widget()->minimumWidth() + 2 * area->frameWidth();
}

} // namespace

void TFrmMenue::UpdateQuickInfoPanel()
{
    const QToolButton *button = ToolButton(QStringLiteral("TBQuickInfo"));
    // The search window's filter page has no quick info; the search window
    // reports its page through ActivePage (9: the filter page).
    bool shown = button && button->isChecked()
        && (ShownView == NoView || ShownView == ViewMedienVerw || ShownView == ViewOrganisieren
            || ShownView == ViewSuchen || ShownView == ViewVerleihVerw);
    if (shown && ShownView == ViewSuchen) {
        if (const TView *search = View(ViewSuchen))
            shown = search->ActivePage() != 9;
    }
    if (shown == !PnLeft->isHidden()) {
        // A view shown beside the open panel gets its room as on opening.
        if (shown)
            FitQuickInfoPanel();
        return;
    }
    PnLeft->setVisible(shown);
    if (shown)
        FitQuickInfoPanel();
}

// Only the user's splitter sets the panel's width (kept in the program
// settings). A view that scrolls sideways below its least width gets its
// room for as long as it is shown: the window widens within the screen
// first, then the panel narrows down to its own least width; the next view
// finds the panel at the user's width again.
void TFrmMenue::FitQuickInfoPanel()
{
    const int stored = PnLeft->property("StoredWidth").toInt();
    int width = stored > 0 ? stored : 260;
    int total = SpLeft->width();
    const int least = leastViewWidth(View(ShownView), ShownViewForm);
    const int needed = width + SpLeft->handleWidth() + least;
    if (least > 0 && total < needed && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        && screen()) {
        const QRect room = screen()->availableGeometry();
        const int grow = std::min(needed - total, room.width() - frameGeometry().width());
        if (grow > 0) {
            const int overflow = frameGeometry().right() + grow - room.right();
            if (overflow > 0)
                move(std::max(room.left(), x() - overflow), y());
            resize(this->width() + grow, height());
            total += grow;
        }
    }
    if (least > 0)
        width = std::clamp(total - SpLeft->handleWidth() - least, PnLeft->minimumWidth(), width);
    if (SpLeft->sizes().value(0) != width)
        SpLeft->setSizes({ width, qMax(100, total - width) });
}

void TFrmMenue::ShowMediumQuickInfo(TMediumInfo *medium)
{
    PCQuickInfo->setCurrentWidget(TSMedien);
    PCQuickInfo->setTabVisible(PCQuickInfo->indexOf(TSTitel), false);
    FillRecordingQuickInfo(nullptr, nullptr);
    FillMediumQuickInfo(medium);
    PCQuickInfo->setVisible(medium != nullptr);
    LbQuickInfo->setVisible(medium == nullptr);
}

void TFrmMenue::ShowRecordingQuickInfo(TAufnInfo *recording, const TSuchInfo *search)
{
    FillRecordingQuickInfo(recording, search);
    if (recording) {
        FillMediumQuickInfo(recording->Medium);
        const int title = PCQuickInfo->indexOf(TSTitel);
        if (!PCQuickInfo->isTabVisible(title)) {
            PCQuickInfo->setTabVisible(title, true);
            PCQuickInfo->setCurrentIndex(title);
        }
    }
    PCQuickInfo->setVisible(recording != nullptr);
    LbQuickInfo->setVisible(recording == nullptr);
}

void TFrmMenue::FillMediumQuickInfo(TMediumInfo *medium)
{
    FillMediumInfoGrid(SGMedien, medium);
    LayoutQuickInfoGrid(SGMedien);
}

void TFrmMenue::FillRecordingQuickInfo(TAufnInfo *recording, const TSuchInfo *search)
{
    FillRecordingInfoGrid(SGTitel, recording, search);
    LayoutQuickInfoGrid(SGTitel);
    CurrentRecording = recording;
    UpdateToolButtons();
}

void TFrmMenue::LayoutQuickInfoGrid(TInfoGrid *grid)
{
    const QScrollArea *box = grid == SGMedien ? SBMedien : SBTitel;
    // The grid lays its rows out for its width itself; it never gets
    // narrower than 200 pixels and scrolls in its box instead.
    const int width = qMax(box->viewport()->width(), 200);
    if (grid->width() != width)
        grid->resize(width, grid->height());
}
