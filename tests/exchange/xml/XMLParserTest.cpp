/*
 * Drives an XML parser, TXMLParser, over in-memory byte strings and compares what it reports
 * through its callbacks, its return value, its exceptions and its error state. Most tests go
 * through the Parse helper, which builds a parser with three known tags, attaches a Recorder, runs
 * it once and hands back a Result by value. Tests that need other tags, strict mode or a second
 * run build the parser themselves. Tags have to be registered and callbacks attached before
 * parsing starts. The parser's Parse returns true on failure, so success is checked as false.
 */
#include "XMLParser.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>
#include <vector>

namespace {

// The callbacks as lines: "S a [text]", "T a [text]", "E a".
struct Recorder
{
    // The callbacks stored in the parser keep this object's address and a reference to the parser.
    // The Recorder must therefore not be copied or moved, and it has to live as long as the parser
    // can still run.
    explicit Recorder(TXMLParser &parser)
    {
        // The number is turned back into a name with TagName, so a recorded line checks the number
        // and the reverse lookup at once.
        parser.OnStart = [this, &parser](int n, const std::string &text) {
            events.push_back("S " + parser.TagName(n).toStdString() + " [" + text + "]");
        };
        parser.OnText = [this, &parser](int n, const std::string &text) {
            events.push_back("T " + parser.TagName(n).toStdString() + " [" + text + "]");
        };
        parser.OnEnd = [this, &parser](int n) { events.push_back("E " + parser.TagName(n).toStdString()); };
    }
    std::vector<std::string> events;
};

std::unique_ptr<TXMLParser> MakeParser(int bufferSize)
{
    // Only these three names are known; any other element, such as the "x" used in several inputs,
    // is skipped with its content. The numbers matter too: one test asks for tag 1 by number and
    // relies on 99 being free.
    auto parser = std::make_unique<TXMLParser>(bufferSize);
    parser->AddTag(QStringLiteral("root"), 0);
    parser->AddTag(QStringLiteral("a"), 1);
    parser->AddTag(QStringLiteral("b"), 2);
    return parser;
}

struct Result
{
    // Holds the callbacks up to the failure when parsing stops early, because they are copied
    // after the exception has been caught.
    std::vector<std::string> events;
    bool failed = false;
    // Two texts joined by "|": the parser's own ErrorText, then the message of the exception. It
    // stays empty unless an exception was thrown.
    QString error;
    TXMLParser::ErrorKind kind = TXMLParser::NoError;
};

Result Parse(const QByteArray &bytes, int bufferSize = 2048)
{
    auto parser = MakeParser(bufferSize);
    Recorder recorder(*parser);
    // QBuffer works on a non-const array that it does not own, so the const input is copied into a
    // local declared before the buffer, which therefore outlives it.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Result result;
    try {
        // A failure can arrive as a true return value or as an exception; both end up in the same
        // flag.
        result.failed = parser->Parse(buffer);
    } catch (const EXMLParser &error) {
        result.failed = true;
        result.error = parser->ErrorText() + QLatin1Char('|') + error.message();
    }
    result.kind = parser->Error();
    result.events = recorder.events;
    return result;
}

// Each piece aims at one rule: a reference inside text, a registered "a" hidden inside an
// unregistered "x", an "x" nested in an "x", attributes with and without content, an empty element
// and text after the last child.
const QByteArray Document = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
                            "<!-- ein Kommentar -->\r\n"
                            "<root>\r\n"
                            "  <a>eins &amp; zwei</a>\r\n"
                            "  <x><a>verborgen</a><x>tief</x></x>\r\n"
                            "  <b x=\"1\">drei</b>\r\n"
                            "  <b/>\r\n"
                            "  <a y=\"2\"/>\r\n"
                            "  danach\r\n"
                            "</root>";

// The bracket after "S" holds the parent's text before the tag, or the tag's attributes if it has
// some: the line break before the first "b" is therefore not reported. The skipped "x" leaves no
// line, and neither does the empty "b" without attributes. The empty "a" with attributes gives all
// three lines, its attribute text keeping the slash and serving as its content as well. "T root"
// carries only what follows the last child.
const std::vector<std::string> DocumentEvents = {
    // The text before the root: the line breaks around the comment.
    "S root [\r\n\r\n]",
    "S a [\r\n  ]",
    "T a [eins & zwei]",
    "E a",
    "S b [ x=\"1\"]",
    "T b [drei]",
    "E b",
    "S a [ y=\"2\"/]",
    "T a [ y=\"2\"/]",
    "E a",
    "T root [\r\n  danach\r\n]",
    "E root",
};

// The document cut at every place into buffers of every size, with and
// without line breaks after the root's ">": the same events every time.
TEST(XMLParserTest, EveryBufferBoundaryGivesTheSameEvents)
{
    for (const QByteArray &tail :
        { QByteArray(), QByteArray("\r\n"), QByteArray("\r\n\r\n  \t"), QByteArray("\n") }) {
        const QByteArray document = Document + tail;
        // Size 1 refills after each byte, so every token is split everywhere; the last size is one
        // more than the document, so that it fits with room to spare.
        for (int size = 1; size <= document.size() + 1; ++size) {
            const Result result = Parse(document, size);
            ASSERT_FALSE(result.failed) << "buffer " << size << ": " << result.error.toStdString();
            ASSERT_EQ(result.events, DocumentEvents) << "buffer " << size;
        }
    }
}

TEST(XMLParserTest, ReferencesGiveTheirCharactersOrStayAsWritten)
{
    const struct
    {
        // The name is passed without "&" and ";"; where it cannot be decoded, the result has both
        // put back, as "nix" becomes "&nix;".
        const char *name;
        // The numbers sit at the edges. 159 is the last one read as windows-1252 and 160 the first
        // one that stands for itself. 300 must not be cut down to a byte, which would give 300 -
        // 256 = 44, a comma. xD800 is a surrogate, and x110000 is one past the last Unicode
        // character, x10FFFF. The hexadecimal mark is a small "x" only, and one stray letter, as
        // in "#12a", spoils the whole number.
        const char *text; // UTF-8
    } cases[] = {
        { "#252", "ü" },
        { "#xFC", "ü" },
        { "#xfc", "ü" },
        { "#8364", "€" },
        { "#x20AC", "€" },
        { "#x1F600", "\xF0\x9F\x98\x80" },
        { "#10", "\n" },
        { "#32", " " },
        { "#x41", "A" },
        // The writer writes every byte from 128 on as its number: 128 to
        // 159 are the windows-1252 characters, not C1 controls.
        { "#128", "€" },
        { "#x80", "€" },
        { "#150", "–" },
        { "#159", "Ÿ" },
        { "#160", "\xC2\xA0" },
        { "#300", "Ĭ" },
        { "auml", "ä" },
        { "Auml", "Ä" },
        { "amp", "&" },
        // No XML character, no number, no known name: as written.
        { "#0", "&#0;" },
        { "#1", "&#1;" },
        { "#xD800", "&#xD800;" },
        { "#x110000", "&#x110000;" },
        { "#99999999", "&#99999999;" },
        { "#X41", "&#X41;" },
        { "#x", "&#x;" },
        { "#12a", "&#12a;" },
        { "AUML", "&AUML;" },
        { "nix", "&nix;" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeXMLEntity(c.name), std::string(c.text)) << c.name;

    // The same decoding inside running text: "&lt;" and "&amp;" become plain characters and are
    // not read again as markup or as the start of a reference.
    const Result result = Parse("<a>&#252;&auml;&#xFC;&#300;&nix;&lt;&amp;x</a>");
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.events[1], "T a [üäüĬ&nix;<&x]");
    // A reference cut short by a tag stays as written; the tag is read.
    EXPECT_EQ(Parse("<a>A &B<b>c</b></a>").events[1], "S b [A &B]");
}

// The text of one element "a" in the file's encoding, as the callbacks
// get it (UTF-8).
TEST(XMLParserTest, TheEncodingComesFromTheMarkOrTheDeclaration)
{
    const struct
    {
        const char *what;
        // The UTF-16 inputs give their length explicitly, since they contain zero bytes at which a
        // plain literal would end: 2 bytes of mark plus 9 units make 20, 2 plus 8 make 18.
        QByteArray bytes;
        // The order of precedence shows in the rows: a mark beats a contradicting declaration, and
        // without either, bytes that are not valid UTF-8 are read as windows-1252. Byte A4 tells
        // two close encodings apart, being "¤" in ISO-8859-1 and "€" in ISO-8859-15.
        const char *text;
    } cases[] = {
        { "UTF-8 with mark and declaration",
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>Probem\xC3\xBCller "
            "\xE2\x82\xAC</a>",
            "Probemüller €" },
        { "mark over the writer's declaration",
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a>M\xC3\xBCller</a>",
            "Müller" },
        { "windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>M\xFCller \x80 \x96</a>",
            "Müller € –" },
        { "cp1252 in single quotes", "<?xml version='1.0' encoding='CP1252' ?><a>\x80</a>", "€" },
        { "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>M\xFCller \xA4</a>", "Müller ¤" },
        { "ISO_8859-1 alias", "<?xml version=\"1.0\" encoding=\"ISO_8859-1\"?><a>\xE4</a>", "ä" },
        { "ISO-8859-15", "<?xml version=\"1.0\" encoding=\"iso-8859-15\"?><a>5 \xA4 \xBD \xFC</a>",
            "5 € œ ü" },
        { "undeclared UTF-8", "<a>M\xC3\xBCller</a>", "Müller" },
        { "undeclared windows-1252 bytes", "<a>M\xFCller \x80</a>", "Müller €" },
        { "UTF-16LE with mark", QByteArray("\xFF\xFE<\0a\0>\0\xFC\0\xAC\x20<\0/\0a\0>\0", 20), "ü€" },
        { "UTF-16BE with mark", QByteArray("\xFE\xFF\0<\0a\0>\0\xFC\0<\0/\0a\0>", 18), "ü" },
    };
    for (const auto &c : cases) {
        const Result result = Parse(c.bytes);
        ASSERT_FALSE(result.failed) << c.what << ": " << result.error.toStdString();
        // Start, text and end: the mark and the declaration must not show up as events. The
        // assertion also guards the index below.
        ASSERT_EQ(result.events.size(), 3u) << c.what;
        EXPECT_EQ(result.events[1], std::string("T a [") + c.text + "]") << c.what;
    }
    // The byte-wise buffer boundaries change nothing in a multi-byte text.
    const QByteArray utf8 = "\xEF\xBB\xBF<a>\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80</a>";
    // The small sizes cut through the three-byte mark as well as through characters of two, three
    // and four bytes, so partial sequences have to be carried over to the next refill.
    for (int size = 1; size <= utf8.size(); ++size)
        EXPECT_EQ(Parse(utf8, size).events.at(1), "T a [ü€\xF0\x9F\x98\x80]") << size;
}

TEST(XMLParserTest, AnEncodingItCannotReadIsAClearError)
{
    // The declaration is 42 characters long, so the failure is reported at 43, before the line
    // break is read.
    const Result unknown = Parse("<?xml version=\"1.0\" encoding=\"EBCDIC-DE\"?>\r\n<a>x</a>");
    EXPECT_TRUE(unknown.failed);
    EXPECT_EQ(unknown.kind, TXMLParser::UnknownEncoding);
    EXPECT_EQ(unknown.error.toStdString(),
        "Fehler in Zeile 1 an Position 43\rGrund: Unbekannte Kodierung \"EBCDIC-DE\"!|Die Kodierung "
        "\"EBCDIC-DE\" kann nicht gelesen werden!");
    const Result wrong = Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>M\xFCller</a>");
    EXPECT_TRUE(wrong.failed);
    EXPECT_EQ(wrong.kind, TXMLParser::EncodingMismatch);
    EXPECT_EQ(wrong.error.toStdString(),
        "Fehler in Zeile 2 an Position 5\rGrund: Ungültige Zeichen für die Kodierung \"UTF-8\"!|Die Datei "
        "ist "
        "nicht in der Kodierung \"UTF-8\" geschrieben!");
    // The unit after "<a>" is DC00, a low surrogate without its high half.
    EXPECT_EQ(
        Parse(QByteArray("\xFF\xFE<\0a\0>\0\x00\xDC<\0/\0a\0>\0", 18)).kind, TXMLParser::EncodingMismatch);
}

TEST(XMLParserTest, CDataCommentsAndDeclarationsKeepTheTextAroundThem)
{
    const struct
    {
        QByteArray bytes;
        // What the rows have in common is that a ">" ends a construct only in the right place: not
        // inside a comment, a processing instruction, a quoted value or a comment within the
        // DOCTYPE. Of the brackets closing the CDATA section, only the last two belong to the end
        // mark. A removed section joins the text on both sides without a gap.
        const char *text;
    } cases[] = {
        { "<a><![CDATA[Tom & Jerry <1> ]] ]]]></a>", "Tom & Jerry <1> ]] ]" },
        { "<a>vor<![CDATA[]]>nach</a>", "vornach" },
        { "<a>Probefilm<!-- 2 > 1 --></a>", "Probefilm" },
        { "<a><!-- a -- b > c -->Vor<!---->her<!-- - --></a>", "Vorher" },
        { "<a>Eins<?pi a > b ?>Zwei</a>", "EinsZwei" },
        { "<!DOCTYPE a [ <!ENTITY x \"a > b\"> <!-- ] > --> <!ELEMENT a (#PCDATA)> ]>\r\n<a>Text</a>",
            "Text" },
        { "<!DOCTYPE a SYSTEM 'a>b.dtd'><a>T</a>", "T" },
    };
    for (const auto &c : cases) {
        const Result result = Parse(c.bytes);
        ASSERT_FALSE(result.failed) << c.bytes.toStdString() << ": " << result.error.toStdString();
        ASSERT_EQ(result.events.size(), 3u) << c.bytes.toStdString();
        EXPECT_EQ(result.events[1], std::string("T a [") + c.text + "]") << c.bytes.toStdString();
    }
    // A comment or a CDATA section that never ends is an unexpected end.
    EXPECT_EQ(Parse("<a><!-- offen -></a>").kind, TXMLParser::UnexpectedEnd);
    // "]]" without ">" directly after it does not close the section, so "</a>" is taken as its
    // content up to the end of the input.
    EXPECT_EQ(Parse("<a><![CDATA[offen]]</a>").kind, TXMLParser::UnexpectedEnd);
}

TEST(XMLParserTest, StrictEntitiesRefuseUnknownReferences)
{
    auto parser = MakeParser(64);
    // Without this flag the same reference would stay in the text as written.
    parser->StrictEntities = true;
    QByteArray data("<root>\r\n<a>&nix;</a></root>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The parser remains usable for questions after the throw; its error kind and text are read
    // below.
    EXPECT_THROW(parser->Parse(buffer), EXMLParser);
    EXPECT_EQ(parser->Error(), TXMLParser::UnknownEntity);
    EXPECT_EQ(parser->ErrorText(),
        QStringLiteral("Fehler in Zeile 2 an Position 9\rGrund: Unbekannte Zeichen-Referenz \"&nix;\"!"));
}

// Each failure with its kind, the place after the last character read and
// the message.
TEST(XMLParserTest, ErrorsCarryLineAndPosition)
{
    struct Case
    {
        QByteArray input;
        TXMLParser::ErrorKind kind;
        const char *text;
    };
    const Case cases[] = {
        { "<root>\r\n  <a>abc", TXMLParser::UnexpectedEnd,
            "Fehler in Zeile 2 an Position 9\rGrund: Unerwartetes Datei-Ende|Unerwartetes Ende der Datei!" },
        { "<root>\r\n<1>", TXMLParser::IllegalCharacter,
            "Fehler in Zeile 2 an Position 3\rGrund: Unerlaubtes Zeichen (1)gefunden!|Das Zeichen \"1\" ist "
            "an "
            "dieser Stelle nicht erlaubt!" },
        { "<root><a/x></root>", TXMLParser::IllegalCharacter,
            "Fehler in Zeile 1 an Position 11\rGrund: Unerlaubtes Zeichen (x)gefunden!|Das Zeichen \"x\" ist "
            "an "
            "dieser Stelle nicht erlaubt!" },
        { QByteArray("<root><\x01>", 9), TXMLParser::IllegalCharacter,
            "Fehler in Zeile 1 an Position 8\rGrund: Unerlaubtes Zeichen (#1)gefunden!|Das Zeichen \"#1\" "
            "ist an "
            "dieser Stelle nicht erlaubt!" },
        { "<root><a></b></root>", TXMLParser::EndTagMismatch,
            "Fehler in Zeile 1 an Position 14\rGrund: End-Tag \"</b>\" ohne passendes Start-Tag!|Das Tag "
            "\"</b>\" "
            "ist nicht das End-Tag von \"<a>\"!" },
        { "\r\n</root>", TXMLParser::EndTagMismatch,
            "Fehler in Zeile 2 an Position 8\rGrund: End-Tag \"</root>\" ohne passendes Start-Tag!|Zum "
            "End-Tag "
            "\"</root>\" fehlt das zugehörige Start-Tag!" },
        { "<root></root>\r\nRest", TXMLParser::UnexpectedEnd,
            "Fehler in Zeile 2 an Position 5\rGrund: Unerwartetes Datei-Ende|Unerwartetes Ende der Datei!" },
    };
    for (const Case &c : cases) {
        const Result result = Parse(c.input);
        EXPECT_TRUE(result.failed) << c.input.toStdString();
        EXPECT_EQ(result.kind, c.kind) << c.input.toStdString();
        EXPECT_EQ(result.error, QString::fromUtf8(c.text)) << c.input.toStdString();
    }
}

TEST(XMLParserTest, NestingIsBounded)
{
    // Builds depth opening tags followed by as many closing ones: depth 2 with "a" gives
    // "<a><a></a></a>".
    auto nested = [](int depth, const char *name) {
        QByteArray bytes;
        for (int i = 0; i < depth; ++i)
            bytes += QByteArray("<") + name + ">";
        for (int i = 0; i < depth; ++i)
            bytes += QByteArray("</") + name + ">";
        return bytes;
    };
    // The limit itself is still allowed; only going beyond it fails.
    EXPECT_FALSE(Parse(nested(TXMLParser::MaxDepth, "a")).failed);
    const Result deep = Parse(nested(100000, "a"));
    EXPECT_TRUE(deep.failed);
    EXPECT_EQ(deep.kind, TXMLParser::NestingTooDeep);
    // Only a part is compared, because the full text also names the line and position. The 64 is
    // spelled out here, so it must follow any change to the message.
    EXPECT_TRUE(deep.error.contains(QStringLiteral("Die Elemente sind tiefer als 64 Ebenen verschachtelt!")));
    // Unknown elements are skipped, not descended into.
    EXPECT_FALSE(Parse("<root>" + nested(100000, "x") + "</root>").failed);
}

TEST(XMLParserTest, TextsAreBounded)
{
    QByteArray huge = "<root><a>";
    // Ten characters over the limit, inside a registered element, since a skipped one has its text
    // dropped.
    huge += QByteArray(int(TXMLParser::MaxTextLength) + 10, 'x');
    huge += "</a></root>";
    const Result result = Parse(huge, 65536);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.kind, TXMLParser::TextTooLong);
}

TEST(XMLParserTest, OneParserParsesTwiceAlike)
{
    auto parser = MakeParser(7);
    Recorder recorder(*parser);
    QByteArray data = Document;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Nothing here moves the buffer back between the runs, so the second one depends on Parse
    // starting at the beginning of the device by itself.
    EXPECT_FALSE(parser->Parse(buffer));
    const auto first = recorder.events;
    const int line = parser->Line();
    // The Recorder only appends, so the first run's lines have to go before the comparison.
    recorder.events.clear();
    EXPECT_FALSE(parser->Parse(buffer));
    EXPECT_EQ(recorder.events, first);
    // An equal line number shows that the counter starts afresh instead of adding up over both
    // runs.
    EXPECT_EQ(parser->Line(), line);
    EXPECT_EQ(parser->TagName(1), QStringLiteral("a"));
    // A number that was never registered gives this fixed word, not an empty string.
    EXPECT_EQ(parser->TagName(99), QStringLiteral("unbekannt"));
}

// Many names, some the start of others, some registered twice: each element
// gets the number of its own name however the names share the lookup's
// places, and an element of no registered name is skipped with its content.
TEST(XMLParserTest, EveryRegisteredNameGivesItsOwnNumber)
{
    TXMLParser parser(64);
    std::vector<std::string> names;
    // Names such as "e1", "e10" and "e100" begin alike, so a lookup that stops at the first match
    // of a prefix would return a wrong number.
    for (int i = 0; i < 300; ++i)
        names.push_back("e" + std::to_string(i));
    for (const char *name : { "a", "ab", "abc", "abcd", "b", "ba" })
        names.emplace_back(name);
    parser.AddTag(QStringLiteral("root"), 0);
    // Numbers are index plus one, leaving 0 to the root. The 306 names take 1 to 306, so the 1000
    // given to "ab" afterwards, which was 302, collides with none of them.
    for (std::size_t i = 0; i < names.size(); ++i)
        parser.AddTag(QString::fromStdString(names[i]), int(i) + 1);
    // Registered again: the later number holds.
    parser.AddTag(QStringLiteral("ab"), 1000);

    std::vector<int> started;
    parser.OnStart = [&](int number, const std::string &) { started.push_back(number); };
    QByteArray data = "<root>";
    for (const std::string &name : names)
        data += "<" + QByteArray::fromStdString(name) + ">x</" + QByteArray::fromStdString(name) + ">";
    // None of this may add a start: "e300" is one past the registered range and hides a registered
    // "e1", "abcde" is longer than a known name, and "A" differs from "a" in case.
    data += "<e300><e1>inside</e1></e300><abcde/><A>y</A></root>";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_FALSE(parser.Parse(buffer)) << parser.ErrorText().toStdString();

    // The root comes first, then the elements in document order, with "ab" under its later number.
    std::vector<int> expected { 0 };
    for (std::size_t i = 0; i < names.size(); ++i)
        expected.push_back(names[i] == "ab" ? 1000 : int(i) + 1);
    EXPECT_EQ(started, expected);
    EXPECT_EQ(parser.TagName(1000), QStringLiteral("ab"));
}

} // namespace
