// A rules file, or a journal beside it that SQLite opens to play back, that is no regular file (a FIFO
// another user planted, a folder) is refused by name before SQLite is given it: a FIFO would keep the run
// waiting for a writer for good. The commit mark's look at a file a record names answers "cannot tell" then.

#include "dbi/DbiCommitMark.h"
#include "dbi/DbiConnection.h"
#include "eav/EavException.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DbiFileKindTest, ARulesFileOrJournalThatIsNoRegularFileIsRefusedByName)
{
    struct SCase
    {
        const char* pszCase;
        const char* pszOdd; // the name beside the folder's rules.sqlite that is no regular file
        bool bFolder;
    };
    const SCase aCases[] = {
        {"the rules file a FIFO", "rules.sqlite", false},
        {"its journal a FIFO", "rules.sqlite-journal", false},
        {"its write-ahead log a folder", "rules.sqlite-wal", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const fs::path folder = fs::temp_directory_path() / ("tarmex-dbi-kind-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path pathRules = folder / "rules.sqlite";
        if (std::string(c.pszOdd) != "rules.sqlite") {
            sqlite3* pDb = nullptr;
            ASSERT_EQ(sqlite3_open(pathRules.c_str(), &pDb), SQLITE_OK);
            sqlite3_exec(pDb, "CREATE TABLE t (a)", nullptr, nullptr, nullptr);
            sqlite3_close(pDb);
        }
        const fs::path pathOdd = folder / c.pszOdd;
        if (c.bFolder)
            fs::create_directory(pathOdd);
        else
            ASSERT_EQ(::mkfifo(pathOdd.c_str(), 0644), 0);

        try {
            CDbiConnection::OpenFile(L"rules", pathRules, false);
            ADD_FAILURE() << "opened";
        } catch (CEavException& e) {
            const std::string strText = e.GetText().ToUtf8();
            EXPECT_NE(strText.find(pathOdd.string() + " is no regular file"), std::string::npos) << strText;
        }
        const CDbiCommitMark::SFound found = CDbiCommitMark::Look(pathRules);
        EXPECT_FALSE(found.database.bRead);
        EXPECT_NE(found.database.strWhyNot.ToUtf8().find("is no regular file"), std::string::npos) << found.database.strWhyNot.ToUtf8();
        fs::remove_all(folder);
    }
}
