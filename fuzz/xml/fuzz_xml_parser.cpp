// Feeds arbitrary bytes to the exchange files' parser, with the import's
// element names registered, in buffers of a size the input chooses and
// with and without strict entity references. Every outcome but an
// EXMLParser must be a clean parse; the sanitizers watch the rest.
#include "XMLParser.h"

#include <QBuffer>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QStringList &Names()
{
    static const QStringList names = QStringLiteral(
        "tvx2-datenbank tvx2-medien tvx2-aufnahmen kategorien kategorie medien medium praefix nummer "
        "medienart "
        "titel geschuetzt projekt art standort medium_k medium_t infos anwinfoa aufnahmen kassette extmedium "
        "dvdcd intmedium laenge system aufnahme aufnkategorie index timecode stichworte1 personen1 "
        "kat_anwender "
        "szenen szene musik musik-titel person vorname nachname")
                                         .split(QLatin1Char(' '));
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int bufferSize = 1 + (data[0] & 0x7F) * 17;
    TXMLParser parser(bufferSize);
    parser.StrictEntities = (data[0] & 0x80) != 0;
    for (int i = 0; i < Names().size(); ++i)
        parser.AddTag(Names()[i], i);
    std::size_t bytes = 0;
    int depth = 0;
    parser.OnStart = [&](int, const std::string &text) {
        bytes += text.size();
        if (++depth > TXMLParser::MaxDepth)
            std::abort();
    };
    parser.OnText = [&](int, const std::string &text) { bytes += text.size(); };
    parser.OnEnd = [&](int) { --depth; };
    QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer stream(&input);
    stream.open(QIODevice::ReadOnly);
    try {
        if (parser.Parse(stream))
            std::abort(); // an error kind is only ever recorded with an exception
        if (depth != 0)
            std::abort();
    } catch (const EXMLParser &) {
        (void)parser.ErrorText();
    }
    return 0;
}
