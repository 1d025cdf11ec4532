/*
 * Tells the user that the number of an imported medium is taken and asks for another one, starting
 * from a proposed number. AskNewNumber runs the whole course: Prepare fills the controls from the
 * medium and the database settings, the dialog or the hook runs, and the prefix and number are
 * then read back from the controls. The OK button leads to BtnOKClick, which looks the entry up
 * and closes the dialog only when no medium is found. Whether prefixes are in use is asked from
 * the settings each time, not kept in the dialog.
 */
#include "TDlgImpMediumNr.h"

#include "CassetteOccupancy.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "FocusFrame.h"
#include "MediaModel.h"
#include "NumEdit.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TMyComboBox.h"
#include "XMLImport.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// One hook for all dialogs, made at the first call. While it is empty, AskNewNumber shows the
// dialog modally.
std::function<void(TDlgImpMediumNr &)> &ExecHook()
{
    static std::function<void(TDlgImpMediumNr &)> hook;
    return hook;
}

bool PrefixesInUse()
{
    return DatabaseSettings.Prefix;
}

// The number as the messages name it: prefix, separator ("-" when there is
// none) and number.
QString NumberText(const QString &prefix, int number)
{
    if (prefix.isEmpty())
        return QString::number(number);
    const QString separator
        = DatabaseSettings.Separator.isEmpty() ? QStringLiteral("-") : DatabaseSettings.Separator;
    // Prefix "A", no separator and number 12 give "A-12"; without a prefix it is just "12".
    return prefix + separator + QString::number(number);
}

// The stored line breaks (CR LF, CR) as the controls show them.
QString Shown(QString text)
{
    // The pairs go first: replacing single CRs before them would turn each CR LF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TDlgImpMediumNr::TDlgImpMediumNr(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgImpMediumNr"));
    setWindowTitle(QStringLiteral("Import von Medien-Informationen ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(424, 322);

    FLbMsg1 = new QLabel(this);
    FLbMsg1->setObjectName(QStringLiteral("FLbMsg1"));
    FLbMsg1->setGeometry(12, 10, 400, 18);
    FLbMsg2 = new QLabel(this);
    FLbMsg2->setObjectName(QStringLiteral("FLbMsg2"));
    FLbMsg2->setGeometry(12, 34, 400, 52);
    FLbMsg2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TBTitel = new QPlainTextEdit(this);
    TBTitel->setObjectName(QStringLiteral("TBTitel"));
    TBTitel->setGeometry(12, 90, 400, 136);
    TBTitel->setReadOnly(true);
    // Read-only, the text shows no caret that would tell Tab reached it.
    ShowFocusFrame(TBTitel);
    LbNummer = new QLabel(QStringLiteral("Das importierte Medium erhält die Nummer:"), this);
    LbNummer->setObjectName(QStringLiteral("LbNummer"));
    LbNummer->setGeometry(12, 242, 200, 32);
    LbNummer->setWordWrap(true);
    CBPraefix = new TMyComboBox(this);
    CBPraefix->setObjectName(QStringLiteral("CBPraefix"));
    CBPraefix->setGeometry(216, 244, 64, 24);
    TxtTrenner = new QLabel(this);
    TxtTrenner->setObjectName(QStringLiteral("TxtTrenner"));
    TxtTrenner->setGeometry(284, 244, 14, 24);
    TxtTrenner->setAlignment(Qt::AlignCenter);
    NENummer = new TNumEdit(this);
    NENummer->setObjectName(QStringLiteral("NENummer"));
    NENummer->setGeometry(302, 244, 80, 24);
    NENummer->SetBlankAllowed(false);
    NENummer->SetMinValue(0);
    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&OK"));
    BtnOK->setGeometry(152, 282, 120, 30);
    Connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });

    MsgDoppelteNummer = new TExtDialog(this);
    MsgDoppelteNummer->setObjectName(QStringLiteral("MsgDoppelteNummer"));
    MsgDoppelteNummer->Title = QStringLiteral("Doppelte Kassetten-Nummer!");
    MsgDoppelteNummer->DialogType = mtWarning;
    // The first line takes two values, the number and an addition, so each ExecuteFmt call passes
    // both, with an empty string when there is nothing to add.
    MsgDoppelteNummer->Info = { QStringLiteral("Die Medien-Nummer \"%s\" gibt es schon!%s"), QString(),
        QStringLiteral("Bitte geben Sie eine andere Nummer an.") };
    MsgDoppelteNummer->SetBtnSystem({ mbOK });
}

// The controls and the message are children of the dialog, so Qt deletes them with it.
TDlgImpMediumNr::~TDlgImpMediumNr() = default;

void TDlgImpMediumNr::SetExecHook(std::function<void(TDlgImpMediumNr &)> hook)
{
    ExecHook() = std::move(hook);
}

// Sets everything that depends on the medium or the settings, so it can run again on the same
// dialog: visibility, list, texts and the place of the number field are all set anew.
void TDlgImpMediumNr::Prepare(TMediumInfo *medium)
{
    const bool prefixes = PrefixesInUse();
    CBPraefix->setVisible(prefixes);
    TxtTrenner->setVisible(prefixes);
    CBPraefix->SetStyle(csDropDown);
    CBPraefix->clear();
    CBPraefix->addItems(MediumPrefixes());
    if (CBPraefix->lineEdit())
        CBPraefix->lineEdit()->setMaxLength(DatabaseSettings.PrefixLength);
    TxtTrenner->setText(DatabaseSettings.Separator);

    const QString numberText = NumberText(medium->Praefix, medium->Nummer);
    FLbMsg1->setText(QStringLiteral("Ein Medium mit der Nummer \"%1\" gibt es bereit!").arg(numberText));
    // The running numbers of the recordings read so far.
    ComputeCassetteOccupancy(medium);
    // The title brings its own leading CR, which Shown turns into a line break; a medium without a
    // title adds neither.
    const QString titlePart = medium->Titel.isEmpty()
        ? QString()
        : QLatin1Char('\r') + QStringLiteral("und dem Titel \"%1\"").arg(medium->Titel);
    // Each arg call works on its own literal before the parts are joined, and the first one fills
    // both places at once, so a "%1" within a title stays as it is.
    FLbMsg2->setText(Shown(
        QStringLiteral("Das zu importierende Medium mit der Nummer \"%1\" %2").arg(numberText, titlePart)
        + QStringLiteral("\r\n")
        + QStringLiteral("hat folgende %1 Titel/Aufnahmen:").arg(medium->AufnListe.Count())));
    TBTitel->setPlainText(
        Shown(medium->AufnListe.Count() > 0 ? MediumContentsText(medium)
                                            : QStringLiteral("(Keine Titel bzw. Aufnahmen!)")));

    NENummer->SetMaxValue(MaxMediumNumber());
    if (prefixes) {
        // Comes after the list is filled, because a combo box selects its first entry when items
        // are added to an empty list.
        CBPraefix->setEditText(medium->Praefix);
        NENummer->move(302, NENummer->y());
        NENummer->SetValue(NextImportNumber(medium->Praefix));
    } else {
        // Without prefixes the number field moves to x 216, the place of the hidden prefix box.
        NENummer->move(216, NENummer->y());
        NENummer->SetValue(NextImportNumber(QString()));
    }
}

QString TDlgImpMediumNr::ChosenPrefix() const
{
    // The hidden box is filled too, so its text must not count while prefixes are off.
    return PrefixesInUse() ? CBPraefix->currentText() : QString();
}

void TDlgImpMediumNr::BtnOKClick()
{
    const QString prefix = ChosenPrefix();
    const int number = NENummer->Value();
    const TMediumInfo *found = MediumByNumber(prefix, number);
    if (!found) {
        accept();
        return;
    }
    // True when the number alone must be unique: either there are no prefixes, or the settings say
    // that a prefix does not make a number distinct.
    const bool uniqueOverPrefixes = !PrefixesInUse() || DatabaseSettings.PrefixNotUnique;
    if (uniqueOverPrefixes) {
        QString addition;
        if (PrefixesInUse() && DatabaseSettings.PrefixNotUnique) {
            addition = QStringLiteral("\r\rHinweis: Der Präfix hat keine Auswirkung auf") + QLatin1Char('\r')
                + QStringLiteral("die Eindeutigkeit der Medien-Nummer.") + QLatin1Char('\r')
                + QStringLiteral("(Dies kann in \"Extras/Optionen\" geändert werden.)");
        }
        // Names the medium that was found, not the entry, since its prefix may differ from the one
        // typed in.
        MsgDoppelteNummer->ExecuteFmt({ MediumNumberText(found), addition });
    } else {
        MsgDoppelteNummer->ExecuteFmt({ FormatMediumNumber(prefix, number, true), QString() });
    }
    // Reached only when the number is taken; without accept the dialog stays open for another try.
    NENummer->setFocus();
}

void TDlgImpMediumNr::AskNewNumber(TMediumInfo *medium, QString &prefix, int &number)
{
    Prepare(medium);
    if (ExecHook())
        ExecHook()(*this);
    else
        exec();
    prefix = ChosenPrefix();
    number = NENummer->Value();
}
