/*
 * Turns an edit mask in the design notation into a QLineEdit input mask. TranslateEditMask first
 * cuts the optional one-character fields off the end, then walks the body once, and finally
 * appends the blank character. Literals go through appendLiteral(), which escapes what QLineEdit
 * would interpret. "!00/00/0000;0;_" becomes "99.99.9999;_" with SaveLiterals false.
 */
#include "EditMask.h"

namespace {
// A character QLineEdit would read as a mask letter or meta character.
bool isQtMaskSpecial(QChar c)
{
    static const QString specials = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");
    return specials.contains(c);
}

void appendLiteral(QString &out, QChar c)
{
    if (isQtMaskSpecial(c))
        out += QLatin1Char('\\');
    out += c;
}
} // namespace

TQtEditMask TranslateEditMask(const QString &mask, QChar dateSeparator, QChar timeSeparator)
{
    TQtEditMask result;
    QString body = mask;
    // The optional trailing fields: ";<save>;<blank>" (an escaped ";" belongs to the body).
    const auto fieldAt = [&body](qsizetype pos) {
        return pos >= 0 && body[pos] == QLatin1Char(';') && (pos == 0 || body[pos - 1] != QLatin1Char('\\'));
    };
    // The fields are cut from the back, the blank first. "00;0;_" gives Blank "_" and leaves
    // "00;0"; the second cut clears SaveLiterals and leaves "00".
    if (body.size() >= 2 && fieldAt(body.size() - 2)) {
        result.Blank = body.back();
        body.chop(2);
        if (body.size() >= 2 && fieldAt(body.size() - 2)) {
            result.SaveLiterals = body.back() != QLatin1Char('0');
            body.chop(2);
        }
    }
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case '!': // leading blanks are trimmed: QLineEdit has no such switch
            break;
        case '<':
            // "<>" ends case conversion, which QLineEdit writes as "!". The pair has to be taken
            // together, or it would come out as two separate switches.
            if (i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case '>':
            out += QLatin1Char('>');
            break;
        case '\\':
            // The escaped character is a literal: "\L" becomes "L", while "\A" keeps its
            // backslash. A backslash at the very end is dropped.
            if (i + 1 < body.size())
                appendLiteral(out, body[++i]);
            break;
        case 'L':
            out += QLatin1Char('A');
            break;
        case 'l':
            out += QLatin1Char('a');
            break;
        case 'A':
            out += QLatin1Char('N');
            break;
        case 'a':
            out += QLatin1Char('n');
            break;
        case 'C':
            out += QLatin1Char('X');
            break;
        case 'c':
            out += QLatin1Char('x');
            break;
        // 0 and 9 trade places, which works only character by character; two replacements over the
        // whole string would merge them.
        case '0':
            out += QLatin1Char('9');
            break;
        case '9':
            out += QLatin1Char('0');
            break;
        case '#':
            out += QLatin1Char('#');
            break;
        case '/':
            appendLiteral(out, dateSeparator);
            break;
        case ':':
            appendLiteral(out, timeSeparator);
            break;
        case '_':
            out += QLatin1Char(' ');
            break;
        default:
            // Letters without meaning in the design notation can have one in QLineEdit, such as D
            // or H, and are escaped here.
            appendLiteral(out, c);
        }
    }
    result.InputMask = out + QLatin1Char(';') + result.Blank;
    return result;
}
