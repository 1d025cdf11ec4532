/*
 * Edits where an entry lies within a recording. Five fields show the absolute and relative start
 * and end and the length, yet they all derive from two values, m_relStart and m_length, together
 * with the recording's start. Run loads the values and opens the dialog. Leaving a field leads
 * through eventFilter to ExitField, which updates one of the two values and redraws all five
 * fields. Accepting treats the focused field the same way, asks about doubtful values and closes
 * with mrYes.
 */
#include "TTimedEntryDialog.h"

#include "DatabaseSettings.h"
#include "EditMask.h"
#include "EventGuard.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "TImgButton.h"
#include "TMyEdit.h"
#include "ValueLabel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The subject is inserted into the message texts, so it has to fit the grammar of those sentences,
// as "des Motivs bzw. der Szene" does. The blanks separate two halves of one message line.
TTimedEntryDialog::TTimedEntryDialog(const char *name, const QString &entryCaption, const QString &subject,
    const QString &blanks, int helpContext, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setProperty("HelpContext", helpContext);

    GBAufnahme = new QGroupBox(QStringLiteral("Informationen zur Aufnahme: "), this);
    GBAufnahme->setObjectName(QStringLiteral("GBAufnahme"));
    const auto value = [this](const char *objectName) {
        auto *label = new ValueLabel(GBAufnahme);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    TxtAufnTitel = value("TxtAufnTitel");
    // A long title ends in "…" instead of widening the dialog.
    TxtAufnTitel->setMinimumWidth(100);
    TxtAufnStart = value("TxtAufnStart");
    TxtAufnLaenge = value("TxtAufnLaenge");
    TxtAufnEnde = value("TxtAufnEnde");
    auto *top = new QGridLayout(GBAufnahme);
    top->addWidget(new QLabel(QStringLiteral("Titel:"), GBAufnahme), 0, 0);
    top->addWidget(TxtAufnTitel, 0, 1, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("Start:"), GBAufnahme), 1, 0);
    top->addWidget(TxtAufnStart, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Länge:"), GBAufnahme), 1, 2);
    top->addWidget(TxtAufnLaenge, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Ende:"), GBAufnahme), 1, 4);
    top->addWidget(TxtAufnEnde, 1, 5);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    top->setColumnStretch(5, 1);

    GBEintrag = new QGroupBox(entryCaption, this);
    GBEintrag->setObjectName(QStringLiteral("GBEintrag"));
    const auto edit = [this](const char *objectName) {
        auto *field = new TMyEdit(GBEintrag);
        field->setObjectName(QString::fromLatin1(objectName));
        // This is what brings the loss of focus to eventFilter. A field made elsewhere, without
        // the filter, is not evaluated when it is left.
        field->installEventFilter(this);
        return field;
    };
    MEAbsVonTC = edit("MEAbsVonTC");
    MEAbsBisTC = edit("MEAbsBisTC");
    MERelVonTC = edit("MERelVonTC");
    MERelBisTC = edit("MERelBisTC");
    MELaenge = edit("MELaenge");
    auto *entry = new QVBoxLayout(GBEintrag);
    // Stays empty here and sits above the position fields, so that a derived dialog can add its
    // own fields there.
    m_entryFields = new QGridLayout;
    entry->addLayout(m_entryFields);
    auto *positions = new QGridLayout;
    positions->addWidget(new QLabel(QStringLiteral("Start"), GBEintrag), 0, 1);
    positions->addWidget(new QLabel(QStringLiteral("Ende"), GBEintrag), 0, 2);
    auto *absolute = new QLabel(QStringLiteral("Absolute Position:\n(ab Kassetten-Beginn)"), GBEintrag);
    positions->addWidget(absolute, 1, 0);
    positions->addWidget(MEAbsVonTC, 1, 1);
    positions->addWidget(MEAbsBisTC, 1, 2);
    auto *relative = new QLabel(QStringLiteral("Relative Position:\n(ab Aufnahme-Start)"), GBEintrag);
    positions->addWidget(relative, 2, 0);
    positions->addWidget(MERelVonTC, 2, 1);
    positions->addWidget(MERelBisTC, 2, 2);
    auto *length = new QLabel(QStringLiteral("Länge:"), GBEintrag);
    length->setBuddy(MELaenge);
    positions->addWidget(length, 3, 0);
    positions->addWidget(MELaenge, 3, 1);
    positions->setColumnStretch(1, 1);
    positions->setColumnStretch(2, 1);
    entry->addLayout(positions);

    BtnHilfe = new TImgButton(bkHelp, this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    BtnHilfe->SetCaption(QStringLiteral("&Hilfe"));
    BtnUebernehmen = new TImgButton(bkYes, this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->SetCaption(QStringLiteral("&Übernehmen"));
    // The button must not close the dialog by itself; UebernehmenClick does so once its checks
    // have passed.
    BtnUebernehmen->SetModalResult(mrNone);
    BtnVerwerfen = new TImgButton(bkNo, this);
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnVerwerfen->SetCaption(QStringLiteral("&Verwerfen"));
    BtnVerwerfen->SetCancel(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnHilfe);
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);

    auto *column = new QVBoxLayout(this);
    column->addWidget(GBAufnahme);
    column->addWidget(GBEintrag);
    column->addStretch();
    column->addLayout(buttons);
    setMinimumWidth(520);

    // UebernehmenClick relies on the button order: 1 goes back to the values and 3 asks for a
    // change of the recording length.
    DlgUnlogischeWerte = MakeMessage(this, "DlgUnlogischeWerte", QStringLiteral("Hinweis!"), mtConfirmation,
        { QStringLiteral("Die Start- oder die End-Position ") + subject,
            QStringLiteral("liegt hinter der Endposition der Aufnahme!"), QString(),
            QStringLiteral("Entweder ist die Länge der Aufnahme nicht korrekt eingegeben worden"),
            QStringLiteral("oder die Positions- oder Längenangabe ") + subject
                + QStringLiteral(" stimmen nicht."),
            QString(),
            QStringLiteral("Diese Angaben sind nicht sinnvoll,") + blanks
                + QStringLiteral("können aber vom Programm verarbeitet werden."),
            QString() },
        QStringList { QStringLiteral("Werte &ändern"), QStringLiteral("Werte &beibehalten"),
            QStringLiteral("&Aufnahmelänge ändern") });
    DlgLaengeNull = MakeMessage(this, "DlgLaengeNull", QStringLiteral("Hinweis!"), mtConfirmation,
        { QStringLiteral("Bei \"Länge\" wurde kein Wert eingetragen!"), QString(),
            QStringLiteral("Eine Länge von \"0\" scheint nicht sinnvoll,"),
            QStringLiteral("kann aber vom Programm verarbeitet werden.") },
        QStringList { QStringLiteral("Länge &ändern"), QStringLiteral("Länge &beibehalten") });
    MsgNegativeRelPos
        = MakeMessage(this, "MsgNegativeRelPos", QStringLiteral("Fehlerhafte Angabe!"), mtInformation,
            { QStringLiteral("Die absolute Start-Position ") + subject,
                QStringLiteral("liegt VOR der Start-Position der Aufnahme!"), QString(),
                QStringLiteral("Bitte korrigieren Sie Ihre Eingabe!") });
    // The two placeholders are filled in order by ExitField, first with "relative" or "absolute",
    // then with the inflected "relativen" or "absoluten".
    MsgNegativeLaenge
        = MakeMessage(this, "MsgNegativeLaenge", QStringLiteral("Fehlerhafte Angabe!"), mtInformation,
            { QStringLiteral("Die %s End-Position liegt VOR "),
                QStringLiteral("der %s Start-Position ") + subject + QLatin1Char('!'),
                QStringLiteral("Dies hätte eine negative Länge zur Folge."), QString(),
                QStringLiteral("Bitte korrigieren Sie Ihre Eingabe!") });

    Connect(BtnUebernehmen, &QPushButton::clicked, this, &TTimedEntryDialog::UebernehmenClick);
}

// The input mask, the display and the parsing all take their format from here, so a field is read
// back in the form it was written. The last return serves the two relative fields.
TTimeIndexFormat TTimedEntryDialog::FormatOf(const TMyEdit *field) const
{
    if (field == MEAbsVonTC || field == MEAbsBisTC)
        return DatabaseSettings.RecordingPositionFormat;
    if (field == MELaenge)
        return DatabaseSettings.SceneLengthFormat;
    return DatabaseSettings.ScenePositionFormat;
}

// Shared by the mask and the displayed text, which have to agree on the digits or the text would
// not fit its mask.
int TTimedEntryDialog::DigitsOf(const TMyEdit *field) const
{
    return field == MELaenge ? 0 : 4;
}

double TTimedEntryDialog::Parse(const TMyEdit *field) const
{
    return ParseTimeIndex(field->text(), m_mode, FormatOf(field));
}

void TTimedEntryDialog::Show(TMyEdit *field, double seconds) const
{
    field->setText(FormatTimeIndex(m_mode, FormatOf(field), DigitsOf(field), seconds, true));
}

bool TTimedEntryDialog::Run(const QString &caption, const QString &recordingTitle, TFrameRateMode mode,
    double recordingLength, double recordingStart, double relStart, double length)
{
    const TDatabaseSettings &settings = DatabaseSettings;
    TxtAufnTitel->setText(recordingTitle);
    TxtAufnStart->setText(FormatTimeIndex(mode, settings.RecordingPositionFormat, 0, recordingStart, false));
    TxtAufnEnde->setText(
        FormatTimeIndex(mode, settings.RecordingPositionFormat, 0, recordingStart + recordingLength, false));
    TxtAufnLaenge->setText(FormatTimeIndex(mode, settings.RecordingLengthFormat, 0, recordingLength, false));
    // Show and Parse work with m_mode, so it has to be set before ComputeAndShow fills the fields.
    m_mode = mode;
    // The masks are renewed on each run, so changed format settings take effect, and they are set
    // before the values, because a mask also reshapes text already in the field.
    for (TMyEdit *field : { MEAbsVonTC, MEAbsBisTC, MERelVonTC, MERelBisTC, MELaenge }) {
        field->setInputMask(
            TranslateEditMask(TimeFormatEditMask(FormatOf(field), DigitsOf(field))).InputMask);
    }
    m_recStart = recordingStart;
    m_recEnd = recordingStart + recordingLength;
    // The stored copies keep the values of the moment the dialog opened. ExitField falls back to
    // them after a refused input, not to the last accepted one.
    m_relStart = m_storedRelStart = relStart;
    m_length = m_storedLength = length;
    setWindowTitle(caption);
    ComputeAndShow();
    // Clears the wish left from an earlier run, so that the flag tells about this one alone.
    m_lengthChangeRequest = false;
    MERelVonTC->setFocus();
    return exec() == mrYes;
}

// Rewrites all five fields from the two values, so they cannot contradict each other, and typed
// text takes on the standard form.
void TTimedEntryDialog::ComputeAndShow()
{
    Show(MEAbsVonTC, AbsoluteStart());
    Show(MEAbsBisTC, AbsoluteEnd());
    Show(MERelVonTC, m_relStart);
    Show(MERelBisTC, RelativeEnd());
    Show(MELaenge, m_length);
}

bool TTimedEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        if (event->type() == QEvent::FocusOut) {
            // A message box or another window taking the focus is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            auto *field = qobject_cast<TMyEdit *>(watched);
            // The test for visibility keeps a field that loses the focus while the dialog is being
            // hidden from raising a message.
            if (field && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
                && isVisible())
                ExitField(field);
        }
        // The event is passed on even after ExitField has run, so the field still does its own
        // work on losing the focus.
        return QDialog::eventFilter(watched, event);
    });
}

// Takes over the text of one field. A new start or length keeps the other value and moves the end;
// a new end keeps the start and changes the length. Returns false when the input was refused; by
// then the message has been shown, the opening value restored and the focus sent back.
bool TTimedEntryDialog::ExitField(TMyEdit *field)
{
    // A field that is none of the five, such as a derived dialog's description holding the focus
    // on acceptance, matches no branch below: both values stay as they are and the result is true.
    const double parsed = Parse(field);
    bool refused = false;
    if (field == MEAbsVonTC) {
        // With a recording that starts at 600 seconds, 630 gives a relative start of 30, while 590
        // gives -10 and is refused.
        m_relStart = parsed - m_recStart;
        if (m_relStart < 0) {
            MsgNegativeRelPos->Execute();
            m_relStart = m_storedRelStart;
            refused = true;
        }
    } else if (field == MERelVonTC) {
        m_relStart = parsed;
    } else if (field == MELaenge) {
        m_length = parsed;
    } else if (field == MERelBisTC || field == MEAbsBisTC) {
        const bool relative = field == MERelBisTC;
        // With a relative start of 30, a relative end of 90 gives a length of 60; an end of 20
        // gives -10 and is refused.
        m_length = parsed - (relative ? m_relStart : AbsoluteStart());
        if (m_length < 0) {
            if (relative)
                MsgNegativeLaenge->ExecuteFmt({ QStringLiteral("relative"), QStringLiteral("relativen") });
            else
                MsgNegativeLaenge->ExecuteFmt({ QStringLiteral("absolute"), QStringLiteral("absoluten") });
            m_length = m_storedLength;
            refused = true;
        }
    }
    // Runs after a refusal too, so the rejected text is replaced by the restored values before the
    // field gets the focus back.
    ComputeAndShow();
    if (refused)
        field->setFocus();
    return !refused;
}

void TTimedEntryDialog::UebernehmenClick()
{
    // A shortcut presses the button without leaving the field: the typed
    // value counts all the same.
    if (auto *field = qobject_cast<TMyEdit *>(QApplication::focusWidget());
        field && field->window() == this) {
        // The user has already seen the message for the refused value, so the dialog just stays
        // open.
        if (!ExitField(field))
            return;
    }
    // Answer 1 returns to the length field; otherwise a length of zero is accepted and the next
    // check follows.
    if (m_length == 0 && DlgLaengeNull->Execute() == 1) {
        MELaenge->setFocus();
        return;
    }
    // Asks when the entry reaches past the recording: with a recording end of 900, an entry end of
    // 910 asks and one of exactly 900 does not.
    if (AbsoluteEnd() > m_recEnd || m_recEnd < AbsoluteStart()) {
        switch (DlgUnlogischeWerte->Execute()) {
        case 1:
            return;
        case 3:
            // The values are accepted here as well; the flag merely records that the user wants to
            // change the recording length afterwards.
            m_lengthChangeRequest = true;
            break;
        default:
            break;
        }
    }
    // This result makes Run return true, which tells the caller to take over the values.
    done(mrYes);
}
