#include "eav/DataDirectory.h"
#include "eav/EavException.h"
#include "eav/Texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A text table of the test's own in a fresh folder; the bundled table is used again afterwards.
class TextTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tarmex-texts-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        SetTextTableDirectory(CString());
        fs::remove_all(m_dir);
    }
    void Use(const std::string& strContent)
    {
        std::ofstream(m_dir / "texts.tsv", std::ios::binary) << strContent;
        SetTextTableDirectory(CString::FromUtf8(m_dir.string()));
    }

    fs::path m_dir;
};

} // namespace

TEST_F(TextTableTest, ReadsNumbersEscapesAndPlaceholders)
{
    Use("\xEF\xBB\xBF# comment\r\n"
        "30550\tSoll der Filter %s laufen?\r\n"
        "\n"
        "30756\tZeile eins\\nZeile zwei\\tTab \\\\ Ende\n"
        "31000\t\n"
        "31001\tFl\xC3\xBCgel\n"
        "not a line\n"
        "31001\tsecond definition\n"
        "-5\tnegative\n");
    struct SCase
    {
        long lNr;
        const wchar_t* pszText;
        bool bKnown;
    };
    const SCase aCases[] = {
        {30550, L"Soll der Filter %s laufen?", true},
        {30756, L"Zeile eins\nZeile zwei\tTab \\ Ende", true},
        {31000, L"", true},
        {31001, L"Fl\u00fcgel", true}, // the first definition wins
        {-5, L"negative", true},
        {30548, L"[text 30548]", false},
        {0, L"[text 0]", false},
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(DbiGetText(c.lNr), c.pszText) << c.lNr;
        EXPECT_EQ(DbiHasText(c.lNr), c.bKnown) << c.lNr;
    }
}

TEST_F(TextTableTest, MissingTableGivesPlaceholdersButIsAnErrorAtStartUp)
{
    SetTextTableDirectory(CString::FromUtf8((m_dir / "nowhere").string()));
    EXPECT_EQ(DbiGetText(30550), L"[text 30550]");
    EXPECT_FALSE(DbiHasText(30550));
    // The host's start-up reads the table and stops with its name: a placeholder must not become a
    // machine type in the settings table.
    try {
        DbiLoadTextTable();
        ADD_FAILURE() << "a missing text table was accepted";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"nowhere/texts.tsv cannot be read"), -1) << e.GetText();
    }
    SetTextTableDirectory(CString::FromUtf8(m_dir.string()));
    EXPECT_THROW(DbiLoadTextTable(), CEavException) << "a folder without texts.tsv";
    Use("30550\tDa\n");
    DbiLoadTextTable();
    EXPECT_EQ(DbiGetText(30550), L"Da");
}

// The product's data and rules are found where the build put them while that folder exists, else
// beside the executable or in ../share/tarmex above it (a program copied to another machine).
TEST_F(TextTableTest, BundledFoldersAreFoundBesideTheExecutable)
{
    const CString strBuiltIn = CString::FromUtf8((m_dir / "source" / "data").string());
    const fs::path pathBin = m_dir / "opt" / "bin";
    const CString strBin = CString::FromUtf8(pathBin.string());
    fs::create_directories(pathBin);
    EXPECT_EQ(FindBundledFolder(strBuiltIn, strBin, L"data"), strBuiltIn) << "nothing found: the expected folder";
    fs::create_directories(m_dir / "opt" / "share" / "tarmex" / "data");
    EXPECT_EQ(FindBundledFolder(strBuiltIn, strBin, L"data"), CString::FromUtf8((m_dir / "opt" / "share" / "tarmex" / "data").string()));
    fs::create_directories(pathBin / "data");
    EXPECT_EQ(FindBundledFolder(strBuiltIn, strBin, L"data"), CString::FromUtf8((pathBin / "data").string()));
    fs::create_directories(m_dir / "source" / "data");
    EXPECT_EQ(FindBundledFolder(strBuiltIn, strBin, L"data"), strBuiltIn);
}

// The bundled table: sorted, each number once, and every text used as a format takes exactly the
// arguments its callers pass (a wrong count would print garbage or lose a value).
TEST(BundledTextTable, SortedUniqueAndFormatsFitTheirCallers)
{
    SetTextTableDirectory(CString());
    const fs::path path = fs::path(GetDataDirectory().ToUtf8()) / "texts.tsv";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string strLine;
    long lPrevious = -1;
    while (std::getline(in, strLine)) {
        if (strLine.empty() || strLine[0] == '#')
            continue;
        const size_t nTab = strLine.find('\t');
        ASSERT_NE(nTab, std::string::npos) << strLine;
        const long lNr = std::stol(strLine.substr(0, nTab));
        EXPECT_GT(lNr, lPrevious) << "not sorted or repeated: " << strLine;
        lPrevious = lNr;
    }

    const std::wregex directive(L"%[-+ 0#]*[0-9]*(\\.[0-9]+)?(l|h|I64)?[diouxXfFeEgGcsS]");
    struct SCase
    {
        long lNr;
        const wchar_t* pszDirectives; // the conversions in order
    };
    const SCase aCases[] = {
        {30550, L"s"},    {30730, L"dsd"},   {30750, L"ss"},   {30752, L"s"},    {30803, L"s"},
        {31657, L"s"},    {31704, L"sssfs"}, {31876, L"fss"},  {31877, L"fss"},  {31878, L"sff"},
        {31879, L"sff"},  {31937, L"sss"},   {31945, L"ss"},   {32076, L"ss"},   {32457, L"ssss"},
        {90001, L"ss"},   {90002, L"ss"},    {90020, L"ss"},   {30548, L""},     {30680, L""},     {31364, L""},
        {31047, L""}, // the suffix of an adjusted workgroup's comment, appended as it stands
        {90210, L""},     {90211, L"sds"},   {90212, L"sdss"}, {90213, L""},     {90214, L"d"},
        {90300, L"sd"},
        {90340, L""},     {90341, L"s"},     {90342, L"s"},    {90343, L""},     {90344, L"ss"},
        {90345, L"s"},    {90346, L"s"},     {30756, L""},     {30551, L""},
        {90500, L"d"},    {90501, L"s"},     {90502, L""},     {90503, L"sds"},
        {91704, L"sssf"},
    };
    for (const SCase& c : aCases) {
        ASSERT_TRUE(DbiHasText(c.lNr)) << c.lNr;
        const std::wstring strText = DbiGetText(c.lNr).Str();
        std::wstring strFound;
        for (auto it = std::wsregex_iterator(strText.begin(), strText.end(), directive); it != std::wsregex_iterator(); ++it)
            if (it->position() == 0 || strText[static_cast<size_t>(it->position()) - 1] != L'%')
                strFound += it->str().back();
        EXPECT_EQ(strFound, c.pszDirectives) << c.lNr << ": " << DbiGetText(c.lNr);
    }
    // 30730 is formatted twice: the second pass fills the group count it left behind.
    CString strFirst;
    strFirst.Format(DbiGetText(30730), 3, CString(L"ART"), 2);
    CString strSecond;
    strSecond.Format(strFirst, 3);
    EXPECT_NE(strSecond.Find(L"( 3 )"), -1) << strSecond;
}

TEST_F(TextTableTest, OnlyTheFirstStringPlaceholdersAreFilledAndNothingElseIsAFormat)
{
    Use("32076\tBeschlag %s, Profil %s: %d mm, 100%\n"
        "1\tnur %s und %s und %s\n"
        "2\tohne Platzhalter\n");
    // A "%" in a filled text stays as it is, and so does every other directive of the text.
    EXPECT_EQ(DbiGetTextWithStrings(32076, {L"EG-%s", L"Fl\u00fcgel %d"}),
              CString(L"Beschlag EG-%s, Profil Fl\u00fcgel %d: %d mm, 100%"));
    EXPECT_EQ(DbiGetTextWithStrings(1, {L"a"}), CString(L"nur a und %s und %s"));
    EXPECT_EQ(DbiGetTextWithStrings(1, {L"a", L"b", L"c", L"d"}), CString(L"nur a und b und c"));
    EXPECT_EQ(DbiGetTextWithStrings(2, {L"a"}), CString(L"ohne Platzhalter"));
    EXPECT_EQ(DbiGetTextWithStrings(3, {L"a"}), CString(L"[text 3]"));
}
