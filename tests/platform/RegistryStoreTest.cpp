/*
 * Runs RegistryStore against files in a temporary folder. The helpers readAll and writeAll go to
 * the file directly, so the tests can compare its raw text with what the store returns, or hand
 * the store text it did not write. The usual path is to set values through one store, read them
 * through a second one on the same path, then look at the bytes on disk. Lookups yield an
 * optional, while writes report success as a bool.
 */
#include "RegistryStore.h"

#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Root = RegistryStore::Root;

// A file that cannot be opened yields an empty string, so a later check for expected text fails
// instead of the helper itself.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. The destructor of
// QFile closes and flushes, so the text is on disk on return.
void writeAll(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(RegistryStore, ValuesOfEveryTypeSurviveTheFile)
{
    testsupport::TempFolder folder;
    const QString path = folder.file("Registry.ini");
    const QString key = "\\Software\\Zorva\\Zorva's Tramvex\\2.xx";
    {
        // The inner scope ends the first store before the second one is made, so the values
        // checked below have to come from the file and not from memory.
        RegistryStore store(path);
        EXPECT_TRUE(
            store.setValue(Root::LocalMachine, key, "Path", RegistryValue::fromString("/opt/a \"b\"\\c\n")));
        EXPECT_TRUE(store.setValue(Root::LocalMachine, key, "Count", RegistryValue::fromInteger(-2)));
        EXPECT_TRUE(store.setValue(
            Root::LocalMachine, key, "Blob", RegistryValue::fromBinary(QByteArray("\x00\x0a\xff", 3))));
        EXPECT_TRUE(store.setValue(Root::LocalMachine, key, "", RegistryValue::fromString("Vorgabe")));
    }
    RegistryStore again(path);
    EXPECT_EQ(again.value(Root::LocalMachine, key, "Path")->text, "/opt/a \"b\"\\c\n");
    EXPECT_EQ(again.value(Root::LocalMachine, key, "Count")->number, -2);
    EXPECT_EQ(again.value(Root::LocalMachine, key, "Blob")->bytes, QByteArray("\x00\x0a\xff", 3));
    EXPECT_EQ(again.value(Root::LocalMachine, key, "")->text, "Vorgabe");
    // Keys and names ignore case; the roots are apart.
    EXPECT_EQ(again.value(Root::LocalMachine, "SOFTWARE\\zorva\\ZORVA'S TRAMVEX\\2.XX\\", "path")->text,
        "/opt/a \"b\"\\c\n");
    EXPECT_FALSE(again.value(Root::CurrentUser, key, "Path"));

    const QString text = readAll(path);
    // The key was passed with a leading backslash, yet the section line has a single one after the
    // root. It keeps the case used when writing, even though lookups ignore case.
    EXPECT_TRUE(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Zorva\\Zorva's Tramvex\\2.xx]\n"))
        << qPrintable(text);
    // A dword holds 32 bits in two's complement: -2 is 0x100000000 - 2 = 0xfffffffe, and reading
    // it back has to restore the sign.
    EXPECT_TRUE(text.contains("\"Count\"=dword:fffffffe\n"));
    EXPECT_TRUE(text.contains("\"Blob\"=hex:00,0a,ff\n"));
    EXPECT_TRUE(text.contains("@=\"Vorgabe\"\n"));
}

TEST(RegistryStore, HandEditedAndDamagedLines)
{
    testsupport::TempFolder folder;
    const QString path = folder.file("Registry.ini");
    writeAll(path,
        "; kept comment\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Zorva\\Zorva's Tramvex\\1.xx]\r\n"
        "Datenbank = /home/anna/Filme alt\r\n"
        "\"Zahl\"=dword:zz\n"
        "\"Bytes\"=hex:0a,xyz\n"
        "\"Offen\"=\"nicht beendet\n"
        "\"Lang\"=dword:123456789\n"
        "\"Doppelt\"=\"erst\"\n"
        "\"doppelt\"=\"dann\"\n");
    // The damaged lines fail in different ways: no hex digits, a bad byte after a good one, no
    // closing quote, and nine digits where a dword has eight. The unquoted line is still read,
    // without the blanks around "=" or the carriage return, and of two names differing only in
    // case the later one wins.
    RegistryStore store(path);
    const QString key = "Software\\Zorva\\Zorva's Tramvex\\1.xx";
    struct Case
    {
        const char *name;
        std::optional<QString> text; // nullopt: the value reads as missing
    } cases[] = {
        { "Datenbank", QString("/home/anna/Filme alt") },
        { "Zahl", std::nullopt },
        { "Bytes", std::nullopt },
        { "Offen", std::nullopt },
        { "Lang", std::nullopt },
        { "Doppelt", QString("dann") },
        { "Fehlt", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto value = store.value(Root::LocalMachine, key, c.name);
        EXPECT_EQ(value.has_value(), c.text.has_value()) << c.name;
        // Both optionals are tested first, since a mismatch has already been reported above and
        // reading an empty one is undefined.
        if (value && c.text) {
            EXPECT_EQ(value->text, *c.text) << c.name;
        }
    }

    // Writing another value keeps the lines it cannot read, and the comment.
    ASSERT_TRUE(store.setValue(Root::LocalMachine, key, "DOPPELT", RegistryValue::fromInteger(7)));
    // The store is still alive here, so setValue must have brought the file up to date before it
    // returned.
    const QString text = readAll(path);
    EXPECT_TRUE(text.startsWith("; kept comment\n"));
    EXPECT_TRUE(text.contains("\"Zahl\"=dword:zz\n"));
    EXPECT_TRUE(text.contains("\"Offen\"=\"nicht beendet\n"));
    // The count is case-sensitive. One hit means that both old lines became one and that the name
    // kept an earlier spelling, as "DOPPELT" would not be counted.
    EXPECT_EQ(text.count("oppelt"), 1) << qPrintable(text);
    EXPECT_EQ(store.value(Root::LocalMachine, key, "doppelt")->number, 7);
}

TEST(RegistryStore, KeysExistWithTheirSubKeys)
{
    testsupport::TempFolder folder;
    RegistryStore store(folder.file("sub/Registry.ini"));
    EXPECT_FALSE(store.keyExists(Root::LocalMachine, "Software\\Zorva"));
    ASSERT_TRUE(store.createKey(Root::LocalMachine, "Software\\Zorva\\Zorva's Tramvex\\1.xx"));
    // Only the deepest key was created, but its parents exist with it. The match goes by whole
    // path parts, so "Zorv" below is not found merely because it begins "Zorva".
    EXPECT_TRUE(store.keyExists(Root::LocalMachine, "Software\\Zorva"));
    EXPECT_TRUE(store.keyExists(Root::LocalMachine, "\\software\\zorva\\zorva's tramvex\\1.XX"));
    EXPECT_FALSE(store.keyExists(Root::LocalMachine, "Software\\Zorv"));
    EXPECT_FALSE(store.keyExists(Root::CurrentUser, "Software\\Zorva"));
}

TEST(RegistryStore, UnusableFilesReadEmptyAndRefuseWrites)
{
    testsupport::TempFolder folder;
    writeAll(folder.file("plain"), "x");
    const QString paths[] = {
        folder.path(), // a folder where the file should be
        folder.file("plain/Registry.ini"), // below a plain file
    };
    for (const QString &path : paths) {
        RegistryStore store(path);
        EXPECT_FALSE(store.value(Root::LocalMachine, "A", "B")) << qPrintable(path);
        EXPECT_FALSE(store.setValue(Root::LocalMachine, "A", "B", RegistryValue::fromInteger(1)))
            << qPrintable(path);
        EXPECT_FALSE(store.createKey(Root::LocalMachine, "A")) << qPrintable(path);
    }
}

TEST(RegistryStore, DataSizesFollowTheRegistry)
{
    // A string counts as UTF-16 with its terminator: "2.15" has 4 characters, so (4 + 1) * 2 = 10
    // bytes.
    EXPECT_EQ(RegistryValue::fromInteger(5).dataSize(), 4);
    EXPECT_EQ(RegistryValue::fromBinary(QByteArray(7, 'x')).dataSize(), 7);
    EXPECT_EQ(RegistryValue::fromString("2.15").dataSize(), 10);
    EXPECT_EQ(RegistryValue::fromString("").dataSize(), 2);
}

} // namespace
