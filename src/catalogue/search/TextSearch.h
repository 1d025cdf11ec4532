#pragma once

#include "TTextSuche.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One term of a text tab as the search window reads it from its controls.
struct TextSearchTerm
{
    QString Text; // the raw content of the edit field, blanks and all
    bool Negated = false; // "NICHT"
    bool WholeWord = false; // "Ganzes Wort"
    bool IgnoreCase = false; // "A = a"
    quint8 Mode = SuchModusBeliebig;
};

// One field of a record that a term is searched in, with its lower-cased
// form (LowerCaseForSearch), made once per record and field.
struct SearchField
{
    SearchField() = default;
    explicit SearchField(const QString &text)
        : Text(text)
        , TextKlein(LowerCaseForSearch(text))
    { }
    QString Text;
    QString TextKlein;
};

// The question asked before a negated OR search: the search window shows its
// message box DlgOderNicht ("Achtung!", warning symbol, Yes and No, centred)
// with these lines and returns the modal result.
using OrNotQuestion = std::function<int(const QStringList &lines)>;

// The two terms of a text tab joined by "UND" or "ODER", prepared once at
// the start of a search and then tested against every record.
class TextSearch
{
public:
    TextSearch(const TextSearchTerm &term1, bool andChosen, const TextSearchTerm &term2);

    // Both terms blank: every record that passes the filters is a hit and no
    // term is tested. The music tab counts it so only with "Keine
    // Unterscheidung"; otherwise it calls Matches anyway.
    bool IsEmpty() const;

    // The joining rule for one record whose chosen fields are given in the
    // order they are tried; a term matches when it matches any of them.
    bool Matches(const QList<SearchField> &fields) const;

    // "ODER" with at least one "NICHT": such a search finds nearly everything.
    bool NeedsOrNotWarning() const;
    // The lines of DlgOderNicht, the terms filled in.
    QStringList OrNotWarningLines() const;
    // True when the search is to run: no warning is due, or it was answered
    // with anything but No.
    bool ConfirmOrNot(const OrNotQuestion &ask) const;

    // Keeps the terms for highlighting in the record of the tab: a negated
    // or empty term keeps no fields and no text. The field sets must exist.
    void Keep(TSuchInfo &info, const QList<quint16> &fieldNumbers) const;

private:
    struct Prepared
    {
        TextSearchTerm Input;
        TTextSuche Term; // Felder stays null: only the matching options
    };

    bool TermMatches(const Prepared &term, const QList<SearchField> &fields) const;
    static void KeepTerm(const Prepared &term, TTextSuche &kept, const QList<quint16> &fieldNumbers);

    Prepared m_term1;
    Prepared m_term2;
    bool m_and;
};

// The joining rule on its own: term n is tested only when the rule needs it
// (matches(1), matches(2)); an empty text leaves the decision to the other term.
bool JoinSearchTerms(const TextSearchTerm &term1, bool andChosen, const TextSearchTerm &term2,
    const std::function<bool(int term)> &matches);
