/*
 * Matches a file name against a mask in two steps: the mask is translated into pieces whose kind
 * already reflects the character that follows, then a recursive matcher walks pieces and name
 * together. Results are remembered per pair of positions, so masks with several stars do not
 * repeat work.
 */
#include "WildcardMask.h"

#include <vector>

namespace {

enum class Token { Literal, Star, DosStar, DosQm, DosDot };

struct Piece
{
    Token token;
    QChar c;
};

// Gives one piece per mask character: "*.db" becomes DosStar and the literals ".", "d", "b", while
// "*.*" becomes DosStar, DosDot, Star.
std::vector<Piece> translate(const QString &mask)
{
    std::vector<Piece> pieces;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        const QChar next = i + 1 < mask.size() ? mask[i + 1] : QChar();
        if (c == QLatin1Char('?'))
            pieces.push_back({ Token::DosQm, c });
        else if (c == QLatin1Char('*'))
            pieces.push_back({ next == QLatin1Char('.') ? Token::DosStar : Token::Star, c });
        else if (c == QLatin1Char('.')
            && (next.isNull() || next == QLatin1Char('*') || next == QLatin1Char('?')))
            pieces.push_back({ Token::DosDot, c });
        else
            pieces.push_back({ Token::Literal, c.toCaseFolded() });
    }
    return pieces;
}

class Matcher
{
public:
    // Keeps references only, so pieces and name must outlive the matcher. The extra row and column
    // hold the positions just past both ends.
    Matcher(const std::vector<Piece> &pieces, const QString &name)
        : m_pieces(pieces)
        , m_name(name)
        , m_lastDot(name.lastIndexOf(QLatin1Char('.')))
        , m_memo((pieces.size() + 1) * (static_cast<size_t>(name.size()) + 1), Unknown)
    { }

    // Tells whether the pieces from p on match the name from n on. Each recursion goes to p + 1,
    // so it ends.
    bool match(size_t p, qsizetype n)
    {
        char &memo = m_memo[p * (static_cast<size_t>(m_name.size()) + 1) + static_cast<size_t>(n)];
        if (memo == Unknown)
            memo = compute(p, n) ? Yes : No;
        return memo == Yes;
    }

private:
    enum : char { Unknown, Yes, No };

    bool compute(size_t p, qsizetype n)
    {
        const qsizetype length = m_name.size();
        if (p == m_pieces.size())
            return n == length;
        const Piece &piece = m_pieces[p];
        switch (piece.token) {
        case Token::Literal:
            return n < length && m_name[n].toCaseFolded() == piece.c && match(p + 1, n + 1);
        case Token::Star:
            for (qsizetype k = n; k <= length; ++k) {
                if (match(p + 1, k))
                    return true;
            }
            return false;
        case Token::DosStar:
            // Without a dot m_lastDot is -1 and the run may reach the end. For "a.db.bak" it stops
            // at index 4, where ".bak" fails against ".db".
            for (qsizetype k = n;; ++k) {
                if (match(p + 1, k))
                    return true;
                if (k >= length || k == m_lastDot)
                    return false;
            }
        case Token::DosQm:
            if (n < length && m_name[n] != QLatin1Char('.'))
                return match(p + 1, n + 1);
            return match(p + 1, n);
        case Token::DosDot:
            // At the end of the name the dot takes nothing, which lets "*.*" match "readme".
            if (n < length)
                return m_name[n] == QLatin1Char('.') && match(p + 1, n + 1);
            return match(p + 1, n);
        }
        return false;
    }

    const std::vector<Piece> &m_pieces;
    const QString &m_name;
    const qsizetype m_lastDot;
    std::vector<char> m_memo;
};

} // namespace

bool matchesWildcard(const QString &fileName, const QString &mask)
{
    const std::vector<Piece> pieces = translate(mask);
    return Matcher(pieces, fileName).match(0, 0);
}
