/*
 * Checks that registry reads and writes against a text file behave predictably when data is
 * missing, damaged or unreachable. The functions under test take only a subkey and a value name;
 * file, root and product key come from shared settings that the fixture sets before each of its
 * tests. Some tests write the file's text by hand, others write through the functions and then
 * look into the store directly. Failures show as returned defaults, false or -1, not as
 * exceptions.
 */
#include "RegistryValues.h"

#include "ProgramIdentity.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>

namespace {

using Root = RegistryStore::Root;

// Every test gets a registry file of its own and the program's key.
class RegistryValuesTest : public ::testing::Test
{
protected:
    // The file, root and product key outlive a test, so all three are set anew here. That also
    // undoes a root or product key that an earlier test switched.
    void SetUp() override
    {
        SetProgramRegistryFile(folder.file("Registry.ini"));
        SetRegistryRootKey(Root::LocalMachine);
        SetProductKey(ProductTramvexVersion2);
    }
    // Only the file path is put back, so that nothing later points into the deleted temporary
    // folder.
    void TearDown() override { SetProgramRegistryFile(RegistryStore::defaultFilePath()); }

    // Replaces the whole file, keys written earlier included.
    void writeFile(const QByteArray &text)
    {
        QFile file(folder.file("Registry.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    testsupport::TempFolder folder;
};

TEST(ProgramIdentity, ProductKeys)
{
    EXPECT_EQ(ProductKeyByNumber(5), "\\Software\\Zorva\\Zorva's Tramvex\\1.xx");
    EXPECT_EQ(ProductKeyByNumber(6), "\\Software\\Zorva\\Zorva's Tramvex\\2.xx");
    EXPECT_EQ(ProductKeyByNumber(1), "\\Software\\Zorva");
    EXPECT_STREQ(ProgramVersion, "2.15");
    EXPECT_STREQ(ProgramBuild, "2.15.0.212");
}

TEST_F(RegistryValuesTest, ReadersGiveTheirDefaultsWhenNothingCanBeRead)
{
    writeFile("[HKEY_LOCAL_MACHINE\\Software\\Zorva\\Zorva's Tramvex\\2.xx\\Werte]\n"
              "\"Text\"=\"Hallo\"\n"
              "\"Zahl\"=dword:00000007\n"
              "\"Leer\"=\"\"\n"
              "\"Kaputt\"=dword:xyz\n"
              "\"KaputtBin\"=hex:1,zz\n");
    struct Case
    {
        const char *what;
        const char *subKey;
        const char *name;
        bool readOnly;
    } cases[] = {
        { "missing key, read-only", "Fehlt", "Text", true },
        { "missing key", "Fehlt", "Text", false },
        { "missing value", "Werte", "Nichts", true },
        { "damaged number", "Werte", "Kaputt", true },
        { "damaged bytes", "Werte", "KaputtBin", false },
    };
    for (const Case &c : cases) {
        std::array<char, 4> buffer {};
        // The default -5 is unlike the stored 7, so a default cannot be mistaken for a value that
        // was read.
        EXPECT_EQ(RegReadInt(c.subKey, c.name, -5, c.readOnly), -5) << c.what;
        EXPECT_EQ(RegReadStr(c.subKey, c.name, "Vorgabe", c.readOnly), "Vorgabe") << c.what;
        EXPECT_FALSE(RegReadBinary(c.subKey, c.name, buffer.data(), 4, c.readOnly)) << c.what;
        EXPECT_EQ(RegValueSize(c.subKey, c.name), -1) << c.what;
    }
    // A value of another type is unreadable for the reader that expects its own.
    std::array<char, 4> buffer {};
    EXPECT_EQ(RegReadInt("Werte", "Text", -5, true), -5);
    EXPECT_EQ(RegReadStr("Werte", "Zahl", "Vorgabe", true), "Vorgabe");
    EXPECT_FALSE(RegReadBinary("Werte", "Zahl", buffer.data(), 4, true));
    // An empty text is the default as well.
    EXPECT_EQ(RegReadStr("Werte", "Leer", "Vorgabe", true), "Vorgabe");
    // What can be read is read.
    EXPECT_EQ(RegReadStr("Werte", "Text", "Vorgabe", true), "Hallo");
    // Keys and value names are found without regard to case: "werte" and "ZAHL" reach Werte and
    // Zahl.
    EXPECT_EQ(RegReadInt("werte", "ZAHL", -5, true), 7);
}

TEST_F(RegistryValuesTest, ReadersGiveTheirDefaultsWhenTheFileCannotBeRead)
{
    // Opening a folder as a file fails, which differs from a missing file. The readers must still
    // answer with their defaults instead of raising.
    SetProgramRegistryFile(folder.path()); // a folder in the place of the file
    std::array<char, 4> buffer {};
    EXPECT_EQ(RegReadInt("", "Zahl", 9, false), 9);
    EXPECT_EQ(RegReadStr("", "Path", "x", false), "x");
    EXPECT_FALSE(RegReadBinary("", "Bin", buffer.data(), 4, false));
    EXPECT_EQ(RegValueSize("", "Path"), -1);
}

TEST_F(RegistryValuesTest, WritersNeverRaise)
{
    {
        // An ordinary file named "plain" takes the place where the next path needs a folder, so
        // neither folder nor registry file can be created below it.
        QFile plain(folder.file("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    SetProgramRegistryFile(folder.file("plain/Registry.ini")); // cannot be created
    EXPECT_NO_THROW(RegWriteStr("", "Version", "2.15"));
    EXPECT_NO_THROW(RegWriteInt("Sub", "Zahl", 3));
    // Reading back gives the defaults: the failed writes were dropped and not kept in memory.
    EXPECT_EQ(RegReadStr("", "Version", "nichts", false), "nichts");
    EXPECT_EQ(RegReadInt("Sub", "Zahl", -1, false), -1);
}

TEST_F(RegistryValuesTest, ProgramKeyHoldsVersionAndPath)
{
    RegWriteStr("", "Path", "/opt/tramvex/");
    RegWriteStr("", "Version", "2.15");
    RegWriteInt("Optionen", "Zahl", -3);
    // Asks the store with the full key, bypassing the subkey handling, to show that an empty
    // subkey means the product key itself.
    const auto path
        = ProgramRegistry().value(Root::LocalMachine, "\\Software\\Zorva\\Zorva's Tramvex\\2.xx", "Path");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text, "/opt/tramvex/");
    EXPECT_EQ(RegReadStr("", "Version", "", true), "2.15");
    EXPECT_EQ(RegReadInt("Optionen", "Zahl", 0, true), -3);
    // The size counts bytes as for two-byte characters with a terminator: "2.15" has 4 characters,
    // plus 1, times 2 gives 10.
    EXPECT_EQ(RegValueSize("", "Version"), 10);

    // The version-1 key is apart, and reading it read-only does not create it.
    SetProductKey(ProductTramvexVersion1);
    EXPECT_EQ(RegReadStr("", "Datenbank", "", true), "");
    EXPECT_FALSE(ProgramRegistry().keyExists(Root::LocalMachine, ProductKeyByNumber(ProductTramvexVersion1)));
}

TEST_F(RegistryValuesTest, SizeQueryCreatesTheMissingKey)
{
    // The size query has no read-only switch. It returns -1 and still leaves the whole path
    // Neu\Tiefer behind, so it is not free of side effects.
    EXPECT_EQ(RegValueSize("Neu\\Tiefer", "Wert"), -1);
    EXPECT_TRUE(ProgramRegistry().keyExists(Root::LocalMachine, ProductKey + "\\Neu\\Tiefer"));
    // A read-only read leaves a missing key missing.
    EXPECT_EQ(RegReadInt("Anders", "Wert", 1, true), 1);
    EXPECT_FALSE(ProgramRegistry().keyExists(Root::LocalMachine, ProductKey + "\\Anders"));
}

TEST_F(RegistryValuesTest, BinaryReadsNeedTheExactSize)
{
    // Stored through the store itself, with the length given as 3 explicitly.
    ASSERT_TRUE(ProgramRegistry().setValue(Root::LocalMachine, ProductKey + "\\Filter", "Auswahl",
        RegistryValue::fromBinary(QByteArray("\x01\x02\x03", 3))));
    struct Case
    {
        int size;
        bool result;
        std::array<char, 4> buffer; // after the read, from a buffer of 0x7f
    } cases[] = {
        { 3, true, { 1, 2, 3, 0x7f } },
        { 4, false, { 1, 2, 3, 0x7f } }, // the stored data is shorter: partly filled
        { 2, false, { 0x7f, 0x7f, 0x7f, 0x7f } }, // longer: nothing read
    };
    for (const Case &c : cases) {
        std::array<char, 4> buffer;
        // The filler differs from all stored bytes, so untouched places stay visible. With size 4
        // the result is false although three bytes were copied: after a failure a caller must not
        // count on an unchanged buffer.
        buffer.fill(0x7f);
        EXPECT_EQ(RegReadBinary("Filter", "Auswahl", buffer.data(), c.size, true), c.result) << c.size;
        EXPECT_EQ(buffer, c.buffer) << c.size;
    }
    EXPECT_EQ(RegValueSize("Filter", "Auswahl"), 3);
}

TEST_F(RegistryValuesTest, RootKeyCanBeSwitchedForAWhile)
{
    SetRegistryRootKey(Root::CurrentUser);
    RegWriteInt("Filter", "Alt", 4);
    EXPECT_EQ(RegReadInt("Filter", "Alt", 0, true), 4);
    SetRegistryRootKey(Root::LocalMachine);
    // The value written under the other root is not seen here; the two roots do not fall back on
    // each other.
    EXPECT_EQ(RegReadInt("Filter", "Alt", 0, true), 0);
}

} // namespace
