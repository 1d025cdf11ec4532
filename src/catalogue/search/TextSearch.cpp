/*
 * Prepares two text terms once per search and tests them against the fields of a record, joined by
 * AND or OR. Matches hands the joining rule a callback, so TermMatches runs for a term only when
 * it can still affect the answer. ConfirmOrNot puts a question before an OR search with a negated
 * term, and Keep copies the terms that can be highlighted into the search record.
 */
#include "TextSearch.h"

namespace {

constexpr int ModalResultNo = 7;

} // namespace

bool JoinSearchTerms(const TextSearchTerm &term1, bool andChosen, const TextSearchTerm &term2,
    const std::function<bool(int term)> &matches)
{
    // Only an empty text counts as no term here; a term of blanks is
    // searched as blanks.
    const auto result = [&](int n, const TextSearchTerm &term) { return matches(n) != term.Negated; };
    // An empty first term starts with the neutral value, true for AND and false for OR, so the
    // second term decides. Otherwise a failed first term settles AND and a successful one settles
    // OR. With both empty the result is andChosen: AND accepts the record, OR rejects it.
    bool r = term1.Text.isEmpty() ? andChosen : result(1, term1);
    if (!term2.Text.isEmpty() && r == andChosen)
        r = result(2, term2);
    return r;
}

TextSearch::TextSearch(const TextSearchTerm &term1, bool andChosen, const TextSearchTerm &term2)
    : m_and(andChosen)
{
    for (auto [input, prepared] : { std::pair { &term1, &m_term1 }, std::pair { &term2, &m_term2 } }) {
        prepared->Input = *input;
        prepared->Term.Begriff = input->Text;
        prepared->Term.BegriffKlein = LowerCaseForSearch(input->Text);
        prepared->Term.Ganz = input->WholeWord ? 1 : 0;
        prepared->Term.Klein = input->IgnoreCase ? 1 : 0;
        prepared->Term.Modus = input->Mode;
    }
}

bool TextSearch::IsEmpty() const
{
    return m_term1.Input.Text.trimmed().isEmpty() && m_term2.Input.Text.trimmed().isEmpty();
}

// One field with a hit is enough. The negation is applied to this total, so a negated term must be
// absent from all the fields given.
bool TextSearch::TermMatches(const Prepared &term, const QList<SearchField> &fields) const
{
    for (const SearchField &field : fields) {
        if (SuchbegriffPasst(term.Term, field.Text, field.TextKlein))
            return true;
    }
    return false;
}

bool TextSearch::Matches(const QList<SearchField> &fields) const
{
    return JoinSearchTerms(m_term1.Input, m_and, m_term2.Input,
        [&](int n) { return TermMatches(n == 1 ? m_term1 : m_term2, fields); });
}

bool TextSearch::NeedsOrNotWarning() const
{
    return !m_and && (m_term1.Input.Negated || m_term2.Input.Negated);
}

QStringList TextSearch::OrNotWarningLines() const
{
    QString joined;
    if (m_term1.Input.Negated)
        joined += QStringLiteral("NICHT ");
    joined += QLatin1Char('"') + m_term1.Input.Text + QStringLiteral("\" ODER ");
    if (m_term2.Input.Negated)
        joined += QStringLiteral("NICHT ");
    joined += QLatin1Char('"') + m_term2.Input.Text + QLatin1Char('"');
    return {
        QStringLiteral("Die Suche nach "),
        joined,
        QStringLiteral("wird in den meisten Fällen fast alle Aufnahmen finden!"),
        QString(),
        QStringLiteral("Bei Verwendung von \"NICHT\" sollten"),
        QStringLiteral("die Begriffe mit \"UND\" verknüpft werden."),
        QString(),
        QStringLiteral("Soll die Suche dennoch durchgeführt werden?"),
    };
}

bool TextSearch::ConfirmOrNot(const OrNotQuestion &ask) const
{
    // The callback is called only when the warning is due.
    return !NeedsOrNotWarning() || ask(OrNotWarningLines()) != ModalResultNo;
}

void TextSearch::KeepTerm(const Prepared &term, TTextSuche &kept, const QList<quint16> &fieldNumbers)
{
    // Clearing comes before the early return, so a negated or empty term does not keep the fields
    // of an earlier search.
    VarSetClear(kept.Felder);
    if (term.Input.Negated || term.Input.Text.isEmpty()) {
        // What a record does not contain cannot be highlighted.
        kept.Begriff.clear();
        kept.BegriffKlein.clear();
        return;
    }
    VarSetIncludeArray(kept.Felder, fieldNumbers);
    kept.Begriff = term.Term.Begriff;
    kept.BegriffKlein = term.Term.BegriffKlein;
    kept.Ganz = term.Term.Ganz;
    kept.Klein = term.Term.Klein;
    kept.Modus = term.Term.Modus;
}

void TextSearch::Keep(TSuchInfo &info, const QList<quint16> &fieldNumbers) const
{
    KeepTerm(m_term1, info.Suche1, fieldNumbers);
    KeepTerm(m_term2, info.Suche2, fieldNumbers);
}
