#pragma once

#include "Exception.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QIODevice;

// The parser's own error.
class EXMLParser : public Exception
{
public:
    using Exception::Exception;
};

// The program's own event parser for the exchange files: it reads a stream
// through a fixed buffer, knows only the element names registered with it,
// hands each element's start, text and end to three callbacks, skips
// unknown elements with their content and reports errors with line and
// position. Attributes and empty elements are tolerated.
//
// Texts reach the callbacks as UTF-8, whatever the file's encoding: a
// byte-order mark (UTF-8, UTF-16) decides it, else the encoding of the
// XML declaration (UTF-8, windows-1252, ISO-8859-1, ISO-8859-15 and their
// usual aliases); without either, a byte sequence that is UTF-8 reads as
// such and any other byte as windows-1252. A mark wins over a declaration
// that contradicts it, as an editor that saves the writer's file again as
// UTF-8 keeps the declaration's text. An encoding it cannot read is an
// error of its own kind. CDATA sections are text, a comment ends only at
// "-->", a processing instruction at "?>", a document type declaration at
// the ">" outside its quotes and internal subset; the text around any of
// them stays.
//
// Outside input is bounded: elements nest at most MaxDepth levels, a text,
// an attribute text or a skipped declaration holds at most MaxTextLength
// bytes, and a name at most MaxNameLength characters; each limit is an
// error of its own kind.
class TXMLParser
{
public:
    // The error kinds of ErrorText.
    enum ErrorKind : quint8 {
        NoError = 0,
        UnexpectedEnd = 1,
        IllegalCharacter = 2,
        EndTagMismatch = 3,
        StartTagWithoutEnd = 4, // known to ErrorText, never produced here
        NestingTooDeep = 5,
        TextTooLong = 6,
        UnknownEntity = 7, // only with StrictEntities
        UnknownEncoding = 8, // the declaration names an encoding it cannot read
        EncodingMismatch = 9, // bytes that are no character of the file's encoding
    };

    static constexpr int MaxDepth = 64;
    static constexpr std::size_t MaxTextLength = 16u << 20;
    static constexpr int MaxNameLength = 256;

    using StartCallback = std::function<void(int number, const std::string &text)>;
    using EndCallback = std::function<void(int number)>;
    using TextCallback = std::function<void(int number, const std::string &text)>;

    explicit TXMLParser(int bufferSize);

    void AddTag(const QString &name, int number);
    // "unbekannt" for a number not registered.
    QString TagName(int number) const;

    // An entity reference the table does not know is an error instead of
    // staying as written (the import reads only what the writer writes).
    bool StrictEntities = false;

    StartCallback OnStart;
    EndCallback OnEnd;
    TextCallback OnText;

    // Parses the whole stream from its start; true when an error kind is
    // recorded. Errors are raised (EXMLParser, or the callbacks' own); the
    // caller catches them and asks ErrorText.
    bool Parse(QIODevice &stream);

    // "Fehler in Zeile %d an Position %d", a carriage return, "Grund: "
    // and the reason of the error kind.
    QString ErrorText() const;
    ErrorKind Error() const { return m_errorKind; }
    int Line() const { return m_line; }
    int Position() const { return m_position; }

    // The characters of an encoding that reads one byte as one character,
    // and their UTF-8, made once.
    struct ByteCharacters
    {
        std::array<char32_t, 256> code {};
        std::array<std::array<char, 4>, 256> utf8 {};
        std::array<quint8, 256> size {};
    };

private:
    struct Token
    {
        std::string text;
        std::string tag; // an end tag begins with "/"
        bool atEnd = false; // the stream ended at the top level
        bool attributes = false; // the text is the tag's attribute text
        // An empty element written with attributes ("<a x=\"1\"/>").
        bool EmptyWithAttributes() const { return attributes && !text.empty() && text.back() == '/'; }
    };

    enum class Encoding : quint8 { Undeclared, Utf8, Windows1252, Latin1, Latin9, Utf16LE, Utf16BE };

    int ReadChar();
    // A carriage return starts the next line; a printable character moves
    // along the current one.
    void CountPosition(int c)
    {
        if (c == '\r') {
            ++m_line;
            m_position = 1;
        } else if (c >= 32) {
            ++m_position;
        }
    }
    // Text and names straight from the buffer, a run of bytes at a time,
    // while nothing was given back and the encoding reads each byte as one
    // character: they stop at whatever the character reader must see.
    void ScanText(std::string &text);
    void ScanName(std::string &name);
    int ReadByte();
    void UnreadByte(int byte);
    int DecodeChar();
    int DecodeUtf8(int lead);
    bool FillBuffer();
    void ReadMarkBytes();
    void ReadDeclaration(std::string &content);
    void SetDeclaredEncoding(const std::string &name);
    void SkipComment();
    void SkipInstruction(std::string *content);
    void SkipDeclaration(int first);
    void ReadCData(std::string &text);
    void CountSkipped(std::size_t &skipped);
    [[noreturn]] void RaiseTextTooLong();
    [[noreturn]] void RaiseEncodingMismatch();
    void ReadToken(Token &token, bool topLevel);
    void ReadEntity(std::string &text);
    void KeepReference(std::string &text, const std::u32string &name);
    void Append(std::string &text, int character);
    bool ParseElement(const Token &start, int depth);
    // The token read inside an element of the depth, kept for its buffers.
    Token &TokenAt(int depth);
    void SkipElement(const std::string &name);
    int NumberOf(const std::string &tag) const;
    static std::uint32_t HashOfTag(const char *name, std::size_t length);
    void PlaceTag(std::string name, int number);
    [[noreturn]] void RaiseIllegalCharacter(int c);
    [[noreturn]] void RaiseEnd();

    QIODevice *m_stream = nullptr;
    std::vector<char> m_buffer;
    int m_bufferIndex = 0;
    int m_bufferCount = 0;
    qint64 m_bytesRead = 0;
    int m_line = 1;
    int m_position = 1;
    // Raw bytes read ahead and given back (a mark that was none, the tail
    // of a sequence that was no UTF-8), last one first.
    int m_pending[4] = {};
    int m_pendingCount = 0;
    // A character given back to the reader (-2: none).
    int m_unread = -2;
    Encoding m_encoding = Encoding::Undeclared;
    bool m_marked = false; // a byte-order mark set the encoding
    std::size_t m_charsRead = 0;
    QString m_errorToken;
    ErrorKind m_errorKind = NoError;
    // Every element's name is looked up, twice a field in an import: open
    // addressing in a table kept at most a quarter full, so a look-up is a
    // hash of a few bytes and, as a rule, one comparison.
    struct TagSlot
    {
        std::string name;
        int number = -1; // -1: empty
    };
    std::vector<TagSlot> m_tagSlots;
    std::size_t m_tagCount = 0;
    std::vector<Token> m_tokens;
    const ByteCharacters *m_windows1252;
    const ByteCharacters *m_latin1;
    const ByteCharacters *m_latin9;
    std::map<int, QString> m_names;
};

// The replacement of an entity reference (its name without "&" and ";"),
// in UTF-8: a decimal or hexadecimal character reference gives the
// character XML defines, except that 128 to 159 give the windows-1252
// characters of those bytes (the writer writes every byte from 128 on as
// its number); the named entities give their characters. Anything else,
// a number that is no XML character included, stays as it was written.
std::string DecodeXMLEntity(const std::string &name);
