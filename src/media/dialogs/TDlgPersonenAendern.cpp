/*
 * Renames one person: checks the typed name against the name index and then writes the two name
 * fields to the person's row. The static entry points narrow down to Execute, which loads the
 * stored name, runs the dialog and reports a rename through the pool hook. OKClick decides how the
 * dialog ends, working on the group, number and old name that Execute left in the members, so it
 * depends on Execute having run first. Both work on the group's shared pool table, whose primary
 * index must be active again after the name search.
 */
#include "TDlgPersonenAendern.h"

#include "EventGuard.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "PoolHooks.h"
#include "TImgButton.h"
#include "TMyEdit.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TableWrites.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TDlgPersonenAendern *DlgPersonenAendern = nullptr;

TDlgPersonenAendern *PersonenAendernDialog()
{
    if (!DlgPersonenAendern)
        DlgPersonenAendern = new TDlgPersonenAendern;
    return DlgPersonenAendern;
}

TDlgPersonenAendern::TDlgPersonenAendern(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPersonenAendern"));
    setWindowTitle(QStringLiteral("Namen ändern"));
    setProperty("HelpContext", 325);

    EdtNachname = new TMyEdit(this);
    EdtNachname->setObjectName(QStringLiteral("EdtNachname"));
    EdtNachname->setMaxLength(20);
    EdtVorname = new TMyEdit(this);
    EdtVorname->setObjectName(QStringLiteral("EdtVorname"));
    EdtVorname->setMaxLength(20);
    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&OK"));
    // The click must not close the dialog by itself: OKClick checks the name first and ends the
    // dialog with done().
    BtnOK->SetModalResult(mrNone);
    BtnVerwerfen = new TImgButton(bkCancel, this);
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnVerwerfen->SetCaption(QStringLiteral("&Verwerfen"));

    DlgNameExists = MakeMessage(this, "DlgNameExists", QStringLiteral("Doppelter Name"), mtWarning,
        { QStringLiteral("Der geänderte Name"), QStringLiteral("%s %s"),
            QStringLiteral("existiert bereits!") },
        { mbOK, mbCancel });

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nachname:"), EdtNachname);
    fields->addRow(QStringLiteral("Vorname:"), EdtVorname);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnVerwerfen);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(buttons);
    setMinimumWidth(320);

    // textEdited reports typing only, not setText, so filling the fields in Execute leaves OK
    // disabled until the user changes something.
    const auto changed = [this] { BtnOK->setEnabled(true); };
    Connect(EdtNachname, &QLineEdit::textEdited, this, changed);
    Connect(EdtVorname, &QLineEdit::textEdited, this, changed);
    Connect(BtnOK, &QPushButton::clicked, this, &TDlgPersonenAendern::OKClick);
}

TDlgPersonenAendern::~TDlgPersonenAendern()
{
    // Cleared so that PersonenAendernDialog makes a new dialog instead of returning a dangling
    // pointer.
    if (DlgPersonenAendern == this)
        DlgPersonenAendern = nullptr;
}

// When the pool has no name for the number, returns false without showing the dialog and leaves
// text untouched.
bool TDlgPersonenAendern::Execute(TPersInfo *group, int number, bool lastFirst, QString &text)
{
    m_group = group;
    m_number = number;
    CenterFormOn(this, poActiveCenter);
    m_lastName.clear();
    m_firstName.clear();
    if (!group->pool->NameParts(number, m_firstName, m_lastName))
        return false;
    EdtNachname->setText(m_lastName);
    EdtVorname->setText(m_firstName);
    BtnOK->setEnabled(false);
    EdtNachname->setFocus();
    const bool renamed = exec() == mrOk;
    // By now OKClick has posted the row, so the hook runs on the stored new name.
    if (renamed)
        CallPoolHook(OnPersRenamed, MakePoolRef(group->number, number));
    // Also done after a cancel, so text can then hold a typed but unsaved name; the return value
    // tells which it is. "Muster" and "Eva" give "Muster, Eva" with lastFirst, else "Eva Muster".
    const QString last = EdtNachname->text().trimmed();
    const QString first = EdtVorname->text().trimmed();
    if (first.isEmpty())
        text = last;
    else
        text = lastFirst ? last + QStringLiteral(", ") + first : first + QLatin1Char(' ') + last;
    return renamed;
}

void TDlgPersonenAendern::OKClick()
{
    const QString last = EdtNachname->text().trimmed();
    const QString first = EdtVorname->text().trimmed();
    // An unchanged name ends as a cancel, so nothing is written and no hook is called.
    if (last == m_lastName && first == m_firstName) {
        done(mrCancel);
        return;
    }
    TMyTable *table = m_group->pool->Table();
    const int fieldLfdNr = table->FieldIndex(QStringLiteral("LfdNr"), true);
    bool taken = false;
    try {
        // The range is lifted before the search so that the whole table is looked through, not
        // just a part of it.
        table->cancelRange();
        table->setIndexName(QStringLiteral("IdxName"));
        // The key order is last name, then first name. A hit on the person's own row is no
        // duplicate.
        taken = table->findKey({ last, first }) && table->asInteger(fieldLfdNr) != m_number;
        UsePrimaryIndex(table);
    } catch (...) {
        // The index is put back on the error path too, because the table belongs to the pool and
        // outlives this dialog.
        UsePrimaryIndex(table);
        throw;
    }
    if (taken) {
        // OK returns to the fields, with the button disabled until the next edit; any other answer
        // gives up the rename.
        if (DlgNameExists->ExecuteFmt({ first, last }) == mrOk) {
            EdtNachname->setFocus();
            BtnOK->setEnabled(false);
        } else {
            done(mrCancel);
        }
        return;
    }
    // The name search may have moved the cursor, and edit() works on the current row, so the
    // person must be located again. A row that cannot be found ends as a cancel.
    if (!m_group->pool->Locate(m_number)) {
        done(mrCancel);
        return;
    }
    table->edit();
    PostRow(*table, [&] {
        table->setValue(table->FieldIndex(QStringLiteral("Nachname"), true), last);
        table->setValue(table->FieldIndex(QStringLiteral("Vorname"), true), first);
    });
    done(mrOk);
}

bool TDlgPersonenAendern::EditPersonText(TPersInfo *group, int number, QString &text, bool lastFirst)
{
    // Tested here because Execute uses the group and its pool unchecked.
    if (!group || !group->pool)
        return false;
    return PersonenAendernDialog()->Execute(group, number, lastFirst, text);
}

bool TDlgPersonenAendern::EditPerson(TPersInfo *group, int number)
{
    QString text;
    return EditPersonText(group, number, text, true);
}

bool TDlgPersonenAendern::EditPersonRef(TPoolRef ref)
{
    // An unknown number is recognised by the none category, not by a null pointer.
    TPersInfo *group = PersCategoryByNumber(PoolRefCategory(ref));
    if (group == PersNoneCategory())
        return false;
    return EditPerson(group, PoolRefEntry(ref));
}
