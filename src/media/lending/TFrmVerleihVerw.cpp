#include "TFrmVerleihVerw.h"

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

QPointer<TFrmVerleihVerw> &globalWindow()
{
    static QPointer<TFrmVerleihVerw> window;
    return window;
}

TExtDialog *makeDialog(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, TBtnSystemSet buttons)
{
    auto *dialog = new TExtDialog(owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->Title = title;
    dialog->DialogType = type;
    dialog->Info = lines;
    dialog->SetBtnSystem(buttons);
    return dialog;
}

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

QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

TDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new TDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDateZero(TDateZero::dzClear);
    return e;
}

QString dateText(double days)
{
    const QDate date = LendingDate(days);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Later dates first; dates less than half a day apart are equal.
int compareDates(double a, double b)
{
    const double rounded = std::round(b - a);
    return rounded < 0 ? -1 : rounded > 0 ? 1 : 0;
}

QString titleOf(const TMediumInfo *medium)
{
    if (!medium)
        return QString();
    QString title = MediumTitleText(medium);
    if (title.isEmpty()) {
        if (const TAufnInfo *first = FirstRealRecording(medium))
            title = ToSingleLine(first->Titel);
    }
    return title;
}

constexpr int ColumnCount = 10;

} // namespace

TFrmVerleihVerw *FrmVerleihVerw()
{
    return globalWindow().data();
}

TFrmVerleihVerw::TFrmVerleihVerw(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmVerleihVerw"));
    setWindowTitle(QStringLiteral("Verleihverwaltung"));
    setProperty("HelpContext", 534);
    MarkAsForm(this);
    globalWindow() = this;

    auto *layout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *right = new QWidget(splitter);
    buildBorrowerSide(left);
    buildListSide(right);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);
    makeDialogs();
    buildColumnMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (TFrmMenue *main = FrmMenue())
            main->FreeView(6);
    });

    DatabaseOpened();
}

TFrmVerleihVerw::~TFrmVerleihVerw()
{
    if (DatabaseIni)
        LVVerlInfos->SaveLayout(DatabaseIni.get());
    if (globalWindow() == this)
        globalWindow() = nullptr;
}

void TFrmVerleihVerw::makeDialogs()
{
    MsgNameLeer = makeDialog(this, "MsgNameLeer", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Das Feld \"Vorname\" bzw. \"Nachname\""),
            QStringLiteral("darf nicht leer bleiben!"), QString(),
            QStringLiteral("Bitte geben Sie dort etwas ein oder"),
            QStringLiteral("verlassen den Eingabe-Modus mit \"Verwerfen\".") },
        { mbOK });
    DlgAuslLoeschen = makeDialog(this, "DlgAuslLoeschen", QStringLiteral("Löschen?"), mtConfirmation,
        { QStringLiteral("Soll der angezeigte Ausleiher gelöscht werden?"), QString(),
            QStringLiteral("(Dabei werden alle historisierten Informationen"),
            QStringLiteral("zu diesem Ausleiher ebenfalls gelöscht!)") },
        { mbYes, mbNo });
    DlgAuslLoeschen->SetBtnDefault(2);
    DlgInfoLoeschen = makeDialog(this, "DlgInfoLoeschen", QStringLiteral("Löschen?"), mtConfirmation,
        { QStringLiteral("Sollen die aktuell angezeigten "), QStringLiteral("Informationen zur Ausleihe"),
            QStringLiteral("wirklich gelöscht werden? ") },
        { mbYes, mbNo });
    DlgInfoLoeschen->SetBtnDefault(2);
    MsgKeinMedium = makeDialog(this, "MsgKeinMedium", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Das angegeben Medium \"%s\" gibt es nicht!"), QString(),
            QStringLiteral("Es muss die Nummer eines existrierenden"),
            QStringLiteral("Mediums eingegeben werden!"), QStringLiteral("%s") },
        { mbOK });
    // A medium is lent to one borrower at a time.
    DlgSchonVerliehen
        = makeDialog(this, "DlgSchonVerliehen", QStringLiteral("Medium ist verliehen!"), mtConfirmation,
            { QStringLiteral("Das Medium \"%s\" ist noch an"), QStringLiteral("%s verliehen."), QString(),
                QStringLiteral("Soll diese Ausleihe mit der Rückgabe heute"),
                QStringLiteral("abgeschlossen werden? (Sonst wird nichts gespeichert.)") },
            { mbYes, mbNo });
    DlgSchonVerliehen->SetBtnDefault(2);
}

// ---- building ------------------------------------------------------------

void TFrmVerleihVerw::buildBorrowerSide(QWidget *parent)
{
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
    CBAusleiher->setMinimumWidth(180);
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
    for (TImgButton *b : { BtnAuslZurueck, BtnAuslWeiter, BtnAuslEdit, BtnAuslNew, BtnAuslDelete })
        choice->addWidget(b);
    connect(BtnAuslZurueck, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslZurueckClick);
    connect(BtnAuslWeiter, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslWeiterClick);
    connect(BtnAuslEdit, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslEditClick);
    connect(BtnAuslNew, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslNewClick);
    connect(BtnAuslDelete, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslDeleteClick);
    layout->addLayout(choice);

    PnAusleiher = new QWidget(GBAusleiher);
    PnAusleiher->setObjectName(QStringLiteral("PnAusleiher"));
    auto *grid = new QGridLayout(PnAusleiher);
    grid->setContentsMargins(0, 0, 0, 0);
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
    int row = 0;
    auto line = [&](const QString &caption, QWidget *field) {
        grid->addWidget(new QLabel(caption, PnAusleiher), row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        ++row;
    };
    line(QStringLiteral("Titel:"), EdtTitel);
    line(QStringLiteral("Vorname:"), EdtVorname);
    line(QStringLiteral("Nachname:"), EdtNachname);
    line(QStringLiteral("Firma:"), EdtFirma);
    line(QStringLiteral("Straße:"), EdtStrasse);
    grid->addWidget(new QLabel(QStringLiteral("Land-PLZ Ort:"), PnAusleiher), row, 0);
    EdtLand->setMaximumWidth(40);
    EdtPLZ->setMaximumWidth(60);
    grid->addWidget(EdtLand, row, 1);
    grid->addWidget(EdtPLZ, row, 2);
    grid->addWidget(EdtOrt, row, 3);
    ++row;
    line(QStringLiteral("Tel (privat):"), EdtTelPrivat);
    line(QStringLiteral("Tel (dienstl.):"), EdtTelDienst);
    line(QStringLiteral("E-Mail:"), EdtEMail);
    grid->addWidget(new QLabel(QStringLiteral("Kommentare:"), PnAusleiher), row, 0, Qt::AlignTop);
    grid->addWidget(MmKommentare, row, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    for (QLineEdit *e : PnAusleiher->findChildren<QLineEdit *>()) {
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text() != e->text().trimmed())
                e->setText(e->text().trimmed());
        });
    }
    layout->addWidget(PnAusleiher, 1);

    auto *accept = new QHBoxLayout;
    BtnAuslUebernehmen
        = button(GBAusleiher, bkOK, "BtnAuslUebernehmen", QStringLiteral("&Übernehmen"), QString());
    BtnAuslVerwerfen
        = button(GBAusleiher, bkCancel, "BtnAuslVerwerfen", QStringLiteral("&Verwerfen"), QString());
    connect(BtnAuslUebernehmen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslUebernehmenClick);
    connect(BtnAuslVerwerfen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnAuslVerwerfenClick);
    accept->addStretch(1);
    accept->addWidget(BtnAuslUebernehmen);
    accept->addWidget(BtnAuslVerwerfen);
    layout->addLayout(accept);
}

void TFrmVerleihVerw::buildListSide(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    TCUebersicht = new QTabBar(parent);
    TCUebersicht->setObjectName(QStringLiteral("TCUebersicht"));
    TCUebersicht->addTab(QStringLiteral("Ausgeliehen"));
    TCUebersicht->addTab(QStringLiteral("Historie"));
    connect(TCUebersicht, &QTabBar::currentChanged, this, [this] {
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
    connect(RBAlleInfos, &QRadioButton::clicked, this, &TFrmVerleihVerw::FillList);
    connect(RBNurAusleiher, &QRadioButton::clicked, this, &TFrmVerleihVerw::FillList);
    options->addWidget(RBAlleInfos);
    options->addWidget(RBNurAusleiher);
    options->addStretch(1);
    BtnInfoNew
        = button(parent, bkNew, "BtnInfoNew", QString(), QStringLiteral("Neue Information hinzufügen ..."));
    BtnInfoDrucken = button(parent, bkPrinter, "BtnInfoDrucken", QString(),
        QStringLiteral("Aktuell angezeigte Liste auf\nStandard-Drucker ausgeben ..."));
    connect(BtnInfoNew, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoNewClick);
    connect(BtnInfoDrucken, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoDruckenClick);
    options->addWidget(BtnInfoNew);
    options->addWidget(BtnInfoDrucken);
    layout->addLayout(options);

    LVVerlInfos = new TSortListView(parent);
    LVVerlInfos->setObjectName(QStringLiteral("LVVerlInfos"));
    const struct
    {
        const char *caption;
        int width;
        bool visible;
    } columns[ColumnCount]
        = { { "Ausleiher", 100, true }, { "Medium", 60, true }, { "Medium-Titel", 150, true },
              { "Ab", 65, true }, { "Bis", 65, true }, { "Rückg.", 65, true }, { "1. Mahnug", 65, false },
              { "1. Verl.", 65, false }, { "2. Mahnung", 65, false }, { "2. Verl.", 65, false } };
    // Date columns are at least as wide as a date in the list's font.
    const int dateWidth = LVVerlInfos->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 12;
    for (int i = 0; i < ColumnCount; ++i) {
        const int width = i >= 3 ? qMax(columns[i].width, dateWidth) : columns[i].width;
        TSLVHeaderSection *section = LVVerlInfos->AddColumn(
            QString::fromUtf8(columns[i].caption), columns[i].visible ? width : 0, Qt::AlignLeft, i, true);
        section->OldWidth = width;
    }
    LVVerlInfos->DefaultSort = 0;
    LVVerlInfos->Loaded();
    LVVerlInfos->OnGetCellText = [this](TSortListView *lv, int col, int row, bool, QString &text) {
        text = cellText(lv->Columns()[col]->OrgIndex, static_cast<const TVerlInfo *>(lv->GetItem(row)));
    };
    LVVerlInfos->OnCompare = [this](TSortListView *, void *a, void *b, int &result) {
        result = compareLendings(static_cast<const TVerlInfo *>(a), static_cast<const TVerlInfo *>(b));
    };
    LVVerlInfos->OnChangeSelection = [this](TSortListView *) { rowSelected(); };
    LVVerlInfos->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(LVVerlInfos, 1);

    PMVerlInfos = new QMenu(this);
    PMVerlInfos->setObjectName(QStringLiteral("PMVerlInfos"));
    MIInfoAendern
        = PMVerlInfos->addAction(QStringLiteral("Infos &ändern"), this, &TFrmVerleihVerw::BtnInfoEditClick);
    MIInfoAendern->setObjectName(QStringLiteral("MIInfoAendern"));
    MIInfoLoeschen = PMVerlInfos->addAction(
        QStringLiteral("Infos &löschen"), this, &TFrmVerleihVerw::BtnInfoDeleteClick);
    MIInfoLoeschen->setObjectName(QStringLiteral("MIInfoLoeschen"));
    PMVerlInfos->addSeparator();
    MIRueckHeute
        = PMVerlInfos->addAction(QStringLiteral("&Rückgabe heute"), this, [this] { ReturnShownLending(0); });
    MIRueckHeute->setObjectName(QStringLiteral("MIRueckHeute"));
    MIRueckGestern = PMVerlInfos->addAction(
        QStringLiteral("Rückgabe &gestern"), this, [this] { ReturnShownLending(1); });
    MIRueckGestern->setObjectName(QStringLiteral("MIRueckGestern"));
    connect(LVVerlInfos, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Only over a row.
        if (LVVerlInfos->ItemAtPos(pos.x(), pos.y()) < 0 || EditingBorrower || EditingLending)
            return;
        PMVerlInfos->popup(LVVerlInfos->mapToGlobal(pos));
    });

    buildDetails(parent);
}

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
    connect(BtnInfoEdit, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoEditClick);
    connect(BtnInfoDelete, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoDeleteClick);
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
    connect(EdtInfoMedium, &QLineEdit::textChanged, this, &TFrmVerleihVerw::updateButtons);
    connect(EdtInfoMedium, &QLineEdit::editingFinished, this, [this] {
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
    auto label = [&](const QString &caption, int row, int col) {
        grid->addWidget(new QLabel(caption, PnInfos), row, col);
    };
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
    BtnInfoUebernehmen = button(PnInfos, bkOK, "BtnInfoUebernehmen", QStringLiteral("&Übernehmen"),
        QStringLiteral("Die Eingaben werden übernommen."));
    BtnInfoVerwerfen = button(PnInfos, bkCancel, "BtnInfoVerwerfen", QStringLiteral("&Verwerfen"),
        QStringLiteral("Die Eingaben werden verworfen."));
    connect(BtnInfoUebernehmen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoUebernehmenClick);
    connect(BtnInfoVerwerfen, &QPushButton::clicked, this, &TFrmVerleihVerw::BtnInfoVerwerfenClick);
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

void TFrmVerleihVerw::buildColumnMenu()
{
    PMListViewCols = new QMenu(this);
    PMListViewCols->setObjectName(QStringLiteral("PMListViewCols"));
    for (int i = 0; i < ColumnCount; ++i) {
        QAction *item
            = PMListViewCols->addAction(LVVerlInfos->Columns()[LVVerlInfos->ColumnPosition(i)]->Caption());
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i](bool shown) {
            TSLVHeaderSection *section = LVVerlInfos->Columns()[LVVerlInfos->ColumnPosition(i)];
            if (!shown) {
                FOldWidths[std::size_t(i)] = section->Width();
                LVVerlInfos->SetColumnShown(LVVerlInfos->ColumnPosition(i), false);
            } else {
                const int width = FOldWidths[std::size_t(i)] > 0 ? FOldWidths[std::size_t(i)]
                    : section->OldWidth > 0                      ? section->OldWidth
                                                                 : 30;
                section->SetMaxWidth(0);
                section->SetWidth(width);
            }
            LVVerlInfos->viewport()->update();
        });
    }
    PMListViewCols->addSeparator();
    QAction *standard = PMListViewCols->addAction(QStringLiteral("&Standard-Ansicht"));
    connect(standard, &QAction::triggered, LVVerlInfos, &TSortListView::StandardView);
    connect(PMListViewCols, &QMenu::aboutToShow, this, [this] {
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

// ---- view hooks ----------------------------------------------------------

void TFrmVerleihVerw::ShowView()
{
    Timer1->stop();
    FillList();
    LVVerlInfos->SetSelectedItem(ShownLending);
    ShowLendingQuickInfo(ShownLending ? ShownLending->Medium : nullptr);
}

void TFrmVerleihVerw::HideView()
{
    Timer1->start();
}

void TFrmVerleihVerw::DatabaseOpened()
{
    TVerlPerson *first = BorrowersByName().Count() > 0 ? BorrowersByName().Item<TVerlPerson>(0) : nullptr;
    FillBorrowerChoices(first);
    ShowBorrower(first);
    ShowLending(nullptr);
    if (DatabaseIni)
        LVVerlInfos->LoadLayout(DatabaseIni.get());
    setEditMode(false, false);
    FillList();
}

void TFrmVerleihVerw::DatabaseClosed()
{
    if (DatabaseIni)
        LVVerlInfos->SaveLayout(DatabaseIni.get());
    LVVerlInfos->Clear();
    ShownBorrower = nullptr;
    ShownLending = nullptr;
    ChosenMedium = nullptr;
    CBAusleiher->Items().Clear();
    CBInfoAusleiher->Items().Clear();
}

void TFrmVerleihVerw::wheelEvent(QWheelEvent *event)
{
    const bool down = event->angleDelta().y() < 0;
    if (down)
        LVVerlInfos->MouseWheelDown(event->modifiers());
    else
        LVVerlInfos->MouseWheelUp(event->modifiers());
    event->accept();
}

// ---- the list ------------------------------------------------------------

QString TFrmVerleihVerw::cellText(int column, const TVerlInfo *l) const
{
    if (!l)
        return QString();
    switch (column) {
    case 0:
        return BorrowerDisplayNameOrEmpty(l->Ausleiher);
    case 1:
        return l->Medium ? MediumNumberText(l->Medium) : QString();
    case 2:
        return titleOf(l->Medium);
    case 3:
        return dateText(l->Von);
    case 4:
        return dateText(l->Bis);
    case 5:
        return dateText(l->Rueckgabe);
    case 6:
        return dateText(l->Mahn1);
    case 7:
        return dateText(l->Verl1);
    case 8:
        return dateText(l->Mahn2);
    case 9:
        return dateText(l->Verl2);
    default:
        return QString();
    }
}

int TFrmVerleihVerw::compareLendings(const TVerlInfo *a, const TVerlInfo *b) const
{
    const int sortColumn = LVVerlInfos->SortColumn;
    const int column = sortColumn >= 0 && sortColumn < LVVerlInfos->Columns().Count()
        ? LVVerlInfos->Columns()[sortColumn]->OrgIndex
        : 0;
    int result = 0;
    switch (column) {
    case 0:
        result = CompareBorrowers(a->Ausleiher, b->Ausleiher);
        break;
    case 1:
        result = a->Medium && b->Medium ? CompareMediumNumbers(a->Medium, b->Medium) : 0;
        break;
    case 2:
        result = engine::compareGerman(titleOf(a->Medium), titleOf(b->Medium));
        break;
    case 3:
        result = compareDates(a->Von, b->Von);
        break;
    case 4:
        result = compareDates(a->Bis, b->Bis);
        break;
    case 5:
        result = compareDates(a->Rueckgabe, b->Rueckgabe);
        break;
    case 6:
        result = compareDates(a->Mahn1, b->Mahn1);
        break;
    case 7:
        result = compareDates(a->Verl1, b->Verl1);
        break;
    case 8:
        result = compareDates(a->Mahn2, b->Mahn2);
        break;
    case 9:
        result = compareDates(a->Verl2, b->Verl2);
        break;
    default:
        break;
    }
    if (result == 0)
        result = compareDates(a->Von, b->Von);
    if (result == 0 && a->Medium && b->Medium)
        result = CompareMediumNumbers(a->Medium, b->Medium);
    return LVVerlInfos->SortDescending ? -result : result;
}

void TFrmVerleihVerw::FillList()
{
    const quint8 status = TCUebersicht->currentIndex() == 0 ? LendingLent : LendingReturned;
    const bool all = RBAlleInfos->isChecked() || !ShownBorrower;
    LVVerlInfos->BeginUpdate();
    LVVerlInfos->Clear();
    const TSortList &lendings = LendingsByNumber();
    for (int i = 0; i < lendings.Count(); ++i) {
        auto *l = lendings.Item<TVerlInfo>(i);
        if (l->Status == status && (all || l->Ausleiher == ShownBorrower))
            LVVerlInfos->AddItem(l);
    }
    LVVerlInfos->Resort();
    LVVerlInfos->EndUpdate();
    if (ShownLending && !EditingLending)
        LVVerlInfos->SetSelectedItem(ShownLending);
    updateButtons();
}

int TFrmVerleihVerw::ListedCount() const
{
    return LVVerlInfos->GetItemCount();
}

TVerlInfo *TFrmVerleihVerw::Listed(int index) const
{
    return static_cast<TVerlInfo *>(LVVerlInfos->GetItem(index));
}

void TFrmVerleihVerw::rowSelected()
{
    if (EditingBorrower || EditingLending)
        return;
    auto *lending = static_cast<TVerlInfo *>(LVVerlInfos->GetSelectedItem());
    if (!lending) {
        ShowLending(nullptr);
        updateButtons();
        return;
    }
    TVerlPerson *borrower
        = lending->Ausleiher && lending->Ausleiher != DefaultBorrower() ? lending->Ausleiher : nullptr;
    if (borrower && RBAlleInfos->isChecked()) {
        CBAusleiher->SetSelectedData(borrower);
        ShowBorrower(borrower);
    }
    ShowLendingQuickInfo(lending->Medium);
    ShowLending(lending);
    updateButtons();
}

// ---- borrower card -------------------------------------------------------

void TFrmVerleihVerw::FillBorrowerChoices(TVerlPerson *select)
{
    for (TDataComboBox *box : { CBAusleiher, CBInfoAusleiher }) {
        void *keep = box == CBAusleiher ? static_cast<void *>(select) : box->GetSelectedData();
        box->blockSignals(true);
        box->Items().Clear();
        const TSortList &borrowers = BorrowersByName();
        for (int i = 0; i < borrowers.Count(); ++i) {
            auto *b = borrowers.Item<TVerlPerson>(i);
            box->Items().AddObject(BorrowerDisplayName(b), b);
        }
        box->SetSelectedData(keep);
        box->blockSignals(false);
    }
    updateButtons();
}

void TFrmVerleihVerw::ShowBorrower(TVerlPerson *b)
{
    ShownBorrower = b;
    EdtTitel->setText(b ? b->Titel : QString());
    EdtVorname->setText(b ? b->Vorname : QString());
    EdtNachname->setText(b ? b->Nachname : QString());
    EdtFirma->setText(b ? b->Firma : QString());
    EdtStrasse->setText(b ? b->Strasse : QString());
    EdtLand->setText(b ? b->Land : QString());
    EdtPLZ->setText(b ? b->PLZ : QString());
    EdtOrt->setText(b ? b->Ort : QString());
    EdtTelPrivat->setText(b ? b->TelPrivat : QString());
    EdtTelDienst->setText(b ? b->TelDienst : QString());
    EdtEMail->setText(b ? b->EMail : QString());
    MmKommentare->setPlainText(b ? b->Kommentar : QString());
    updateButtons();
}

void TFrmVerleihVerw::CBAusleiherChange()
{
    ShowBorrower(static_cast<TVerlPerson *>(CBAusleiher->GetSelectedData()));
    if (RBNurAusleiher->isChecked())
        FillList();
}

void TFrmVerleihVerw::BtnAuslZurueckClick()
{
    if (CBAusleiher->currentIndex() > 0) {
        CBAusleiher->SetItemIndex(CBAusleiher->currentIndex() - 1);
        CBAusleiherChange();
    }
}

void TFrmVerleihVerw::BtnAuslWeiterClick()
{
    if (CBAusleiher->currentIndex() + 1 < CBAusleiher->count()) {
        CBAusleiher->SetItemIndex(CBAusleiher->currentIndex() + 1);
        CBAusleiherChange();
    }
}

void TFrmVerleihVerw::BtnAuslEditClick()
{
    if (!ShownBorrower)
        return;
    setEditMode(true, false);
    EdtVorname->setFocus();
}

void TFrmVerleihVerw::BtnAuslNewClick()
{
    ShowBorrower(nullptr);
    setEditMode(true, false);
    EdtVorname->setFocus();
}

void TFrmVerleihVerw::BtnAuslVerwerfenClick()
{
    ShowBorrower(static_cast<TVerlPerson *>(CBAusleiher->GetSelectedData()));
    setEditMode(false, false);
}

void TFrmVerleihVerw::BtnAuslUebernehmenClick()
{
    for (QLineEdit *e : PnAusleiher->findChildren<QLineEdit *>())
        e->setText(e->text().trimmed());
    MmKommentare->setPlainText(MmKommentare->toPlainText().trimmed());
    if (EdtVorname->text().isEmpty() || EdtNachname->text().isEmpty()) {
        MsgNameLeer->Execute();
        (EdtVorname->text().isEmpty() ? EdtVorname : EdtNachname)->setFocus();
        return;
    }
    const bool isNew = !ShownBorrower;
    TVerlPerson *b = isNew ? NewBorrower() : ShownBorrower;
    const bool orderChanged = isNew || b->Vorname != EdtVorname->text() || b->Nachname != EdtNachname->text()
        || b->Ort != EdtOrt->text();
    b->Titel = EdtTitel->text();
    b->Vorname = EdtVorname->text();
    b->Nachname = EdtNachname->text();
    b->Firma = EdtFirma->text();
    b->Strasse = EdtStrasse->text();
    b->Land = EdtLand->text();
    b->PLZ = EdtPLZ->text();
    b->Ort = EdtOrt->text();
    b->TelPrivat = EdtTelPrivat->text();
    b->TelDienst = EdtTelDienst->text();
    b->EMail = EdtEMail->text();
    b->Kommentar = MmKommentare->toPlainText();
    try {
        SaveBorrower(b);
    } catch (...) {
        if (isNew && BorrowersByNumber().IndexOf(b) < 0)
            delete b;
        throw;
    }
    if (orderChanged)
        BorrowersByName().Resort();
    FillBorrowerChoices(b);
    ShownBorrower = b;
    setEditMode(false, false);
    FillList();
}

void TFrmVerleihVerw::BtnAuslDeleteClick()
{
    if (!ShownBorrower || BorrowerHasOpenLending(ShownBorrower))
        return;
    if (DlgAuslLoeschen->Execute() != mrYes)
        return;
    TVerlPerson *borrower = ShownBorrower;
    QList<TVerlInfo *> own;
    const TSortList &lendings = LendingsByNumber();
    for (int i = 0; i < lendings.Count(); ++i) {
        auto *l = lendings.Item<TVerlInfo>(i);
        if (l->Ausleiher == borrower)
            own.append(l);
    }
    LVVerlInfos->Clear();
    for (TVerlInfo *l : own) {
        if (l == ShownLending)
            ShowLending(nullptr);
        if (l->Medium && l->Medium->Ausleihe == l)
            l->Medium->Ausleihe = nullptr;
        DeleteLending(l);
    }
    ShownBorrower = nullptr;
    DeleteBorrower(borrower);
    FillBorrowerChoices(nullptr);
    ShowBorrower(nullptr);
    FillList();
}

// ---- lending details -----------------------------------------------------

void TFrmVerleihVerw::clearDetails()
{
    CBInfoAusleiher->SetItemIndex(-1);
    EdtInfoMedium->clear();
    for (TDateEdit *e :
        { DEInfoVon, DEInfoBis, DEInfoMahn1, DEInfoVerl1, DEInfoMahn2, DEInfoVerl2, DEInfoRueckgabe })
        e->SetDate(QDate());
    ChosenMedium = nullptr;
}

void TFrmVerleihVerw::ShowLending(TVerlInfo *l)
{
    ShownLending = l;
    if (!l) {
        clearDetails();
        updateButtons();
        return;
    }
    CBInfoAusleiher->SetSelectedData(l->Ausleiher);
    EdtInfoMedium->setText(l->Medium ? MediumNumberText(l->Medium) : QString());
    ChosenMedium = l->Medium;
    DEInfoVon->SetDate(LendingDate(l->Von));
    DEInfoBis->SetDate(LendingDate(l->Bis));
    DEInfoMahn1->SetDate(LendingDate(l->Mahn1));
    DEInfoVerl1->SetDate(LendingDate(l->Verl1));
    DEInfoMahn2->SetDate(LendingDate(l->Mahn2));
    DEInfoVerl2->SetDate(LendingDate(l->Verl2));
    DEInfoRueckgabe->SetDate(LendingDate(l->Rueckgabe));
    updateButtons();
}

void TFrmVerleihVerw::BtnInfoNewClick()
{
    if (!ShownBorrower)
        return;
    ShowLending(nullptr);
    CBInfoAusleiher->SetSelectedData(ShownBorrower);
    const QDate today = LendingNow().date();
    DEInfoVon->SetDate(today);
    DEInfoBis->SetDate(today.addDays(7));
    setEditMode(false, true);
    EdtInfoMedium->setFocus();
}

void TFrmVerleihVerw::BtnInfoEditClick()
{
    if (!ShownLending)
        return;
    ChosenMedium = ShownLending->Medium;
    setEditMode(false, true);
    DEInfoRueckgabe->setFocus();
}

bool TFrmVerleihVerw::EdtInfoMediumExit()
{
    const QString text = EdtInfoMedium->text().trimmed();
    EdtInfoMedium->setText(text);
    if (text.isEmpty()) {
        ChosenMedium = nullptr;
        return false;
    }
    QString prefix;
    int number = 0;
    SplitTypedMediumNumber(text, prefix, number);
    if (TMediumInfo *found = MediumByNumber(prefix, number)) {
        ChosenMedium = found;
        return true;
    }
    ChosenMedium = nullptr;
    TMediumInfo *nearest = NearestMedium(prefix, number);
    if (nearest) {
        MsgKeinMedium->SetBtnSystem({ mbYes, mbNo });
        const QString guess
            = QStringLiteral("\rOder meinten Sie die Medien-Nummer \"%1\"?").arg(MediumNumberText(nearest));
        if (MsgKeinMedium->ExecuteFmt({ text, guess }) == mrYes) {
            ChosenMedium = nearest;
            EdtInfoMedium->setText(MediumNumberText(nearest));
            return true;
        }
    } else {
        MsgKeinMedium->SetBtnSystem({ mbOK });
        MsgKeinMedium->ExecuteFmt({ text, QString() });
    }
    EdtInfoMedium->setFocus();
    return false;
}

void TFrmVerleihVerw::lendingDates(TVerlInfo *l) const
{
    // A date that was not touched keeps its stored moment (with its time).
    auto take = [](TDateEdit *edit, double &stored) {
        const QDate shown = edit->GetDate();
        if (shown != LendingDate(stored))
            stored = LendingDays(shown);
    };
    take(DEInfoVon, l->Von);
    take(DEInfoBis, l->Bis);
    take(DEInfoMahn1, l->Mahn1);
    take(DEInfoVerl1, l->Verl1);
    take(DEInfoMahn2, l->Mahn2);
    take(DEInfoVerl2, l->Verl2);
    take(DEInfoRueckgabe, l->Rueckgabe);
}

void TFrmVerleihVerw::BtnInfoUebernehmenClick()
{
    // The medium text is resolved first: no lending is stored without a medium.
    const bool typedChanged
        = !ChosenMedium || EdtInfoMedium->text().trimmed() != MediumNumberText(ChosenMedium);
    if (typedChanged && !EdtInfoMediumExit())
        return;
    if (!ChosenMedium)
        return;
    const bool returned = DEInfoRueckgabe->GetDate().isValid();
    // A medium is lent to one borrower at a time: another open lending of
    // the medium is closed first, or nothing is stored.
    TVerlInfo *other = ChosenMedium->Ausleihe;
    if (!returned && other && other != ShownLending) {
        if (DlgSchonVerliehen->ExecuteFmt(
                { MediumNumberText(ChosenMedium), BorrowerDisplayName(other->Ausleiher) })
            != mrYes)
            return;
        ReturnOpenLending(ChosenMedium, LendingNow());
    }
    const bool isNew = !ShownLending;
    TVerlInfo *l = isNew ? NewLending() : ShownLending;
    TMediumInfo *previous = l->Medium;
    auto *borrower = static_cast<TVerlPerson *>(CBInfoAusleiher->GetSelectedData());
    l->Ausleiher = borrower ? borrower : DefaultBorrower();
    l->Medium = ChosenMedium;
    lendingDates(l);
    l->Status = returned ? LendingReturned : LendingLent;
    try {
        SaveLending(l);
    } catch (...) {
        if (isNew && LendingsByNumber().IndexOf(l) < 0)
            delete l;
        throw;
    }
    SyncMediumLending(l, previous);
    ShownLending = l;
    setEditMode(false, false);
    FillList();
    LVVerlInfos->SetSelectedItem(l);
    ShowLending(l);
}

void TFrmVerleihVerw::BtnInfoVerwerfenClick()
{
    setEditMode(false, false);
    ShowLending(static_cast<TVerlInfo *>(LVVerlInfos->GetSelectedItem()));
}

void TFrmVerleihVerw::BtnInfoDeleteClick()
{
    if (!ShownLending || DlgInfoLoeschen->Execute() != mrYes)
        return;
    TVerlInfo *l = ShownLending;
    ShowLending(nullptr);
    LVVerlInfos->RemoveItem(l);
    if (l->Medium && l->Medium->Ausleihe == l)
        l->Medium->Ausleihe = nullptr;
    DeleteLending(l);
    FillList();
}

void TFrmVerleihVerw::ReturnShownLending(int daysBack)
{
    if (!ShownLending || TCUebersicht->currentIndex() != 0)
        return;
    TVerlInfo *l = ShownLending;
    l->Rueckgabe = LendingDays(LendingNow().addDays(-daysBack));
    l->Status = LendingReturned;
    SaveLending(l);
    if (l->Medium && l->Medium->Ausleihe == l)
        l->Medium->Ausleihe = nullptr;
    FillList();
    ShowLending(l);
}

QString TFrmVerleihVerw::ListTitle() const
{
    return TCUebersicht->currentIndex() == 0 ? QStringLiteral("Liste der ausgeliehenen Medien")
                                             : QStringLiteral("Liste der zurückgegebenen Medien");
}

void TFrmVerleihVerw::BtnInfoDruckenClick()
{
    PrintLendingList(this, ListTitle(), LVVerlInfos);
}

// ---- states --------------------------------------------------------------

void TFrmVerleihVerw::setEditMode(bool borrower, bool lending)
{
    EditingBorrower = borrower;
    EditingLending = lending;
    const bool editing = borrower || lending;
    if (TFrmMenue *main = FrmMenue())
        main->EnableActions(!editing);
    PnAusleiher->setEnabled(borrower);
    BtnAuslUebernehmen->setEnabled(borrower);
    BtnAuslVerwerfen->setEnabled(borrower);
    PnInfos->setEnabled(lending);
    CBAusleiher->setEnabled(!editing);
    TCUebersicht->setEnabled(!editing);
    RBAlleInfos->setEnabled(!editing);
    RBNurAusleiher->setEnabled(!editing);
    LVVerlInfos->setEnabled(!editing);
    updateButtons();
}

void TFrmVerleihVerw::updateButtons()
{
    const bool editing = EditingBorrower || EditingLending;
    const int index = CBAusleiher->currentIndex();
    BtnAuslEdit->setEnabled(!editing && ShownBorrower);
    BtnAuslDelete->setEnabled(!editing && ShownBorrower && !BorrowerHasOpenLending(ShownBorrower));
    BtnAuslZurueck->setEnabled(!editing && index > 0);
    BtnAuslWeiter->setEnabled(!editing && index >= 0 && index + 1 < CBAusleiher->count());
    BtnAuslNew->setEnabled(!editing);
    BtnInfoNew->setEnabled(!editing && ShownBorrower);
    BtnInfoDrucken->setEnabled(!editing && ShownBorrower && LendingListPrintInstalled());
    BtnInfoEdit->setEnabled(!editing && ShownLending);
    BtnInfoDelete->setEnabled(!editing && ShownLending);
    BtnInfoUebernehmen->setEnabled(EditingLending && !EdtInfoMedium->text().trimmed().isEmpty());
    BtnInfoVerwerfen->setEnabled(EditingLending);
}
