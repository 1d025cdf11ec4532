#include "XMLParser.h"

#include "Cp1252.h"
#include "ProgressIndicator.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <iterator>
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
// The declaration is a line; the rest of a long instruction is skipped.
constexpr std::size_t MaxDeclarationLength = 1024;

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

bool IsXMLCharacter(long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

QString CharacterText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// A character of a message: printable ones as they are, others by code.
QString ShownCharacter(int c)
{
    if (c < 32 || c == 127)
        return QStringLiteral("#%1").arg(c);
    return CharacterText(char32_t(c));
}

// ISO-8859-15 is Latin-1 but for eight places.
char32_t Latin9Character(int byte)
{
    switch (byte) {
    case 0xA4:
        return 0x20AC;
    case 0xA6:
        return 0x160;
    case 0xA8:
        return 0x161;
    case 0xB4:
        return 0x17D;
    case 0xB8:
        return 0x17E;
    case 0xBC:
        return 0x152;
    case 0xBD:
        return 0x153;
    case 0xBE:
        return 0x178;
    default:
        return char32_t(byte);
    }
}

// The character of a reference's name; false when it stays as written.
bool EntityCharacter(const std::string &name, char32_t &character)
{
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::size_t first = hex ? 2 : 1;
        if (first >= name.size())
            return false;
        long value = 0;
        for (std::size_t i = first; i < name.size(); ++i) {
            const char c = name[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            value = value * (hex ? 16 : 10) + digit;
            if (value > 0x10FFFF)
                return false;
        }
        // The writer writes each windows-1252 byte from 128 on as its number.
        if (value >= 128 && value <= 159) {
            character = cp1252::CharOf(static_cast<unsigned char>(value));
            return true;
        }
        if (!IsXMLCharacter(value))
            return false;
        character = char32_t(value);
        return true;
    }
    const auto found = EntityTable().find(name);
    if (found == EntityTable().end())
        return false;
    character = cp1252::CharOf(found->second);
    return true;
}

// The characters of the encodings that read one byte as one character, and
// their UTF-8, made once: reading then costs a look-up, not a conversion.
using ByteCharacters = TXMLParser::ByteCharacters;

template<typename Decode> ByteCharacters MakeByteCharacters(Decode decode)
{
    ByteCharacters table;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = decode(b);
        std::string bytes;
        AppendUtf8(bytes, c);
        table.code[std::size_t(b)] = c;
        table.size[std::size_t(b)] = quint8(bytes.size());
        std::copy(bytes.begin(), bytes.end(), table.utf8[std::size_t(b)].begin());
    }
    return table;
}

const ByteCharacters &Windows1252Characters()
{
    static const ByteCharacters table
        = MakeByteCharacters([](int b) { return char32_t(cp1252::CharOf(static_cast<unsigned char>(b))); });
    return table;
}

const ByteCharacters &Latin1Characters()
{
    static const ByteCharacters table = MakeByteCharacters([](int b) { return char32_t(b); });
    return table;
}

const ByteCharacters &Latin9Characters()
{
    static const ByteCharacters table = MakeByteCharacters([](int b) { return Latin9Character(b); });
    return table;
}

// Bytes that are text as they stand and move the position by one: the
// printable ASCII characters but the two that start markup.
constexpr std::array<bool, 256> PlainTextBytes = [] {
    std::array<bool, 256> plain {};
    for (int b = 32; b < 128; ++b)
        plain[std::size_t(b)] = b != '<' && b != '&';
    return plain;
}();

constexpr std::array<bool, 256> NameBytes = [] {
    std::array<bool, 256> name {};
    for (int b = 0; b < 128; ++b)
        name[std::size_t(b)] = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || b == '_' || b == ':' || b == '-' || b == '.';
    return name;
}();

std::string AsciiName(const std::u32string &name)
{
    std::string ascii;
    for (const char32_t c : name) {
        if (c >= 0x80)
            return std::string();
        ascii += char(c);
    }
    return ascii;
}

} // namespace

std::string DecodeXMLEntity(const std::string &name)
{
    char32_t character = 0;
    if (!EntityCharacter(name, character))
        return '&' + name + ';';
    std::string text;
    AppendUtf8(text, character);
    return text;
}

TXMLParser::TXMLParser(int bufferSize)
    : m_buffer(std::size_t(bufferSize > 0 ? bufferSize : 1))
    , m_tokens(std::size_t(MaxDepth) + 1)
    , m_windows1252(&Windows1252Characters())
    , m_latin1(&Latin1Characters())
    , m_latin9(&Latin9Characters())
{ }

void TXMLParser::AddTag(const QString &name, int number)
{
    m_names[number] = name;
    // A negative number is what an unknown element gets anyway.
    if (number < 0)
        return;
    if ((m_tagCount + 1) * 4 > m_tagSlots.size()) {
        std::vector<TagSlot> old = std::move(m_tagSlots);
        m_tagSlots.assign(std::max<std::size_t>(64, old.size() * 2), TagSlot {});
        m_tagCount = 0;
        for (TagSlot &slot : old) {
            if (slot.number >= 0)
                PlaceTag(std::move(slot.name), slot.number);
        }
    }
    PlaceTag(name.toStdString(), number);
}

std::uint32_t TXMLParser::HashOfTag(const char *name, std::size_t length)
{
    // The length and four of the bytes, mixed: every element's name is
    // hashed, and names differ in these as a rule. Those that do not are
    // told apart by the comparison after.
    if (length == 0)
        return 0;
    const auto byte = [name](std::size_t i) { return std::uint32_t(std::uint8_t(name[i])); };
    std::uint32_t hash = std::uint32_t(length) * 0x9e3779b1u;
    hash ^= byte(0) | byte(length - 1) << 8 | byte(length / 2) << 16 | byte(length > 1 ? 1 : 0) << 24;
    hash ^= hash >> 15;
    hash *= 0x2c1b3c6du;
    hash ^= hash >> 12;
    return hash;
}

void TXMLParser::PlaceTag(std::string name, int number)
{
    const std::size_t mask = m_tagSlots.size() - 1;
    for (std::size_t i = HashOfTag(name.data(), name.size()) & mask;; i = (i + 1) & mask) {
        TagSlot &slot = m_tagSlots[i];
        if (slot.number < 0) {
            slot.name = std::move(name);
            slot.number = number;
            ++m_tagCount;
            return;
        }
        if (slot.name == name) {
            // Registered again: the later number holds.
            slot.number = number;
            return;
        }
    }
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
    case UnknownEncoding:
        reason = QStringLiteral("Unbekannte Kodierung \"%1\"!").arg(m_errorToken);
        break;
    case EncodingMismatch:
        reason = QStringLiteral("Ungültige Zeichen für die Kodierung \"%1\"!").arg(m_errorToken);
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
    m_pendingCount = 0;
    m_unread = -2;
    m_charsRead = 0;
    m_errorKind = NoError;
    m_errorToken.clear();
    if (!stream.isSequential())
        stream.seek(0);
    ReadMarkBytes();
    Token token;
    for (;;) {
        ReadToken(token, true);
        if (token.atEnd)
            break;
        if (!token.tag.empty() && token.tag[0] == '/') {
            m_errorKind = EndTagMismatch;
            m_errorToken = QString::fromStdString(token.tag);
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

// The next raw byte, or -1 at the end of the stream.
int TXMLParser::ReadByte()
{
    if (m_pendingCount > 0)
        return m_pending[--m_pendingCount];
    if (m_bufferIndex >= m_bufferCount && !FillBuffer())
        return -1;
    return static_cast<unsigned char>(m_buffer[std::size_t(m_bufferIndex++)]);
}

void TXMLParser::UnreadByte(int byte)
{
    if (m_pendingCount < int(std::size(m_pending)))
        m_pending[m_pendingCount++] = byte;
}

// A byte-order mark decides the encoding; any other first bytes are read
// again as the document's.
void TXMLParser::ReadMarkBytes()
{
    m_encoding = Encoding::Undeclared;
    m_marked = false;
    static constexpr struct
    {
        unsigned char bytes[3];
        int size;
        Encoding encoding;
    } marks[] = {
        { { 0xEF, 0xBB, 0xBF }, 3, Encoding::Utf8 },
        { { 0xFF, 0xFE, 0 }, 2, Encoding::Utf16LE },
        { { 0xFE, 0xFF, 0 }, 2, Encoding::Utf16BE },
    };
    int head[3] = {};
    int count = 0;
    for (int byte; count < 3 && (byte = ReadByte()) >= 0;)
        head[count++] = byte;
    int used = 0;
    for (const auto &mark : marks) {
        if (count >= mark.size && std::equal(mark.bytes, mark.bytes + mark.size, head)) {
            m_encoding = mark.encoding;
            m_marked = true;
            used = mark.size;
            break;
        }
    }
    for (int i = count - 1; i >= used; --i)
        UnreadByte(head[i]);
}

void TXMLParser::RaiseEncodingMismatch()
{
    m_errorKind = EncodingMismatch;
    switch (m_encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        m_errorToken = QStringLiteral("UTF-16");
        break;
    default:
        m_errorToken = QStringLiteral("UTF-8");
        break;
    }
    throw EXMLParser(
        QStringLiteral("Die Datei ist nicht in der Kodierung \"%1\" geschrieben!").arg(m_errorToken));
}

// The rest of a UTF-8 sequence. Without a declared encoding a lead byte
// that starts none is a windows-1252 character (the format's own code
// page) and the bytes after it are read again.
int TXMLParser::DecodeUtf8(int lead)
{
    int need = 0;
    char32_t character = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        character = char32_t(lead & 0x1F);
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        character = char32_t(lead & 0x0F);
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        character = char32_t(lead & 0x07);
        minimum = 0x10000;
    }
    int taken[3] = {};
    int count = 0;
    bool valid = need > 0;
    while (valid && count < need) {
        const int next = ReadByte();
        if (next < 0) {
            valid = false;
        } else if ((next & 0xC0) != 0x80) {
            UnreadByte(next);
            valid = false;
        } else {
            taken[count++] = next;
            character = (character << 6) | char32_t(next & 0x3F);
        }
    }
    if (valid && (character < minimum || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000)))
        valid = false;
    if (valid)
        return int(character);
    if (m_encoding == Encoding::Utf8)
        RaiseEncodingMismatch();
    for (int i = count - 1; i >= 0; --i)
        UnreadByte(taken[i]);
    return cp1252::CharOf(static_cast<unsigned char>(lead));
}

// The next character of the document in its encoding, or -1 at its end.
int TXMLParser::DecodeChar()
{
    const int byte = ReadByte();
    if (byte < 0)
        return -1;
    switch (m_encoding) {
    case Encoding::Undeclared:
    case Encoding::Utf8:
        return byte < 0x80 ? byte : DecodeUtf8(byte);
    case Encoding::Windows1252:
        return int(m_windows1252->code[std::size_t(byte)]);
    case Encoding::Latin1:
        return byte;
    case Encoding::Latin9:
        return int(m_latin9->code[std::size_t(byte)]);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        auto unit = [this](int low) {
            const int high = ReadByte();
            if (high < 0)
                RaiseEncodingMismatch();
            return m_encoding == Encoding::Utf16LE ? (low | (high << 8)) : ((low << 8) | high);
        };
        const int first = unit(byte);
        if (first >= 0xDC00 && first < 0xE000)
            RaiseEncodingMismatch();
        if (first < 0xD800 || first >= 0xE000)
            return first;
        const int low = ReadByte();
        if (low < 0)
            RaiseEncodingMismatch();
        const int second = unit(low);
        if (second < 0xDC00 || second >= 0xE000)
            RaiseEncodingMismatch();
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }
    }
    return byte;
}

// The next character, or -1 at the end of the stream.
int TXMLParser::ReadChar()
{
    // ASCII straight from the buffer, in every encoding but UTF-16.
    if (m_unread == -2 && m_pendingCount == 0 && m_bufferIndex < m_bufferCount
        && m_encoding != Encoding::Utf16LE && m_encoding != Encoding::Utf16BE) {
        const auto byte = static_cast<unsigned char>(m_buffer[std::size_t(m_bufferIndex)]);
        if (byte < 0x80) {
            ++m_bufferIndex;
            ++m_charsRead;
            CountPosition(byte);
            return byte;
        }
    }
    int c;
    if (m_unread != -2) {
        c = m_unread;
        m_unread = -2;
    } else {
        c = DecodeChar();
        if (c < 0)
            return -1;
        ++m_charsRead;
    }
    CountPosition(c);
    return c;
}

void TXMLParser::ScanText(std::string &text)
{
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE)
        return;
    // Without a table only ASCII stands for itself; the rest is the
    // decoder's.
    const ByteCharacters *table = m_encoding == Encoding::Windows1252 ? m_windows1252
        : m_encoding == Encoding::Latin1                              ? m_latin1
        : m_encoding == Encoding::Latin9                              ? m_latin9
                                                                      : nullptr;
    while (m_unread == -2 && m_pendingCount == 0) {
        if (m_bufferIndex >= m_bufferCount && !FillBuffer())
            return;
        const auto *begin = reinterpret_cast<const unsigned char *>(m_buffer.data());
        const unsigned char *p = begin + m_bufferIndex;
        const unsigned char *const end = begin + m_bufferCount;
        const auto stop = [&] { m_bufferIndex = int(p - begin); };
        while (p < end) {
            // The character that would make the text too long is the
            // reader's, which says so.
            if (text.size() >= MaxTextLength)
                return stop();
            const std::size_t room = MaxTextLength - text.size();
            const unsigned char *const limit = std::size_t(end - p) > room ? p + room : end;
            const unsigned char *run = p;
            while (run < limit && PlainTextBytes[*run])
                ++run;
            if (run > p) {
                text.append(reinterpret_cast<const char *>(p), std::size_t(run - p));
                m_position += int(run - p);
                m_charsRead += std::size_t(run - p);
                p = run;
                continue;
            }
            const unsigned char b = *p;
            if (b == '<' || b == '&')
                return stop();
            if (b < 0x80) {
                text += char(b);
                if (b == '\r') {
                    ++m_line;
                    m_position = 1;
                }
            } else if (table) {
                text.append(table->utf8[b].data(), table->size[b]);
                ++m_position;
            } else {
                return stop();
            }
            ++m_charsRead;
            ++p;
        }
        stop();
    }
}

void TXMLParser::ScanName(std::string &name)
{
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE)
        return;
    while (m_unread == -2 && m_pendingCount == 0) {
        if (m_bufferIndex >= m_bufferCount && !FillBuffer())
            return;
        const auto *begin = reinterpret_cast<const unsigned char *>(m_buffer.data());
        const unsigned char *p = begin + m_bufferIndex;
        const unsigned char *const end = begin + m_bufferCount;
        // A name one too long is the reader's, which refuses it.
        const std::size_t room
            = int(name.size()) <= MaxNameLength ? std::size_t(MaxNameLength) + 1 - name.size() : 0;
        const unsigned char *const limit = std::size_t(end - p) > room ? p + room : end;
        while (p < limit && NameBytes[*p])
            ++p;
        const std::size_t taken = std::size_t(p - (begin + m_bufferIndex));
        name.append(m_buffer.data() + m_bufferIndex, taken);
        m_position += int(taken);
        m_charsRead += taken;
        m_bufferIndex = int(p - begin);
        if (p < end)
            return;
    }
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

void TXMLParser::RaiseTextTooLong()
{
    m_errorKind = TextTooLong;
    throw EXMLParser(QStringLiteral("Der Text eines Elements ist zu lang!"));
}

void TXMLParser::Append(std::string &text, int character)
{
    if (text.size() >= MaxTextLength)
        RaiseTextTooLong();
    AppendUtf8(text, char32_t(character));
}

void TXMLParser::CountSkipped(std::size_t &skipped)
{
    if (++skipped > MaxTextLength)
        RaiseTextTooLong();
}

void TXMLParser::ReadEntity(std::string &text)
{
    std::u32string name;
    for (;;) {
        if (int(name.size()) == MaxEntityName)
            break;
        const int c = ReadChar();
        if (c < 0)
            RaiseEnd();
        if (c == ';') {
            char32_t character = 0;
            if (EntityCharacter(AsciiName(name), character)) {
                Append(text, int(character));
                return;
            }
            KeepReference(text, name);
            Append(text, ';');
            return;
        }
        if (c == '<') {
            // No reference: what was read stays, and the tag is read next.
            m_unread = c;
            --m_position;
            break;
        }
        name += char32_t(c);
    }
    KeepReference(text, name);
}

// A reference that names nothing stays as written, or is an error with
// strict entities.
void TXMLParser::KeepReference(std::string &text, const std::u32string &name)
{
    if (StrictEntities) {
        m_errorKind = UnknownEntity;
        m_errorToken = QString::fromStdU32String(name);
        throw EXMLParser(QStringLiteral("Die Zeichen-Referenz \"&%1;\" ist unbekannt!").arg(m_errorToken));
    }
    Append(text, '&');
    for (const char32_t d : name)
        Append(text, int(d));
}

// A processing instruction up to "?>"; the declaration's content is kept
// (its first MaxDeclarationLength characters).
void TXMLParser::SkipInstruction(std::string *content)
{
    std::size_t skipped = 0;
    int previous = 0;
    for (;;) {
        const int c = ReadChar();
        if (c < 0)
            RaiseEnd();
        CountSkipped(skipped);
        if (previous == '?' && c == '>')
            break;
        if (content && content->size() < MaxDeclarationLength && c < 0x80)
            *content += char(c);
        previous = c;
    }
    if (content && !content->empty() && content->back() == '?')
        content->pop_back();
}

// The XML declaration: only its encoding matters here.
void TXMLParser::ReadDeclaration(std::string &content)
{
    if (content.compare(0, 3, "xml") != 0
        || (content.size() > 3 && static_cast<unsigned char>(content[3]) > ' '))
        return;
    const std::size_t key = content.find("encoding", 3);
    if (key == std::string::npos)
        return;
    std::size_t at = key + 8;
    auto skipBlanks = [&] {
        while (at < content.size() && static_cast<unsigned char>(content[at]) <= ' ')
            ++at;
    };
    skipBlanks();
    if (at >= content.size() || content[at] != '=')
        return;
    ++at;
    skipBlanks();
    if (at >= content.size() || (content[at] != '"' && content[at] != '\''))
        return;
    const char quote = content[at++];
    const std::size_t end = content.find(quote, at);
    if (end == std::string::npos)
        return;
    SetDeclaredEncoding(content.substr(at, end - at));
}

void TXMLParser::SetDeclaredEncoding(const std::string &name)
{
    if (m_marked)
        return;
    std::string lower;
    for (const char c : name)
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // "ISO_8859-1" is an alias of its own.
    lower.erase(std::remove(lower.begin(), lower.end(), '_'), lower.end());
    static const std::unordered_map<std::string, Encoding> known {
        { "utf-8", Encoding::Utf8 },
        { "utf8", Encoding::Utf8 },
        { "us-ascii", Encoding::Utf8 },
        { "ascii", Encoding::Utf8 },
        { "windows-1252", Encoding::Windows1252 },
        { "cp1252", Encoding::Windows1252 },
        { "x-cp1252", Encoding::Windows1252 },
        { "iso-8859-1", Encoding::Latin1 },
        { "iso8859-1", Encoding::Latin1 },
        { "latin1", Encoding::Latin1 },
        { "latin-1", Encoding::Latin1 },
        { "l1", Encoding::Latin1 },
        { "iso-8859-15", Encoding::Latin9 },
        { "iso8859-15", Encoding::Latin9 },
        { "latin9", Encoding::Latin9 },
        { "latin-9", Encoding::Latin9 },
        { "l9", Encoding::Latin9 },
    };
    const auto found = known.find(lower);
    if (found == known.end()) {
        m_errorKind = UnknownEncoding;
        m_errorToken = QString::fromLatin1(name.data(), qsizetype(name.size()));
        throw EXMLParser(QStringLiteral("Die Kodierung \"%1\" kann nicht gelesen werden!").arg(m_errorToken));
    }
    m_encoding = found->second;
}

// A comment, after "<!--": it ends only at "-->".
void TXMLParser::SkipComment()
{
    std::size_t skipped = 0;
    int dashes = 0;
    for (;;) {
        const int c = ReadChar();
        if (c < 0)
            RaiseEnd();
        CountSkipped(skipped);
        if (c == '>' && dashes >= 2)
            return;
        dashes = c == '-' ? dashes + 1 : 0;
    }
}

// A declaration after "<!" (a document type above all), from its first
// character: it ends at the ">" outside quotes and outside its internal
// subset in brackets; comments inside it are skipped as comments.
void TXMLParser::SkipDeclaration(int c)
{
    std::size_t skipped = 0;
    int quote = 0;
    int depth = 0;
    int recent[3] = {};
    for (;;) {
        if (c < 0)
            RaiseEnd();
        CountSkipped(skipped);
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0)
                --depth;
        } else if (c == '>' && depth == 0) {
            return;
        } else if (c == '-' && recent[2] == '-' && recent[1] == '!' && recent[0] == '<') {
            SkipComment();
            c = 0;
        }
        recent[0] = recent[1];
        recent[1] = recent[2];
        recent[2] = c;
        c = ReadChar();
    }
}

// A CDATA section, after "<![CDATA[": its characters are text as they
// stand, up to "]]>".
void TXMLParser::ReadCData(std::string &text)
{
    int brackets = 0;
    for (;;) {
        const int c = ReadChar();
        if (c < 0)
            RaiseEnd();
        if (c == '>' && brackets >= 2) {
            text.resize(text.size() - 2);
            return;
        }
        Append(text, c);
        brackets = c == ']' ? brackets + 1 : 0;
    }
}

void TXMLParser::ReadToken(Token &token, bool topLevel)
{
    token.atEnd = false;
    token.attributes = false;
    token.text.clear();
    token.tag.clear();
    for (;;) {
        int c;
        for (;;) {
            ScanText(token.text);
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
                Append(token.text, c);
        }
        c = ReadChar();
        if (c < 0)
            RaiseEnd();
        // Instructions, comments, declarations: skipped, and the text
        // around them goes on; a CDATA section is text.
        if (c == '?') {
            if (m_charsRead == 2) {
                std::string content;
                SkipInstruction(&content);
                ReadDeclaration(content);
            } else {
                SkipInstruction(nullptr);
            }
            continue;
        }
        if (c == '!') {
            c = ReadChar();
            if (c == '-') {
                c = ReadChar();
                if (c == '-')
                    SkipComment();
                else
                    SkipDeclaration(c);
                continue;
            }
            if (c == '[') {
                static constexpr char cdata[] = "CDATA[";
                std::size_t i = 0;
                for (; cdata[i] != '\0'; ++i) {
                    c = ReadChar();
                    if (c != cdata[i])
                        break;
                }
                if (cdata[i] == '\0')
                    ReadCData(token.text);
                else
                    SkipDeclaration(c);
                continue;
            }
            SkipDeclaration(c);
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
            ScanName(token.tag);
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
            // An empty element without attributes: skipped, and a new token
            // begins.
            token.text.clear();
            token.tag.clear();
            continue;
        }
        // Attributes: the token's text is everything up to the next ">".
        token.attributes = true;
        token.text.clear();
        Append(token.text, c);
        for (;;) {
            c = ReadChar();
            if (c < 0)
                RaiseEnd();
            if (c == '>')
                return;
            Append(token.text, c);
        }
    }
}

int TXMLParser::NumberOf(const std::string &tag) const
{
    if (m_tagSlots.empty())
        return -1;
    const std::size_t mask = m_tagSlots.size() - 1;
    for (std::size_t i = HashOfTag(tag.data(), tag.size()) & mask;; i = (i + 1) & mask) {
        const TagSlot &slot = m_tagSlots[i];
        if (slot.number < 0)
            return -1;
        if (slot.name == tag)
            return slot.number;
    }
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
    Token &token = TokenAt(depth);
    const auto isEndTag = [&start](const std::string &tag) {
        return tag.size() == start.tag.size() + 1 && tag[0] == '/'
            && tag.compare(1, std::string::npos, start.tag) == 0;
    };
    for (;;) {
        ReadToken(token, false);
        if (isEndTag(token.tag)) {
            if (OnText)
                OnText(number, token.text);
            if (OnEnd)
                OnEnd(number);
            return true;
        }
        if (token.tag[0] == '/') {
            m_errorKind = EndTagMismatch;
            m_errorToken = QString::fromStdString(token.tag);
            throw EXMLParser(QStringLiteral("Das Tag \"<%1>\" ist nicht das End-Tag von \"<%2>\"!")
                                 .arg(m_errorToken, QString::fromStdString(start.tag)));
        }
        if (!ParseElement(token, depth + 1) && !token.EmptyWithAttributes())
            SkipElement(token.tag);
    }
}

TXMLParser::Token &TXMLParser::TokenAt(int depth)
{
    // Made at the start, never grown: the elements around hold theirs.
    return m_tokens[std::size_t(depth)];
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
