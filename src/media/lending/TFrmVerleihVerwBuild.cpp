// The lending window's controls, their layout and the column menu.
#include "EventGuard.h"
#include "TFrmVerleihVerw.h"

#include "BorrowerFields.h"
#include "DatabaseSettings.h"
#include "FormHelpers.h"
#include "LendingData.h"
#include "LendingSupport.h"
#include "MediaModel.h"
#include "OwnerForm.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TDateEdit.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TSLVHeader.h"
#include "TSortList.h"
#include "TSortListView.h"

#include "Collation.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// Makes one of the window's image buttons with its hint and modal result 0. An empty caption
// leaves it a picture button. The click is left unconnected, so each caller wires its own handler.
TImgButton *button(
    QWidget *parent, TImgButtonKind kind, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new TImgButton(kind, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetCaption(caption);
    b->setToolTip(hint);
    b->SetModalResult(0);
    return b;
}

// Makes a line edit that holds at most maxLength characters. Qt applies the limit to setText as
// well as to typing, so a longer stored value is cut as soon as it is shown.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// Makes a date field. All seven dates of the details come from here, so they share one setting for
// the zero date.
TDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new TDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDateZero(TDateZero::dzClear);
    return e;
}

// Must agree with the std::array<int, 10> members of the class and with the rows of the column
// table in buildListSide, since loops up to this count index all of them.
constexpr int ColumnCount = 10;

} // namespace

// ---- building ------------------------------------------------------------

void TFrmVerleihVerw::buildBorrowerSide(QWidget *parent)
{
    // The group box fills the whole side and holds three parts from top to bottom: the choice row
    // with its buttons, the panel with the borrower's fields, and the accept and discard buttons.
    auto *outer = new QVBoxLayout(parent);
    outer->setContentsMargins(0, 0, 0, 0);
    GBAusleiher = new QGroupBox(QStringLiteral("Ausleiher:  "), parent);
    GBAusleiher->setObjectName(QStringLiteral("GBAusleiher"));
    outer->addWidget(GBAusleiher);
    auto *layout = new QVBoxLayout(GBAusleiher);
    auto *choice = new QHBoxLayout;
    CBAusleiher = new TDataComboBox(GBAusleiher);
    CBAusleiher->setObjectName(QStringLiteral("CBAusleiher"));
    CBAusleiher->SetStyle(csDropDownList);
    // Narrow enough that the card leaves the list its columns in the
    // window of a first start on a 1024-pixel screen.
    CBAusleiher->setMinimumWidth(120);
    // OnChange is a callable member and not a Qt signal, so it is assigned. A second assignment
    // would replace this handler instead of adding to it.
    CBAusleiher->OnChange = [this](QObject *) { CBAusleiherChange(); };
    choice->addWidget(CBAusleiher, 1);
    BtnAuslZurueck = button(GBAusleiher, bkArrowLeft, "BtnAuslZurueck", QString(),
        QStringLiteral("Zeigt den alphabetisch\ndavor liegenden Ausleiher an "));
    BtnAuslWeiter = button(GBAusleiher, bkArrowRight, "BtnAuslWeiter", QString(),
        QStringLiteral("Zeigt den alphabetisch\nnächsten Ausleiher an"));
    BtnAuslEdit = button(GBAusleiher, bkEdit, "BtnAuslEdit", QString(),
        QStringLiteral("Informationen zum angezeigten\nAusleiher ändern"));
    BtnAuslNew
        = button(GBAusleiher, bkNew, "BtnAuslNew", QString(), QStringLiteral("Neuen Ausleiher hinzufügen"));
    BtnAuslDelete = button(GBAusleiher, bkDelete, "BtnAuslDelete", QString(),
        QStringLiteral("Löscht den angezeigten Ausleiher"));
    // The order in this list is the order of the buttons from left to right, after the combo box,
    // which takes the spare width.
    for (TImgButton *b : { BtnAuslZurueck, BtnAuslWeiter, BtnAuslEdit, BtnAuslNew, BtnAuslDelete })
        choice->addWidget(b);
    Connect(BtnAuslZurueck, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslZurueckClick);
    Connect(BtnAuslWeiter, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslWeiterClick);
    Connect(BtnAuslEdit, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslEditClick);
    Connect(BtnAuslNew, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslNewClick);
    Connect(BtnAuslDelete, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslDeleteClick);
    layout->addLayout(choice);

    PnAusleiher = new QWidget(GBAusleiher);
    PnAusleiher->setObjectName(QStringLiteral("PnAusleiher"));
    auto *grid = new QGridLayout(PnAusleiher);
    grid->setContentsMargins(0, 0, 0, 0);
    // The last argument is the greatest number of characters. A limit above what the table keeps
    // would let the user type text that cannot be stored whole, so change the two together.
    EdtTitel = edit(PnAusleiher, "EdtTitel", 10);
    EdtVorname = edit(PnAusleiher, "EdtVorname", 30);
    EdtNachname = edit(PnAusleiher, "EdtNachname", 30);
    // The table keeps 30 characters of the firm.
    EdtFirma = edit(PnAusleiher, "EdtFirma", 30);
    EdtStrasse = edit(PnAusleiher, "EdtStrasse", 40);
    EdtLand = edit(PnAusleiher, "EdtLand", 3);
    EdtPLZ = edit(PnAusleiher, "EdtPLZ", 5);
    EdtOrt = edit(PnAusleiher, "EdtOrt", 40);
    EdtTelPrivat = edit(PnAusleiher, "EdtTelPrivat", 30);
    EdtTelDienst = edit(PnAusleiher, "EdtTelDienst", 30);
    EdtEMail = edit(PnAusleiher, "EdtEMail", 60);
    MmKommentare = new QPlainTextEdit(PnAusleiher);
    MmKommentare->setObjectName(QStringLiteral("MmKommentare"));
    // Tab leaves the memo, as in the other windows' memos: Qt's memo would
    // keep the focus and store a tab the user never meant.
    MmKommentare->setTabChangesFocus(true);
    // The helper places the fields and returns the grid row at which the comments go on, so the
    // memo follows the fields without a fixed row number here.
    const int row = PlaceBorrowerFields(grid, PnAusleiher,
        { EdtTitel, EdtVorname, EdtNachname, EdtFirma, EdtStrasse, EdtLand, EdtPLZ, EdtOrt, EdtTelPrivat,
            EdtTelDienst, EdtEMail });
    grid->addWidget(new QLabel(QStringLiteral("Kommentare:"), PnAusleiher), row, 0, Qt::AlignTop);
    grid->addWidget(MmKommentare, row, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    // Trims each line edit when it is left or Return is pressed: " Meier " becomes "Meier". The
    // search finds the edits that exist under the panel now, so one created after this loop would
    // not be trimmed. The memo is no QLineEdit and keeps its blanks. Comparing first avoids a
    // needless setText, which would move the cursor and drop the undo history.
    for (QLineEdit *e : PnAusleiher->findChildren<QLineEdit *>()) {
        Connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text() != e->text().trimmed())
                e->setText(e->text().trimmed());
        });
    }
    layout->addWidget(PnAusleiher, 1);

    auto *accept = new QHBoxLayout;
    // Both buttons are children of the group box and not of PnAusleiher, so disabling or hiding
    // that panel leaves them as they are.
    BtnAuslUebernehmen
        = button(GBAusleiher, bkOK, "BtnAuslUebernehmen", QStringLiteral("&Übernehmen"), QString());
    BtnAuslVerwerfen
        = button(GBAusleiher, bkCancel, "BtnAuslVerwerfen", QStringLiteral("&Verwerfen"), QString());
    Connect(BtnAuslUebernehmen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslUebernehmenClick);
    Connect(BtnAuslVerwerfen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslVerwerfenClick);
    accept->addStretch(1);
    accept->addWidget(BtnAuslUebernehmen);
    accept->addWidget(BtnAuslVerwerfen);
    layout->addLayout(accept);
}

// Builds the tabs, the filter options, the list and its context menu, then the details below. The
// layout set on parent here is the one buildDetails appends to, so it has to exist before that
// call.
void TFrmVerleihVerw::buildListSide(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    TCUebersicht = new QTabBar(parent);
    TCUebersicht->setObjectName(QStringLiteral("TCUebersicht"));
    // The tabs are added before currentChanged is connected. Qt emits that signal when the first
    // tab becomes current, and the handler would then use the menu actions and the list while they
    // are still null.
    TCUebersicht->addTab(QStringLiteral("Ausgeliehen"));
    TCUebersicht->addTab(QStringLiteral("Historie"));
    // Tab 0 lists what is still lent, tab 1 what has been returned. Setting a lending to returned
    // makes sense only for the first, so both return entries vanish on the second before the list
    // is refilled.
    Connect(TCUebersicht, &QTabBar::currentChanged, this, [this] {
        MIRueckHeute->setVisible(TCUebersicht->currentIndex() == 0);
        MIRueckGestern->setVisible(TCUebersicht->currentIndex() == 0);
        FillList();
    });
    layout->addWidget(TCUebersicht);
    auto *options = new QHBoxLayout;
    RBAlleInfos = new QRadioButton(QStringLiteral("Alle Informationen:"), parent);
    RBAlleInfos->setObjectName(QStringLiteral("RBAlleInfos"));
    RBAlleInfos->setChecked(true);
    RBNurAusleiher
        = new QRadioButton(QStringLiteral("Nur Informationen des (links) angezeigten Ausleihers:"), parent);
    RBNurAusleiher->setObjectName(QStringLiteral("RBNurAusleiher"));
    // clicked comes from the user's click and not from setChecked, so code that switches the
    // choice has to call FillList itself. The two buttons exclude each other because they share
    // the same parent.
    Connect(RBAlleInfos, &QRadioButton::clicked, this, &TFrmVerleihVerw::FillList);
    Connect(RBNurAusleiher, &QRadioButton::clicked, this, &TFrmVerleihVerw::FillList);
    // One above the other: the long caption keeps its whole text beside the
    // buttons however narrow the list side is made.
    auto *choice = new QVBoxLayout;
    choice->setSpacing(2);
    choice->addWidget(RBAlleInfos);
    choice->addWidget(RBNurAusleiher);
    options->addLayout(choice);
    options->addStretch(1);
    BtnInfoNew
        = button(parent, bkNew, "BtnInfoNew", QString(), QStringLiteral("Neue Information hinzufügen ..."));
    BtnInfoDrucken = button(parent, bkPrinter, "BtnInfoDrucken", QString(),
        QStringLiteral("Aktuell angezeigte Liste auf\nStandard-Drucker ausgeben ..."));
    Connect(BtnInfoNew, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoNewClick);
    Connect(BtnInfoDrucken, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoDruckenClick);
    options->addWidget(BtnInfoNew);
    options->addWidget(BtnInfoDrucken);
    layout->addLayout(options);

    LVVerlInfos = new TSortListView(parent);
    LVVerlInfos->setObjectName(QStringLiteral("LVVerlInfos"));
    // The row number here is the column's original index, by which the width arrays, the column
    // menu and cellText know it, wherever the user moves the column. Inserting a row shifts all of
    // these. The captions go through fromUtf8 because of the umlaut.
    const struct
    {
        const char *caption;
        int width;
        bool visible;
    } columns[ColumnCount]
        = { { "Ausleiher", 100, true }, { "Medium", 60, true }, { "Medium-Titel", 150, true },
              { "Ab", 65, true }, { "Bis", 65, true }, { "Rückg.", 65, true }, { "1. Mahnug", 65, false },
              { "1. Verl.", 65, false }, { "2. Mahnung", 65, false }, { "2. Verl.", 65, false } };
    // Date columns are at least as wide as a date in the list's font, and
    // every column as wide as its caption with the sort mark beside it.
    const QFontMetrics metrics = LVVerlInfos->fontMetrics();
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("00.00.0000")) + 12;
    for (int i = 0; i < ColumnCount; ++i) {
        const QString caption = QString::fromUtf8(columns[i].caption);
        // The 32 pixels leave room for the sort mark and margins. If "Medium" measures 45 pixels,
        // its least width is 77, which also replaces the 60 of the table as its starting width.
        const int least = metrics.horizontalAdvance(caption) + 32;
        int width = qMax(columns[i].width, least);
        // Columns 3 to 9 hold dates. If the sample date measures 70 pixels, "Ab" gets 82 instead
        // of its 65.
        if (i >= 3)
            width = qMax(width, dateWidth);
        // A column not shown at first is added with width 0. Its real width is kept in OldWidth,
        // from which the column menu takes it when the user shows the column.
        TSLVHeaderSection *section
            = LVVerlInfos->AddColumn(caption, columns[i].visible ? width : 0, Qt::AlignLeft, i, true);
        section->OldWidth = width;
        FDesignWidths[std::size_t(i)] = width;
        FLeastWidths[std::size_t(i)] = least;
    }
    // Mouse and paint events of a scroll area arrive at its viewport, so the filter sits there and
    // not on the list. The date fields use the same eventFilter, which therefore has to tell its
    // objects apart by the watched pointer.
    LVVerlInfos->viewport()->installEventFilter(this);
    LVVerlInfos->DefaultSort = 0;
    LVVerlInfos->Loaded();
    // The list stores untyped pointers, and this callback and the comparison cast them to
    // TVerlInfo without a check, so nothing else may be added as an item. col is the present
    // position and is turned into the original index before cellText is asked.
    LVVerlInfos->OnGetCellText = [this](TSortListView *lv, int col, int row, bool, QString &text) {
        text = cellText(lv->Columns()[col]->OrgIndex, static_cast<const TVerlInfo *>(lv->GetItem(row)));
    };
    LVVerlInfos->OnCompare = [this](TSortListView *, void *a, void *b, int &result) {
        result = compareLendings(static_cast<const TVerlInfo *>(a), static_cast<const TVerlInfo *>(b));
    };
    LVVerlInfos->OnChangeSelection = [this](TSortListView *) { rowSelected(); };
    // Makes Qt emit customContextMenuRequested, which opens PMVerlInfos below.
    LVVerlInfos->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(LVVerlInfos, 1);

    PMVerlInfos = new QMenu(this);
    PMVerlInfos->setObjectName(QStringLiteral("PMVerlInfos"));
    MIInfoAendern = PMVerlInfos->addAction(
        QStringLiteral("Infos &ändern"), this, Guarded(this, &TFrmVerleihVerw::BtnInfoEditClick));
    MIInfoAendern->setObjectName(QStringLiteral("MIInfoAendern"));
    MIInfoLoeschen = PMVerlInfos->addAction(
        QStringLiteral("Infos &löschen"), this, Guarded(this, &TFrmVerleihVerw::BtnInfoDeleteClick));
    MIInfoLoeschen->setObjectName(QStringLiteral("MIInfoLoeschen"));
    PMVerlInfos->addSeparator();
    // The argument is the number of days to go back: 0 for today, 1 for yesterday. No row is
    // passed, as the method works on the lending shown in the details.
    MIRueckHeute = PMVerlInfos->addAction(
        QStringLiteral("&Rückgabe heute"), this, Guarded([this] { ReturnShownLending(0); }));
    MIRueckHeute->setObjectName(QStringLiteral("MIRueckHeute"));
    MIRueckGestern = PMVerlInfos->addAction(
        QStringLiteral("Rückgabe &gestern"), this, Guarded([this] { ReturnShownLending(1); }));
    MIRueckGestern->setObjectName(QStringLiteral("MIRueckGestern"));
    // While a borrower or a lending is being edited the menu stays closed, so its entries cannot
    // change or delete a lending in the middle of an edit.
    Connect(LVVerlInfos, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Only over a row.
        if (LVVerlInfos->ItemAtPos(pos.x(), pos.y()) < 0 || EditingBorrower || EditingLending)
            return;
        PMVerlInfos->popup(LVVerlInfos->mapToGlobal(pos));
    });

    // Comes last so that the details end up below the list in the layout.
    buildDetails(parent);
}

// Builds the group box for one lending. Expects parent to have its layout already, because the box
// is appended to it at the end.
void TFrmVerleihVerw::buildDetails(QWidget *parent)
{
    GBInfos = new QGroupBox(QStringLiteral("Informationen zur Ausleihe:"), parent);
    GBInfos->setObjectName(QStringLiteral("GBInfos"));
    auto *layout = new QVBoxLayout(GBInfos);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    BtnInfoEdit
        = button(GBInfos, bkEdit, "BtnInfoEdit", QString(), QStringLiteral("Angezeigte Information ändern"));
    BtnInfoDelete = button(
        GBInfos, bkDelete, "BtnInfoDelete", QString(), QStringLiteral("Löscht die angezeigte Information"));
    Connect(BtnInfoEdit, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoEditClick);
    Connect(BtnInfoDelete, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoDeleteClick);
    top->addWidget(BtnInfoEdit);
    top->addWidget(BtnInfoDelete);
    layout->addLayout(top);

    PnInfos = new QWidget(GBInfos);
    PnInfos->setObjectName(QStringLiteral("PnInfos"));
    auto *grid = new QGridLayout(PnInfos);
    grid->setContentsMargins(0, 0, 0, 0);
    CBInfoAusleiher = new TDataComboBox(PnInfos);
    CBInfoAusleiher->setObjectName(QStringLiteral("CBInfoAusleiher"));
    CBInfoAusleiher->SetStyle(csDropDownList);
    EdtInfoMedium = edit(PnInfos, "EdtInfoMedium", 20);
    // textChanged is also emitted when code sets the text, so updateButtons runs when a lending is
    // loaded into the field as well as on typing.
    Connect(EdtInfoMedium, &QLineEdit::textChanged, this, &TFrmVerleihVerw::updateButtons);
    // Qt emits editingFinished on Return too, while the field still has the focus. The medium is
    // checked only once the focus has really gone and a lending is being edited. The result of the
    // check is not used here.
    Connect(EdtInfoMedium, &QLineEdit::editingFinished, this, [this] {
        if (EditingLending && EdtInfoMedium->hasFocus() == false)
            EdtInfoMediumExit();
    });
    DEInfoVon = dateEdit(PnInfos, "DEInfoVon");
    DEInfoBis = dateEdit(PnInfos, "DEInfoBis");
    DEInfoMahn1 = dateEdit(PnInfos, "DEInfoMahn1");
    DEInfoVerl1 = dateEdit(PnInfos, "DEInfoVerl1");
    DEInfoMahn2 = dateEdit(PnInfos, "DEInfoMahn2");
    DEInfoVerl2 = dateEdit(PnInfos, "DEInfoVerl2");
    DEInfoRueckgabe = dateEdit(PnInfos, "DEInfoRueckgabe");
    for (TDateEdit *e :
        { DEInfoVon, DEInfoBis, DEInfoMahn1, DEInfoVerl1, DEInfoMahn2, DEInfoVerl2, DEInfoRueckgabe })
        e->installEventFilter(this);
    auto label = [&](const QString &caption, int row, int col) {
        grid->addWidget(new QLabel(caption, PnInfos), row, col);
    };
    // The grid has four columns, label and field twice. The borrower spans the last three, and
    // each reminder shares its row with the date up to which the lending is then extended.
    label(QStringLiteral("Ausleiher:"), 0, 0);
    grid->addWidget(CBInfoAusleiher, 0, 1, 1, 3);
    label(QStringLiteral("Medium:"), 1, 0);
    grid->addWidget(EdtInfoMedium, 1, 1);
    label(QStringLiteral("Ab:"), 2, 0);
    grid->addWidget(DEInfoVon, 2, 1);
    label(QStringLiteral("Bis:"), 2, 2);
    grid->addWidget(DEInfoBis, 2, 3);
    label(QStringLiteral("1. Mahnung:"), 3, 0);
    grid->addWidget(DEInfoMahn1, 3, 1);
    label(QStringLiteral("verl. bis:"), 3, 2);
    grid->addWidget(DEInfoVerl1, 3, 3);
    label(QStringLiteral("2. Mahnung:"), 4, 0);
    grid->addWidget(DEInfoMahn2, 4, 1);
    label(QStringLiteral("verl. bis:"), 4, 2);
    grid->addWidget(DEInfoVerl2, 4, 3);
    label(QStringLiteral("Rückgabe:"), 5, 0);
    grid->addWidget(DEInfoRueckgabe, 5, 1);
    // Unlike the edit and delete buttons above, these two are children of PnInfos, so they are
    // enabled and disabled together with the fields when the panel is.
    BtnInfoUebernehmen = button(PnInfos, bkOK, "BtnInfoUebernehmen", QStringLiteral("&Übernehmen"),
        QStringLiteral("Die Eingaben werden übernommen."));
    BtnInfoVerwerfen = button(PnInfos, bkCancel, "BtnInfoVerwerfen", QStringLiteral("&Verwerfen"),
        QStringLiteral("Die Eingaben werden verworfen."));
    Connect(BtnInfoUebernehmen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoUebernehmenClick);
    Connect(BtnInfoVerwerfen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoVerwerfenClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnInfoUebernehmen);
    buttons->addWidget(BtnInfoVerwerfen);
    grid->addLayout(buttons, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(PnInfos);
    parent->layout()->addWidget(GBInfos);
}

// Builds the menu that shows and hides columns. It reads the captions from the list, so
// buildListSide must have run before. Each entry stands for an original index, which
// ColumnPosition turns into the present position at every use.
void TFrmVerleihVerw::buildColumnMenu()
{
    PMListViewCols = new QMenu(this);
    PMListViewCols->setObjectName(QStringLiteral("PMListViewCols"));
    for (int i = 0; i < ColumnCount; ++i) {
        QAction *item
            = PMListViewCols->addAction(LVVerlInfos->Columns()[LVVerlInfos->ColumnPosition(i)]->Caption());
        item->setCheckable(true);
        item->setData(i);
        // triggered reports only the user's choice. With toggled, the setChecked calls made when
        // the menu opens would themselves show and hide columns. Capturing the index and not the
        // section's position keeps the entry right after columns are moved.
        Connect(item, &QAction::triggered, this, [this, i](bool shown) {
            TSLVHeaderSection *section = LVVerlInfos->Columns()[LVVerlInfos->ColumnPosition(i)];
            if (!shown) {
                // The width has to be read before hiding, as a hidden column has width 0.
                FOldWidths[std::size_t(i)] = section->Width();
                LVVerlInfos->SetColumnShown(LVVerlInfos->ColumnPosition(i), false);
            } else {
                // A column hidden here at 120 pixels comes back at 120. One hidden since the start
                // has no entry in FOldWidths yet and takes the section's OldWidth. 30 pixels is
                // the last resort, so that a shown column never stays at width 0.
                const int width = FOldWidths[std::size_t(i)] > 0 ? FOldWidths[std::size_t(i)]
                    : section->OldWidth > 0                      ? section->OldWidth
                                                                 : 30;
                section->SetMaxWidth(0);
                section->SetWidth(width);
            }
            // Showing or hiding a column changes the room left for the others, so the text columns
            // are fitted again.
            fitTextColumns();
            LVVerlInfos->viewport()->update();
        });
    }
    PMListViewCols->addSeparator();
    QAction *standard = PMListViewCols->addAction(QStringLiteral("&Standard-Ansicht"));
    Connect(standard, &QAction::triggered, LVVerlInfos, &TSortListView::StandardView);
    // Captions and ticks are read afresh at each opening, because a width can also change without
    // this menu. A width above 0 counts as shown. The separator and the standard entry are not
    // checkable and are skipped, as they carry no column index.
    Connect(PMListViewCols, &QMenu::aboutToShow, this, [this] {
        for (QAction *item : PMListViewCols->actions()) {
            if (!item->isCheckable())
                continue;
            const int i = item->data().toInt();
            TSLVHeaderSection *section = LVVerlInfos->Columns()[LVVerlInfos->ColumnPosition(i)];
            item->setText(section->Caption());
            item->setChecked(section->Width() > 0);
        }
        UpdateMenuGroup(PMListViewCols, -1);
    });
    LVVerlInfos->HeaderMenu = PMListViewCols;
}
