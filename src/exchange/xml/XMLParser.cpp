#include "XMLParser.h"

#include "Cp1252.h"
#include "ProgressIndicator.h"

#include <QIODevice>

#include <unordered_map>

namespace {

const std::unordered_map<std::string, unsigned char> &EntityTable()
{
    static const std::unordered_map<std::string, unsigned char> table {
        { "amp", 38 },
        { "lt", 60 },
        { "gt", 62 },
        { "apos", 39 },
        { "quot", 34 },
        { "reg", 174 },
        { "copy", 169 },
        { "Agrave", 192 },
        { "Aacute", 193 },
        { "Acirc", 194 },
        { "Atilde", 195 },
        { "Auml", 196 },
        { "Aring", 197 },
        { "AElig", 198 },
        { "Ccedil", 199 },
        { "Egrave", 200 },
        { "Eacute", 201 },
        { "Ecirc", 202 },
        { "Euml", 203 },
        { "Igrave", 204 },
        { "Iacute", 205 },
        { "Icirc", 206 },
        { "Iuml", 207 },
        { "ETH", 208 },
        { "Ntilde", 209 },
        { "Ograve", 210 },
        { "Oacute", 211 },
        { "Ocirc", 212 },
        { "Otilde", 213 },
        { "Ouml", 214 },
        { "Oslash", 216 },
        { "Ugrave", 217 },
        { "Uacute", 218 },
        { "Ucirc", 219 },
        { "Uuml", 220 },
        { "Yacute", 221 },
        { "THORN", 222 },
        { "szlig", 223 },
        { "agrave", 224 },
        { "aacute", 225 },
        { "acirc", 226 },
        { "atilde", 227 },
        { "auml", 228 },
        { "aring", 229 },
        { "aelig", 230 },
        { "ccedil", 231 },
        { "egrave", 232 },
        { "eacute", 233 },
        { "ecirc", 234 },
        { "euml", 235 },
        { "igrave", 236 },
        { "iacute", 237 },
        { "icirc", 238 },
        { "iuml", 239 },
        { "eth", 240 },
        { "ntilde", 241 },
        { "ograve", 242 },
        { "oacute", 243 },
        { "ocirc", 244 },
        { "otilde", 245 },
        { "ouml", 246 },
        { "oslash", 248 },
        { "ugrave", 249 },
        { "uacute", 250 },
        { "ucirc", 251 },
        { "uuml", 252 },
        { "yacute", 253 },
        { "thorn", 254 },
        { "yuml", 255 },
    };
    return table;
}

constexpr int MaxEntityName = 11;

bool IsNameStart(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c == '-' || c == '.';
}

bool IsNameChar(int c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsBlank(const std::string &text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    }
    return true;
}

// A character of a message: printable ones as they are, others by code.
QString ShownCharacter(int c)
{
    if (c < 32 || c == 127)
        return QStringLiteral("#%1").arg(c);
    return QString(QChar(cp1252::CharOf(static_cast<unsigned char>(c))));
}

} // namespace

std::string DecodeXMLEntity(const std::string &name)
{
    if (!name.empty() && name[0] == '#') {
        int value = 0;
        bool valid = name.size() > 1 && name.size() <= 4;
        for (std::size_t i = 1; valid && i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                valid = false;
            else
                value = value * 10 + (name[i] - '0');
        }
        if (valid && value >= 33 && value <= 255)
            return std::string(1, static_cast<char>(value));
        return '&' + name + ';';
    }
    const auto found = EntityTable().find(name);
    if (found != EntityTable().end())
        return std::string(1, static_cast<char>(found->second));
    return '&' + name + ';';
}

TXMLParser::TXMLParser(int bufferSize)
    : m_buffer(std::size_t(bufferSize > 0 ? bufferSize : 1))
{ }

void TXMLParser::AddTag(const QString &name, int number)
{
    m_tags[name.toStdString()] = number;
    m_names[number] = name;
}

QString TXMLParser::TagName(int number) const
{
    const auto found = m_names.find(number);
    return found == m_names.end() ? QStringLiteral("unbekannt") : found->second;
}

QString TXMLParser::ErrorText() const
{
    QString reason;
    switch (m_errorKind) {
    case UnexpectedEnd:
        reason = QStringLiteral("Unerwartetes Datei-Ende");
        break;
    case IllegalCharacter:
        reason = QStringLiteral("Unerlaubtes Zeichen (%1)gefunden!").arg(m_errorToken);
        break;
    case EndTagMismatch:
        reason = QStringLiteral("End-Tag \"<%1>\" ohne passendes Start-Tag!").arg(m_errorToken);
        break;
    case StartTagWithoutEnd:
        reason = QStringLiteral("Start-Tag \"<%1>\" ohne passendes End-Tag!").arg(m_errorToken);
        break;
    case NestingTooDeep:
        reason = QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt!").arg(MaxDepth);
        break;
    case TextTooLong:
        reason = QStringLiteral("Ein Text ist länger als %1 MB!").arg(MaxTextLength >> 20);
        break;
    case UnknownEntity:
        reason = QStringLiteral("Unbekannte Zeichen-Referenz \"&%1;\"!").arg(m_errorToken);
        break;
    case NoError:
        break;
    }
    return QStringLiteral("Fehler in Zeile %1 an Position %2").arg(m_line).arg(m_position) + QLatin1Char('\r')
        + QStringLiteral("Grund: ") + reason;
}

bool TXMLParser::Parse(QIODevice &stream)
{
    m_stream = &stream;
    m_line = 1;
    m_position = 1;
    m_bufferIndex = 0;
    m_bufferCount = 0;
    m_bytesRead = 0;
    m_errorKind = NoError;
    m_errorToken.clear();
    if (!stream.isSequential())
        stream.seek(0);
    Token token;
    for (;;) {
        ReadToken(token, true);
        if (token.atEnd)
            break;
        if (!token.tag.empty() && token.tag[0] == '/') {
            m_errorKind = EndTagMismatch;
            m_errorToken = cp1252::Decode(token.tag);
            throw EXMLParser(
                QStringLiteral("Zum End-Tag \"<%1>\" fehlt das zugehörige Start-Tag!").arg(m_errorToken));
        }
        if (!ParseElement(token, 1) && !token.EmptyWithAttributes())
            SkipElement(token.tag);
    }
    m_stream = nullptr;
    return m_errorKind != NoError;
}

bool TXMLParser::FillBuffer()
{
    const qint64 count = m_stream->read(m_buffer.data(), qint64(m_buffer.size()));
    m_bufferIndex = 0;
    m_bufferCount = count > 0 ? int(count) : 0;
    if (count > 0) {
        m_bytesRead += count;
        ProgressLine->SetPosition(int(std::min<qint64>(m_bytesRead, std::numeric_limits<int>::max())));
    }
    return m_bufferCount > 0;
}

// The next byte, or -1 at the end of the stream.
int TXMLParser::ReadChar()
{
    if (m_bufferIndex >= m_bufferCount && !FillBuffer())
        return -1;
    const int c = static_cast<unsigned char>(m_buffer[std::size_t(m_bufferIndex++)]);
    if (c == '\r') {
        ++m_line;
        m_position = 1;
    } else if (c >= 32) {
        ++m_position;
    }
    return c;
}

void TXMLParser::RaiseEnd()
{
    m_errorKind = UnexpectedEnd;
    throw EXMLParser(QStringLiteral("Unerwartetes Ende der Datei!"));
}

void TXMLParser::RaiseIllegalCharacter(int c)
{
    m_errorKind = IllegalCharacter;
    m_errorToken = ShownCharacter(c);
    throw EXMLParser(
        QStringLiteral("Das Zeichen \"%1\" ist an dieser Stelle nicht erlaubt!").arg(m_errorToken));
}

void TXMLParser::Append(std::string &text, char c)
{
    if (text.size() >= MaxTextLength) {
        m_errorKind = TextTooLong;
        throw EXMLParser(QStringLiteral("Der Text eines Elements ist zu lang!"));
    }
    text += c;
}

void TXMLParser::ReadEntity(std::string &text)
{
    std::string name;
    for (;;) {
        if (int(name.size()) == MaxEntityName)
            break;
        const int c = ReadChar();
        if (c < 0)
            RaiseEnd();
        if (c == ';') {
            const std::string decoded = DecodeXMLEntity(name);
            if (StrictEntities && decoded.size() != 1) {
                m_errorKind = UnknownEntity;
                m_errorToken = cp1252::Decode(name);
                throw EXMLParser(
                    QStringLiteral("Die Zeichen-Referenz \"&%1;\" ist unbekannt!").arg(m_errorToken));
            }
            for (const char d : decoded)
                Append(text, d);
            return;
        }
        if (c == '<') {
            // No reference: what was read stays, and the tag is read next.
            --m_bufferIndex;
            --m_position;
            break;
        }
        name += char(c);
    }
    if (StrictEntities) {
        m_errorKind = UnknownEntity;
        m_errorToken = cp1252::Decode(name);
        throw EXMLParser(QStringLiteral("Die Zeichen-Referenz \"&%1;\" ist unbekannt!").arg(m_errorToken));
    }
    Append(text, '&');
    for (const char d : name)
        Append(text, d);
}

void TXMLParser::ReadToken(Token &token, bool topLevel)
{
    token.atEnd = false;
    for (;;) {
        token.attributes = false;
        token.text.clear();
        token.tag.clear();
        int c;
        for (;;) {
            c = ReadChar();
            if (c < 0) {
                // Blanks and line breaks after the last element end the file.
                if (topLevel && IsBlank(token.text)) {
                    token.atEnd = true;
                    return;
                }
                RaiseEnd();
            }
            if (c == '<')
                break;
            if (c == '&')
                ReadEntity(token.text);
            else
                Append(token.text, char(c));
        }
        c = ReadChar();
        if (c < 0)
            RaiseEnd();
        if (c == '!' || c == '?') {
            // Declarations, processing instructions, comments: skipped up
            // to the next ">", bounded like a text.
            std::size_t skipped = 0;
            do {
                c = ReadChar();
                if (c < 0)
                    RaiseEnd();
                if (++skipped > MaxTextLength) {
                    m_errorKind = TextTooLong;
                    throw EXMLParser(QStringLiteral("Der Text eines Elements ist zu lang!"));
                }
            } while (c != '>');
            continue;
        }
        if (c == '/') {
            token.tag += '/';
            c = ReadChar();
            if (c < 0)
                RaiseEnd();
        }
        if (!IsNameStart(c))
            RaiseIllegalCharacter(c);
        token.tag += char(c);
        for (;;) {
            c = ReadChar();
            if (c < 0)
                RaiseEnd();
            if (!IsNameChar(c))
                break;
            if (int(token.tag.size()) > MaxNameLength)
                RaiseIllegalCharacter(c);
            token.tag += char(c);
        }
        if (c == '>')
            return;
        if (c == '/') {
            c = ReadChar();
            if (c < 0)
                RaiseEnd();
            if (c != '>')
                RaiseIllegalCharacter(c);
            // An empty element without attributes: skipped.
            continue;
        }
        // Attributes: the token's text is everything up to the next ">".
        token.attributes = true;
        token.text.clear();
        Append(token.text, char(c));
        for (;;) {
            c = ReadChar();
            if (c < 0)
                RaiseEnd();
            if (c == '>')
                return;
            Append(token.text, char(c));
        }
    }
}

int TXMLParser::NumberOf(const std::string &tag) const
{
    const auto found = m_tags.find(tag);
    return found == m_tags.end() ? -1 : found->second;
}

bool TXMLParser::ParseElement(const Token &start, int depth)
{
    const int number = NumberOf(start.tag);
    if (number < 0)
        return false;
    if (depth > MaxDepth) {
        m_errorKind = NestingTooDeep;
        throw EXMLParser(QStringLiteral("Die Elemente sind zu tief verschachtelt!"));
    }
    if (OnStart)
        OnStart(number, start.text);
    if (start.EmptyWithAttributes()) {
        // An empty element with attributes.
        if (OnText)
            OnText(number, start.text);
        if (OnEnd)
            OnEnd(number);
        return true;
    }
    const std::string endTag = '/' + start.tag;
    Token token;
    for (;;) {
        ReadToken(token, false);
        if (token.tag == endTag) {
            if (OnText)
                OnText(number, token.text);
            if (OnEnd)
                OnEnd(number);
            return true;
        }
        if (token.tag[0] == '/') {
            m_errorKind = EndTagMismatch;
            m_errorToken = cp1252::Decode(token.tag);
            throw EXMLParser(QStringLiteral("Das Tag \"<%1>\" ist nicht das End-Tag von \"<%2>\"!")
                                 .arg(m_errorToken, cp1252::Decode(start.tag)));
        }
        if (!ParseElement(token, depth + 1) && !token.EmptyWithAttributes())
            SkipElement(token.tag);
    }
}

// Nested elements of the same name are counted, so the skip ends at the
// element's own end tag; nothing recurses, however deep the content.
void TXMLParser::SkipElement(const std::string &name)
{
    const std::string endTag = '/' + name;
    Token token;
    std::size_t open = 1;
    while (open > 0) {
        ReadToken(token, false);
        if (token.tag == endTag)
            --open;
        else if (token.tag == name && !token.EmptyWithAttributes())
            ++open;
    }
}
