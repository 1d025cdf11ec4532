#include "XMLParser.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>
#include <vector>

namespace {

// The callbacks as lines: "S a [text]", "T a [text]", "E a".
struct Recorder
{
    explicit Recorder(TXMLParser &parser)
    {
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
    auto parser = std::make_unique<TXMLParser>(bufferSize);
    parser->AddTag(QStringLiteral("root"), 0);
    parser->AddTag(QStringLiteral("a"), 1);
    parser->AddTag(QStringLiteral("b"), 2);
    return parser;
}

struct Result
{
    std::vector<std::string> events;
    bool failed = false;
    QString error;
    TXMLParser::ErrorKind kind = TXMLParser::NoError;
};

Result Parse(const QByteArray &bytes, int bufferSize = 2048)
{
    auto parser = MakeParser(bufferSize);
    Recorder recorder(*parser);
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Result result;
    try {
        result.failed = parser->Parse(buffer);
    } catch (const EXMLParser &error) {
        result.failed = true;
        result.error = parser->ErrorText() + QLatin1Char('|') + error.message();
    }
    result.kind = parser->Error();
    result.events = recorder.events;
    return result;
}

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

const std::vector<std::string> DocumentEvents = {
    "S root [\r\n]",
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
        for (int size = 1; size <= document.size() + 1; ++size) {
            const Result result = Parse(document, size);
            ASSERT_FALSE(result.failed) << "buffer " << size << ": " << result.error.toStdString();
            ASSERT_EQ(result.events, DocumentEvents) << "buffer " << size;
        }
    }
}

TEST(XMLParserTest, EntitiesGiveTheirBytesOrStayAsWritten)
{
    EXPECT_EQ(DecodeXMLEntity("#252"), std::string(1, char(252)));
    EXPECT_EQ(DecodeXMLEntity("auml"), std::string(1, char(228)));
    EXPECT_EQ(DecodeXMLEntity("#128"), std::string(1, char(128)));
    EXPECT_EQ(DecodeXMLEntity("#300"), "&#300;");
    EXPECT_EQ(DecodeXMLEntity("#32"), "&#32;");
    EXPECT_EQ(DecodeXMLEntity("#x41"), "&#x41;");
    EXPECT_EQ(DecodeXMLEntity("Auml"), std::string(1, char(196)));
    EXPECT_EQ(DecodeXMLEntity("AUML"), "&AUML;");
    EXPECT_EQ(DecodeXMLEntity("nix"), "&nix;");

    const Result result = Parse("<a>&#252;&auml;&#300;&nix;&lt;&amp;x</a>");
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.events[1], std::string("T a [\xFC\xE4&#300;&nix;<&x]"));
    // A reference cut short by a tag stays as written; the tag is read.
    EXPECT_EQ(Parse("<a>A &B<b>c</b></a>").events[1], "S b [A &B]");
}

TEST(XMLParserTest, StrictEntitiesRefuseUnknownReferences)
{
    auto parser = MakeParser(64);
    parser->StrictEntities = true;
    QByteArray data("<root>\r\n<a>&nix;</a></root>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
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
    auto nested = [](int depth, const char *name) {
        QByteArray bytes;
        for (int i = 0; i < depth; ++i)
            bytes += QByteArray("<") + name + ">";
        for (int i = 0; i < depth; ++i)
            bytes += QByteArray("</") + name + ">";
        return bytes;
    };
    EXPECT_FALSE(Parse(nested(TXMLParser::MaxDepth, "a")).failed);
    const Result deep = Parse(nested(100000, "a"));
    EXPECT_TRUE(deep.failed);
    EXPECT_EQ(deep.kind, TXMLParser::NestingTooDeep);
    EXPECT_TRUE(deep.error.contains(QStringLiteral("Die Elemente sind tiefer als 64 Ebenen verschachtelt!")));
    // Unknown elements are skipped, not descended into.
    EXPECT_FALSE(Parse("<root>" + nested(100000, "x") + "</root>").failed);
}

TEST(XMLParserTest, TextsAreBounded)
{
    QByteArray huge = "<root><a>";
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
    EXPECT_FALSE(parser->Parse(buffer));
    const auto first = recorder.events;
    const int line = parser->Line();
    recorder.events.clear();
    EXPECT_FALSE(parser->Parse(buffer));
    EXPECT_EQ(recorder.events, first);
    EXPECT_EQ(parser->Line(), line);
    EXPECT_EQ(parser->TagName(1), QStringLiteral("a"));
    EXPECT_EQ(parser->TagName(99), QStringLiteral("unbekannt"));
}

} // namespace
