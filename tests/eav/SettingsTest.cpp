#include "afx/FileLockWait.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* s_pszStore = R"({
  "Company": {
    "PbzAddin": { "Filterstatus": 2, "Filtername": "Standard", "Freigabe": "4", "Ratio": 1.5,
                  "Broken": "12abc", "Flag": true, "Nested": { "x": 1 } },
    "Product": { "MCAutoTest": 0 }
  }
})";

// Every test starts from the same store in memory and leaves none behind.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EavSettings::LoadFromJson(s_pszStore); }
    void TearDown() override { EavSettings::Reset(); }

    static CString AddinPath() { return EavSettings::GetCompanyPath() + L"\\PbzAddin"; }
};

} // namespace

TEST_F(SettingsTest, OpenFindsKeysAndCreatesOnlyWhenAsked)
{
    struct SCase
    {
        const wchar_t* pszPath;
        bool bCreate;
        bool bOpens;
    };
    const SCase aCases[] = {
        {L"Company\\PbzAddin", false, true},
        {L"company/pbzaddin", false, true},       // names compare without case; "/" separates too
        {L"\\Company\\\\PbzAddin\\", false, true}, // empty parts are ignored
        {L"Company\\Missing", false, false},
        {L"Company\\PbzAddin\\Filterstatus", false, false}, // a value is no key
        {L"", false, false},
        {L"Company\\Missing", true, true},
    };
    for (const SCase& c : aCases) {
        EavSettings settings;
        EXPECT_EQ(settings.Open(c.pszPath, c.bCreate), c.bOpens) << CString(c.pszPath);
        EXPECT_EQ(settings.IsOpen(), c.bOpens) << CString(c.pszPath);
    }
    EavSettings settings;
    EXPECT_TRUE(settings.Open(L"Company\\Missing", false)); // created above
}

TEST_F(SettingsTest, ReadsLongsAndTexts)
{
    EavSettings settings;
    ASSERT_TRUE(settings.Open(AddinPath(), true));
    EXPECT_EQ(settings.GetValueAsLong(L"Filterstatus", false, 0), 2);
    EXPECT_EQ(settings.GetValueAsLong(L"filterSTATUS", false, 0), 2);
    EXPECT_EQ(settings.GetValueAsLong(L"Freigabe", false, 0), 4); // a text that is a whole number
    EXPECT_EQ(settings.GetValueAsLong(L"Flag", false, 0), 1);
    EXPECT_EQ(settings.GetValueAsString(L"Filtername", false, nullptr), L"Standard");
    EXPECT_EQ(settings.GetValueAsString(L"Filterstatus", false, nullptr), L"2");
    EXPECT_EQ(settings.GetValueAsDouble(L"Ratio", false, 0.0), 1.5);
}

// A read that cannot be answered throws: the callers trace "error GetValueAsLong ..." and take 0.
TEST_F(SettingsTest, FailedReadsThrow)
{
    EavSettings settings;
    ASSERT_TRUE(settings.Open(AddinPath(), false));
    EXPECT_THROW(settings.GetValueAsLong(L"JobNameObjectItem", false, 0), CEavException);
    EXPECT_THROW(settings.GetValueAsString(L"InstallDirectory", false, nullptr), CEavException);
    EXPECT_THROW(settings.GetValueAsLong(L"Broken", false, 0), CEavException);
    EXPECT_THROW(settings.GetValueAsLong(L"Ratio", false, 0), CEavException);
    EXPECT_THROW(settings.GetValueAsLong(L"Nested", false, 0), CEavException);
    EXPECT_THROW(settings.GetValueAsString(L"Nested", false, nullptr), CEavException);
    EavSettings closed;
    EXPECT_THROW(closed.GetValueAsLong(L"Filterstatus", false, 0), CEavException);
    EXPECT_THROW(closed.SetValue(L"Filterstatus", 1L), CEavException);
    try {
        settings.GetValueAsLong(L"JobNameObjectItem", false, 0);
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"JobNameObjectItem"), -1) << e.GetText();
    }
}

TEST_F(SettingsTest, CreateStoresTheDefault)
{
    EavSettings settings;
    ASSERT_TRUE(settings.Open(AddinPath(), true));
    EXPECT_EQ(settings.GetValueAsLong(L"PbzBearbeitungInfo", true, 3), 3);
    EXPECT_EQ(settings.GetValueAsLong(L"PbzBearbeitungInfo", false, 0), 3);
    EXPECT_EQ(settings.GetValueAsString(L"InstallDirectory", true, nullptr), L"");
    EXPECT_TRUE(settings.HasValue(L"InstallDirectory"));
    EXPECT_EQ(settings.GetValueAsLong(L"Filterstatus", true, 9), 2); // an existing value stays
}

TEST_F(SettingsTest, WritesAreSeenByEveryObject)
{
    EavSettings writer;
    ASSERT_TRUE(writer.Open(AddinPath(), true));
    writer.SetValue(L"FILTERNAME", CString(L"Neu \u00e4"));
    writer.SetValue(L"Count", 12L);
    EavSettings reader;
    ASSERT_TRUE(reader.Open(L"company\\pbzaddin", false));
    EXPECT_EQ(reader.GetValueAsString(L"Filtername", false, nullptr), L"Neu \u00e4");
    EXPECT_EQ(reader.GetValueAsLong(L"Count", false, 0), 12);
    EXPECT_TRUE(reader.DeleteValue(L"Count"));
    EXPECT_FALSE(reader.HasValue(L"Count"));
    EXPECT_FALSE(reader.DeleteValue(L"Count"));
    // The spelling the file has is kept when a value is changed under another case.
    EXPECT_NE(EavSettings::SaveToJson().find("\"Filtername\": \"Neu"), std::string::npos);
}

TEST_F(SettingsTest, BrokenJsonIsRejectedClearly)
{
    EXPECT_THROW(EavSettings::LoadFromJson("{ \"Company\": "), CEavException);
    EXPECT_THROW(EavSettings::LoadFromJson("[1, 2]"), CEavException);
}

// Without a settings file of the user's, the bundled defaults answer.
TEST(SettingsFile, BundledDefaultsAnswerWithoutUserFile)
{
    const fs::path home = fs::temp_directory_path() / ("tarmex-home-" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    EavSettings::SetSettingsFile(CString());
    EavSettings settings;
    ASSERT_TRUE(settings.Open(EavSettings::GetCompanyPath() + L"\\PbzAddin", false));
    EXPECT_EQ(settings.GetValueAsLong(L"Filterstatus", false, -1), 0);
    ASSERT_TRUE(settings.Open(EavSettings::GetProductPath(), false));
    EXPECT_EQ(settings.GetValueAsString(g_pszSettingRulesDataDirectory, false, nullptr), L"");
    EXPECT_EQ(EavSettings::GetSettingsFile(), CString::FromUtf8((home / "tarmex" / "settings.json").string()));
    EavSettings::Reset();
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(fs::exists(home)); // reading creates nothing
}

// A settings file on disk: loaded on first use, every write saved at once, a broken file reported
// with its name.
TEST(SettingsFile, WritesPersistAndBrokenFileNamesItself)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "sub" / "settings.json";
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    {
        EavSettings settings;
        ASSERT_TRUE(settings.Open(L"Company\\PbzAddin", true));
        EXPECT_THROW(settings.GetValueAsLong(L"Filterstatus", false, 0), CEavException); // no file: empty store
        settings.SetValue(L"Filterstatus", 1L);
    }
    ASSERT_TRUE(fs::exists(file));
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string())); // forget the store, read the file again
    {
        EavSettings settings;
        ASSERT_TRUE(settings.Open(L"Company\\PbzAddin", false));
        EXPECT_EQ(settings.GetValueAsLong(L"Filterstatus", false, 0), 1);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) // no temporary left
        EXPECT_TRUE(entry.path() == file || entry.path().extension() == ".lock") << entry.path();

    // Another process saves a value of its own meanwhile: the next write here keeps it.
    std::ofstream(file) << R"({"Company": {"PbzAddin": {"Filterstatus": 1, "Filtername": "theirs"}}})";
    {
        EavSettings settings;
        ASSERT_TRUE(settings.Open(L"Company\\PbzAddin", false));
        settings.SetValue(L"JobNameObjectItem", 1L);
    }
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    {
        EavSettings settings;
        ASSERT_TRUE(settings.Open(L"Company\\PbzAddin", false));
        EXPECT_EQ(settings.GetValueAsString(L"Filtername", false, nullptr), L"theirs");
        EXPECT_EQ(settings.GetValueAsLong(L"JobNameObjectItem", false, 0), 1);
    }

    std::ofstream(file) << "{ broken";
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    try {
        EavSettings settings;
        settings.Open(L"Company", false);
        ADD_FAILURE() << "broken file accepted";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"settings.json"), -1) << e.GetText();
    }
    EavSettings::SetSettingsFile(CString()); // back to the default file for later tests
    EavSettings::Reset();
    fs::remove_all(dir);
}

// A settings file that is no settings document is refused on load with its name, the place and the
// cause: nested without end (the writer would run out of stack), numbers beyond range, another
// encoding, a key given twice (a hand edit, a merge of two copies: a reader would keep one of the two and a
// save write the file back without the other's values), also in two spellings that differ in case only (names are
// read without regard to case, so the second object would be read by no one), a second document after the first
// (torn), a folder or a device. A save never writes such a file: it stays byte for byte.
TEST(SettingsFile, FilesThatAreNoSettingsAreRefusedWithTheirPlace)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-settings-faults-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct SCase
    {
        const char* pszName;
        std::string strText;
        const wchar_t* pszExpected; // a part of the message
    };
    const SCase aCases[] = {
        {"deep", "{\"Company\": " + std::string(40, '[') + std::string(40, ']') + "}",
         L"deep.json: /Company/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than 32 levels"},
        {"huge", "{\"Company\": {\"Product\": {\"Factor\": 1e400}}}",
         L"huge.json: /Company/Product/Factor: the number 1e400 lies beyond the range of numbers (line 1, column 36)"},
        {"latin1", "{\"Company\": {\"Name\": \"M\xFCller\"}}",
         L"latin1.json: /Company/Name: not UTF-8 text (line 1, column 24); the file must be saved as UTF-8"},
        {"object",
         "{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 7}, \"Mine\": {\"A\": 1}},\n"
         " \"Company\": {\"PbzAddin\": {\"LastJobNr\": 7}, \"Mine\": {\"B\": 2}}}\n",
         L"object.json: /Company: the key is given twice (line 2, column 2); the file is not read and stays as it is"},
        {"value", "{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 7, \"Filtername\": \"a\",\n  \"LastJobNr\": 9}}}",
         L"value.json: /Company/PbzAddin/LastJobNr: the key is given twice (line 2, column 3)"},
        {"escaped", "{\"Company\": {\"PbzAddin\": {}, \"List\": [{}, {\"A\": 1, \"\\u0041\": 2}]}}",
         L"escaped.json: /Company/List/1/A: the key is given twice (line 1, column 52)"},
        {"cased", "{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 7}},\n \"company\": {\"PbzAddin\": {\"JobNameObjectItem\": 1}}}",
         L"cased.json: /company: the key is given twice, spelt apart in case only, which names one key here: as \"Company\" "
         L"(line 1, column 2) and as \"company\" (line 2, column 2); the file is not read and stays as it is"},
        {"cased deeper", "{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 7}, \"Mine\": {\"A\": 1, \"a\": 2}}}",
         L"cased deeper.json: /Company/Mine/a: the key is given twice, spelt apart in case only, which names one key here: as "
         L"\"A\" (line 1, column 53) and as \"a\" (line 1, column 61)"},
        {"second document", "{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 7}}}\n{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 6}}}\n",
         L"second document.json: line 2, column 1: more text follows the end of its document: the file is torn, not read. To "
         L"mend it, put back a copy of the file from a backup"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const fs::path file = dir / (std::string(c.pszName) + ".json");
        std::ofstream(file, std::ios::binary) << c.strText;
        EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
        try {
            EavSettings settings;
            settings.Open(L"Company\\PbzAddin", true);
            settings.SetValue(L"LastJobNr", 8L);
            ADD_FAILURE() << "accepted";
        } catch (const CEavException& e) {
            EXPECT_NE(e.GetText().Find(c.pszExpected), -1) << e.GetText();
        }
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.strText);
    }
    fs::create_directory(dir / "folder.json");
    for (const char* pszPath : {"/dev/zero", "folder.json"}) {
        SCOPED_TRACE(pszPath);
        EavSettings::SetSettingsFile(CString::FromUtf8((dir / pszPath).string()));
        EXPECT_THROW(EavSettings().Open(L"Company", false), CEavException);
    }
    EavSettings::SetSettingsFile(CString());
    EavSettings::Reset();
    fs::remove_all(dir);
}

// Another program's key may hold an escape of half a UTF-16 pair without its other half ("\ud800"), which JSON
// allows and no text holds: the file is read, a save writes that escape back as the file spelt it, a value this
// program reads that holds one is refused by name, and a text this program stores that holds the character the
// escape stood for while it was read keeps that character.
TEST(SettingsFile, ALoneHalfOfAUtf16PairIsKeptAsTheFileSpellsIt)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-settings-lone-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::ofstream(file, std::ios::binary)
        << "{\"Company\": {\"PbzAddin\": {\"LastJobNr\": 7, \"Half\": \"x\\udc01\"}},\n"
           " \"Other\": {\"Name\": \"a\\ud800b\", \"K\\uDBFFey\": [\"\\uD800\", \"\\ud83d\\ude00\"]}}\n";
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    {
        EavSettings settings;
        ASSERT_TRUE(settings.Open(L"Company\\PbzAddin", false));
        EXPECT_EQ(settings.GetValueAsLong(L"LastJobNr", false, 0), 7);
        try {
            settings.GetValueAsString(L"Half", false, L"");
            ADD_FAILURE() << "a lone half read as text";
        } catch (const CEavException& e) {
            EXPECT_NE(e.GetText().Find(L"value Half of key Company\\PbzAddin holds the escape \\udc01, half of a UTF-16 pair"), -1)
                << e.GetText();
        }
        settings.SetValue(L"LastJobNr", 8L);
        // A stand-in is a character of the private use area: a stored text holding it stays that text.
        settings.SetValue(L"LastJobName", CString(L"job\uF8FF\uF8FE\uF8FD.pbz"));
    }
    std::ifstream in(file, std::ios::binary);
    const std::string strText(std::istreambuf_iterator<char>(in), {});
    for (const char* pszSpelt : {"\"LastJobNr\": 8", "\"Half\": \"x\\udc01\"", "\"Name\": \"a\\ud800b\"", "\"K\\uDBFFey\": [",
                                 "\"\\uD800\"", "\"job\xEF\xA3\xBF\xEF\xA3\xBE\xEF\xA3\xBD.pbz\""})
        EXPECT_NE(strText.find(pszSpelt), std::string::npos) << pszSpelt << " in " << strText;
    EavSettings::Reset();
    {
        EavSettings settings;
        ASSERT_TRUE(settings.Open(L"Company\\PbzAddin", false));
        EXPECT_EQ(settings.GetValueAsString(L"LastJobName", false, L""), CString(L"job\uF8FF\uF8FE\uF8FD.pbz"));
    }
    EavSettings::SetSettingsFile(CString());
    EavSettings::Reset();
    fs::remove_all(dir);
}

namespace {

struct stat StatusOf(const fs::path& path)
{
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status;
}

} // namespace

// Only a change is written, and the rewritten file keeps its mode; a file whose mode lets nobody write
// it is refused by name and stays as it is, while a default stored on a read stays in memory.
TEST(SettingsFile, OnlyAChangeIsWrittenTheModeStaysAndAReadOnlyFileIsLeftAlone)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-settings-mode-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::ofstream(file) << R"({"Company": {"Pbz": {"LastJobNr": 6}}})";
    fs::permissions(file, static_cast<fs::perms>(0600));
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    EavSettings settings;
    ASSERT_TRUE(settings.Open(L"Company\\Pbz", false));

    const ino_t inoBefore = StatusOf(file).st_ino;
    settings.SetValue(L"LastJobNr", 6L);
    EXPECT_EQ(StatusOf(file).st_ino, inoBefore) << "an unchanged value was written";
    settings.SetValue(L"LastJobNr", 7L);
    EXPECT_NE(StatusOf(file).st_ino, inoBefore);
    EXPECT_EQ(StatusOf(file).st_mode & 07777, 0600u);

    fs::permissions(file, static_cast<fs::perms>(0444));
    const std::string strBefore = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    try {
        settings.SetValue(L"LastJobNr", 8L);
        ADD_FAILURE() << "a read-only file was written";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(CString::FromUtf8("settings file " + file.string() + " cannot be written: it is read-only")), -1)
            << e.GetText();
    }
    EXPECT_EQ(settings.GetValueAsLong(L"Filterstatus", true, 3), 3); // a default, in memory only
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), strBefore);
    EXPECT_EQ(StatusOf(file).st_mode & 07777, 0444u);

    EavSettings::SetSettingsFile(CString());
    EavSettings::Reset();
    fs::remove_all(dir);
}

// A settings file holds a few dozen values: one beyond 1 MB is refused with its name and size before it
// is read (the file is sparse).
TEST(SettingsFile, AFileBeyondOneMegabyteIsRefusedByNameAndSize)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-settings-size-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::ofstream(file) << "{}";
    fs::resize_file(file, (1u << 20) + 1);
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    try {
        EavSettings().Open(L"Company", false);
        ADD_FAILURE() << "accepted";
    } catch (const CEavException& e) {
        EXPECT_NE(e.GetText().Find(CString::FromUtf8("settings file " + file.string() +
                                                     " holds 1048577 bytes, more than the 1048576 bytes (1 MB)")),
                  -1)
            << e.GetText();
    }
    fs::resize_file(file, 1u << 20); // the bound itself is a settings file's size (spaces after "{}")
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(2).write(std::string((1u << 20) - 2, ' ').data(), (1u << 20) - 2);
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    EXPECT_FALSE(EavSettings().Open(L"Company", false));
    EavSettings::SetSettingsFile(CString());
    EavSettings::Reset();
    fs::remove_all(dir);
}

// A wait for the settings file while another run keeps saving it (each save a new file, locked before it
// takes the name, the old one let go after) stays within one bound: it is refused at the bound, never
// begun anew with each save of the other run.
TEST(SettingsFile, AWaitForAFileAnotherRunKeepsSavingStaysWithinOneBound)
{
    const fs::path dir = fs::temp_directory_path() / ("tarmex-settings-saving-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::ofstream(file) << "{}";
    int aiReady[2] = {-1, -1};
    int aiDone[2] = {-1, -1};
    ASSERT_EQ(::pipe(aiReady), 0);
    ASSERT_EQ(::pipe(aiDone), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other run: holds the file, and saves a new one every 300 ms until the wait is over (three
        // minutes at most, a guard only), however long the wait takes to begin on a loaded machine.
        int fd = ::open(file.c_str(), O_RDWR);
        ::flock(fd, LOCK_EX);
        (void)!::write(aiReady[1], "r", 1);
        const fs::path next = dir / "settings.json.next";
        pollfd done = {aiDone[0], POLLIN, 0};
        for (int i = 0; i < 600 && ::poll(&done, 1, 300) == 0; ++i) {
            const int fdNew = ::open(next.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
            ::flock(fdNew, LOCK_EX);
            (void)!::write(fdNew, "{}", 2);
            ::rename(next.c_str(), file.c_str());
            ::close(fd);
            fd = fdNew;
        }
        ::_exit(0);
    }
    char chReady = 0;
    ASSERT_EQ(::read(aiReady[0], &chReady, 1), 1);
    const double dBefore = CFileLockWait::GetBound();
    CFileLockWait::SetBound(1.0);
    EavSettings::SetSettingsFile(CString::FromUtf8(file.string()));
    EXPECT_THROW(EavSettings::RunExclusive([] {}), CEavException);
    CFileLockWait::SetBound(dBefore);
    (void)!::write(aiDone[1], "d", 1);
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    ::close(aiReady[0]);
    ::close(aiReady[1]);
    ::close(aiDone[0]);
    ::close(aiDone[1]);
    EavSettings::Reset();
    EavSettings::SetSettingsFile(CString());
    fs::remove_all(dir);
}
