/*
 * Asks which pages to print and keeps the answer in the shared page selection. AskPrintOptions
 * passes that selection by reference to one reused dialog, whose Execute loads it into the inputs,
 * runs modally and writes it back on OK. In between, the enter, change and exit handlers keep the
 * page inputs consistent with each other and check the matching range button. They share
 * m_updating, a counter raised while code sets positions, so that one input's update does not set
 * off another's handler.
 */
#include "TFrmPrintOptions.h"

#include "EventGuard.h"
#include "ImageButtonKinds.h"
#include "NumEdit.h"
#include "PageSelection.h"
#include "ProgramSettings.h"
#include "TImgButton.h"
#include "TMemIniFile.h"
#include "TMyMemIniFile.h"
#include "TMyRadioButton.h"
#include "TMyRadioGroup.h"
#include "TMyUpDown.h"
#include "TZorPrinterSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPrintOptions, "tramvex.printing.options")

namespace {

constexpr int HelpContextPrintOptions = 4200;

template<class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void makePageInput(QWidget *parent, TNumEdit *&edit, TMyUpDown *&upDown, const char *editName,
    const char *upDownName, QRect rect)
{
    // The 17 pixels cut from the right leave room for the up-down: a rect 64 wide gives an edit 47
    // wide.
    edit = named(new TNumEdit(parent), editName);
    edit->setGeometry(rect.adjusted(0, 0, -17, 0));
    edit->SetMaxValue(999);
    edit->SetMinValue(1);
    edit->SetValue(1);
    upDown = named(new TMyUpDown(parent), upDownName);
    upDown->SetMin(1);
    upDown->SetMax(999);
    upDown->SetAssociate(edit);
    upDown->SetPosition(1);
}

} // namespace

TFrmPrintOptions::TFrmPrintOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrintOptions"));
    setWindowTitle(QStringLiteral("Druckoptionen"));
    SetHelpContext(this, HelpContextPrintOptions);
    setFixedSize(384, 318);

    GBBereich = named(new QGroupBox(QStringLiteral("Bereich: "), this), "GBBereich");
    GBBereich->setGeometry(8, 8, 368, 112);
    RBBereichAlles = named(new TMyRadioButton(GBBereich), "RBBereichAlles");
    RBBereichAlles->setText(QStringLiteral("A&lle Seiten"));
    RBBereichAlles->setGeometry(12, 22, 200, 20);
    RBBereichAlles->SetChecked(true);
    RBBereichNur = named(new TMyRadioButton(GBBereich), "RBBereichNur");
    RBBereichNur->setText(QStringLiteral("&Nur die ersten "));
    RBBereichNur->setGeometry(12, 50, 118, 20);
    makePageInput(GBBereich, EdtSeiten, UDSeiten, "EdtSeiten", "UDSeiten", QRect(132, 48, 64, 24));
    LblSeiten = named(new QLabel(QStringLiteral("&Seiten"), GBBereich), "LblSeiten");
    LblSeiten->setBuddy(EdtSeiten);
    LblSeiten->setGeometry(202, 50, 80, 20);
    RBBereichVonBis = named(new TMyRadioButton(GBBereich), "RBBereichVonBis");
    RBBereichVonBis->setText(QStringLiteral("&Von Seite"));
    RBBereichVonBis->setGeometry(12, 80, 118, 20);
    makePageInput(GBBereich, EdtVonSeite, UDVonSeite, "EdtVonSeite", "UDVonSeite", QRect(132, 78, 64, 24));
    LblBisSeite = named(new QLabel(QStringLiteral("bis Seite"), GBBereich), "LblBisSeite");
    LblBisSeite->setGeometry(202, 80, 60, 20);
    makePageInput(GBBereich, EdtBisSeite, UDBisSeite, "EdtBisSeite", "UDBisSeite", QRect(264, 78, 64, 24));

    RGDrucken = named(new TMyRadioGroup(QStringLiteral("Drucken: "), this), "RGDrucken");
    RGDrucken->setGeometry(8, 126, 368, 96);
    // The order matters: Execute reads index 0 as all pages, 1 as odd only and 2 as even only.
    RGDrucken->SetItems({ QStringLiteral("Alle Seiten des &Bereiches"),
        QStringLiteral("Nur &ungerade Seiten"), QStringLiteral("Nur &gerade Seiten") });
    RGDrucken->SetItemIndex(0);

    CBDialog = named(new QCheckBox(QStringLiteral("Diesen Dialog nicht mehr anzeigen."), this), "CBDialog");
    CBDialog->setGeometry(12, 228, 360, 20);
    LblDialogHinweis = named(
        new QLabel(
            QStringLiteral("(Kann unter \"Extras/Optionen/Sonstiges\" wieder aktiviert werden.)"), this),
        "LblDialogHinweis");
    LblDialogHinweis->setGeometry(30, 248, 350, 16);
    QPalette grey = LblDialogHinweis->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    LblDialogHinweis->setPalette(grey);
    QFont small = LblDialogHinweis->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    LblDialogHinweis->setFont(small);

    // The buttons' pictures: the standard images 28, 29, 1 and 2.
    BtnEinrichten = named(new TImgButton(bkPrntProp, this), "BtnEinrichten");
    BtnEinrichten->SetCaption(QStringLiteral("&Einrichten..."));
    BtnEinrichten->SetModalResult(mrNone);
    BtnEinrichten->setGeometry(8, 276, 116, 32);
    BtnDrucken = named(new TImgButton(bkStartPrint, this), "BtnDrucken");
    BtnDrucken->SetCaption(QStringLiteral("&Drucken"));
    // Execute takes mrOk alone as consent; with another result it leaves before reading the
    // inputs.
    BtnDrucken->SetModalResult(mrOk);
    BtnDrucken->SetDefault(true);
    BtnDrucken->setGeometry(130, 276, 80, 32);
    BtnCancel = named(new TImgButton(bkCancel, this), "BtnCancel");
    BtnCancel->SetCaption(QStringLiteral("&Abbruch"));
    BtnCancel->setGeometry(216, 276, 80, 32);
    BtnHilfe = named(new TImgButton(bkHelp, this), "BtnHilfe");
    BtnHilfe->SetCaption(QStringLiteral("&Hilfe"));
    BtnHilfe->setGeometry(302, 276, 74, 32);
    ZorPrinterSetup1 = named(new TZorPrinterSetup(this), "ZorPrinterSetup1");

    // An event filter sees FocusIn before the edit handles it, so m_enteredByTab is up to date
    // when the enter handlers read it.
    for (TNumEdit *edit : { EdtSeiten, EdtVonSeite, EdtBisSeite })
        edit->installEventFilter(this);
    // Typing a page chooses the range it belongs to, however the input was
    // entered.
    Connect(EdtSeiten, &QLineEdit::textEdited, this, [this] { RBBereichNur->SetChecked(true); });
    for (TNumEdit *edit : { EdtVonSeite, EdtBisSeite })
        Connect(edit, &QLineEdit::textEdited, this, [this] { RBBereichVonBis->SetChecked(true); });
    EdtSeiten->OnEnter = [this](QObject *) { EdtSeitenEnter(); };
    EdtVonSeite->OnEnter = [this](QObject *) { EdtVonSeiteEnter(); };
    // Both ends of the page range share one enter handler, as entering either chooses the same
    // button.
    EdtBisSeite->OnEnter = [this](QObject *) { EdtVonSeiteEnter(); };
    // Wired after makePageInput has set its starting positions, so building the form cannot move
    // the choice away from "Alle Seiten".
    UDSeiten->OnChange = [this](QObject *) { UDSeitenChange(); };
    UDVonSeite->OnChange = [this](QObject *) { UDVonSeiteChange(); };
    UDBisSeite->OnChange = [this](QObject *) { UDBisSeiteChange(); };
    EdtSeiten->OnExit = [this](QObject *) { EdtSeitenExit(); };
    EdtVonSeite->OnExit = [this](QObject *) { EdtVonSeiteExit(); };
    EdtBisSeite->OnExit = [this](QObject *) { EdtBisSeiteExit(); };
    Connect(BtnEinrichten, &QPushButton::clicked, this, &TFrmPrintOptions::BtnEinrichtenClick);
    Connect(BtnHilfe, &QPushButton::clicked, this, [] { OpenHelpContext(HelpContextPrintOptions); });
}

bool TFrmPrintOptions::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(false, [&] {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            m_enteredByTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        }
        // The event is only observed here; passing it on lets the edit take the focus as usual.
        return QDialog::eventFilter(watched, event);
    });
}

// An input entered by a click or by its letter chooses its range. Tab only
// passes through: on its way from "Alle Seiten" to the buttons it would
// have chosen the first page, then pages 1 to 1, and a keyboard user who
// wanted every page printed one.
void TFrmPrintOptions::EdtSeitenEnter()
{
    if (!m_enteredByTab)
        RBBereichNur->SetChecked(true);
}

void TFrmPrintOptions::EdtVonSeiteEnter()
{
    if (!m_enteredByTab)
        RBBereichVonBis->SetChecked(true);
}

// The first N pages are also the range 1 to N: stepping to 5 sets the other two inputs to 1 and 5.
// Without the counter, a change raised by those two would check RBBereichVonBis instead.
void TFrmPrintOptions::UDSeitenChange()
{
    if (m_updating)
        return;
    ++m_updating;
    RBBereichNur->SetChecked(true);
    UDVonSeite->SetPosition(1);
    UDBisSeite->SetPosition(UDSeiten->Position());
    --m_updating;
}

void TFrmPrintOptions::UDVonSeiteChange()
{
    if (m_updating)
        return;
    ++m_updating;
    RBBereichVonBis->SetChecked(true);
    // Raising the start past the end pulls the end along: with 4 to 5, a start of 7 gives 7 to 7,
    // and UDSeiten follows to 7. A start still below the end leaves both others alone.
    if (UDVonSeite->Position() >= UDBisSeite->Position()) {
        UDBisSeite->SetPosition(UDVonSeite->Position());
        UDSeiten->SetPosition(UDBisSeite->Position());
    }
    --m_updating;
}

void TFrmPrintOptions::UDBisSeiteChange()
{
    if (m_updating)
        return;
    ++m_updating;
    RBBereichVonBis->SetChecked(true);
    // The mirror case: with 4 to 5, an end of 3 gives 3 to 3. UDSeiten follows the end in either
    // case.
    if (UDVonSeite->Position() >= UDBisSeite->Position())
        UDVonSeite->SetPosition(UDBisSeite->Position());
    UDSeiten->SetPosition(UDBisSeite->Position());
    --m_updating;
}

// The exit handlers carry a typed value over to the other inputs. They leave the range buttons
// alone, so merely passing through an input does not change the choice.
void TFrmPrintOptions::EdtSeitenExit()
{
    ++m_updating;
    UDVonSeite->SetPosition(1);
    UDBisSeite->SetPosition(EdtSeiten->Value());
    --m_updating;
}

void TFrmPrintOptions::EdtVonSeiteExit()
{
    ++m_updating;
    // Typing 8 as the start while the end is 5 moves the end and UDSeiten to 8.
    if (UDBisSeite->Position() < EdtVonSeite->Value()) {
        UDBisSeite->SetPosition(EdtVonSeite->Value());
        UDSeiten->SetPosition(UDBisSeite->Position());
    }
    --m_updating;
}

void TFrmPrintOptions::EdtBisSeiteExit()
{
    ++m_updating;
    const int value = EdtBisSeite->Value();
    // Typing 2 as the end while the start is 6 moves the start down to 2.
    if (value < UDVonSeite->Position())
        UDVonSeite->SetPosition(value);
    UDSeiten->SetPosition(value);
    --m_updating;
}

void TFrmPrintOptions::BtnEinrichtenClick()
{
    ZorPrinterSetup1->Execute(this);
}

bool TFrmPrintOptions::Execute(int &from, int &to, bool &odd, bool &even)
{
    if (to < from)
        to = from;
    // Held while the values are loaded; otherwise the change handlers could check a range button
    // and adjust the positions just set.
    ++m_updating;
    // A selection of 0 means all pages, but the inputs start at 1, so 1 is shown.
    const int shownTo = to <= 0 ? 1 : to;
    UDBisSeite->SetPosition(shownTo);
    UDSeiten->SetPosition(shownTo);
    UDVonSeite->SetPosition(from <= 0 ? 1 : from);
    // From 0 shows as all pages, 1 to 4 as the first 4, and 3 to 6 as a range.
    if (from <= 0)
        RBBereichAlles->SetChecked(true);
    else if (from == 1)
        RBBereichNur->SetChecked(true);
    else
        RBBereichVonBis->SetChecked(true);
    // With both flags false this falls to index 2, even pages.
    RGDrucken->SetItemIndex(odd && even ? 0 : odd ? 1 : 2);
    CBDialog->setChecked(false);
    --m_updating;

    const int result = m_execHook ? m_execHook(*this) : exec();
    if (result != mrOk)
        return false;

    DontShowAgain = CBDialog->isChecked();
    // Index 0 leaves both flags true; 1 clears even and 2 clears odd.
    odd = RGDrucken->ItemIndex() != 2;
    even = RGDrucken->ItemIndex() != 1;
    if (RBBereichAlles->isChecked()) {
        // The pair 0 and 0 stands for all pages, and the next Execute turns it back into
        // RBBereichAlles.
        from = 0;
        to = 0;
    } else if (RBBereichNur->isChecked()) {
        from = 1;
        to = EdtSeiten->Value();
        // The only page, page 1, is odd.
        if (!odd && to == 1)
            odd = true;
    } else {
        from = EdtVonSeite->Value();
        to = EdtBisSeite->Value();
        // Checked again here, independently of the exit handlers: 7 to 4 becomes 7 to 7.
        if (to < from)
            to = from;
        // A single page is printed whatever odd or even says.
        if (to == from) {
            // Page 4 alone with only odd chosen gets even set as well, so the page is not filtered
            // out.
            if (from % 2 == 1)
                odd = true;
            else
                even = true;
        }
    }
    return true;
}

TFrmPrintOptions *FrmPrintOptions()
{
    // The form is a child of the window active at first use and is destroyed with it. QPointer
    // then reads null, and the next call makes a new one; callers must not delete it.
    static QPointer<TFrmPrintOptions> form;
    if (!form)
        form = new TFrmPrintOptions(QApplication::activeWindow());
    return form;
}

bool AskPrintOptions()
{
    // With the dialog switched off, printing goes ahead with the page selection as it stands.
    if (!ProgramOptions.PrintDialog)
        return true;
    TFrmPrintOptions *form = FrmPrintOptions();
    if (!form->Execute(FromPage, ToPage, OddPages, EvenPages))
        return false;
    // Reached only after OK, so ticking the box and then cancelling changes nothing.
    ProgramOptions.PrintDialog = !form->DontShowAgain;
    // Without an ini object the option still changes, but only in memory.
    if (ProgramIni) {
        ProgramIni->WriteBool(
            QStringLiteral("Optionen"), QStringLiteral("DlgDruck"), ProgramOptions.PrintDialog);
        // A failed write is logged and does not stop the print; the option keeps its new value in
        // memory.
        try {
            ProgramIni->UpdateFile();
        } catch (const std::exception &e) {
            qCWarning(lcPrintOptions) << "the program settings could not be written:" << e.what();
        }
    }
    return true;
}
