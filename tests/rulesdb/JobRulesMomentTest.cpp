// A job reads the rules as one moment: while it runs, no other program can commit a rules file, so a
// restore that meets it is in the job whole or not at all.

#include "pbz/PbzCreator.h"
#include "pbz/PbzProject.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// A creator that, at each step of its job, lets another program try to commit a write to each rules file.
class CCommitTryingCreator : public CPbzCreator
{
public:
    explicit CCommitTryingCreator(const CTestRulesDatabase& db) : m_db(db) {}
    void StartJob() override { TryCommits(); }
    bool EndJob() override
    {
        TryCommits();
        return true;
    }

    std::vector<std::string> m_vctRefused; // "<file>" per refused commit
    int m_iTried = 0;

private:
    void TryCommits()
    {
        for (const wchar_t* pszDatabase : {L"pbzuser1", L"PBZUser2", L"GeneralWorking"}) {
            sqlite3* pDb = nullptr;
            sqlite3_open_v2(m_db.GetFile(pszDatabase).string().c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(pDb, 0);
            ++m_iTried;
            if ((sqlite3_exec(pDb, "CREATE TABLE JobMomentProbe (X INTEGER); DROP TABLE JobMomentProbe", nullptr, nullptr, nullptr) & 0xff) ==
                SQLITE_BUSY)
                m_vctRefused.push_back(CString(pszDatabase).ToUtf8());
            sqlite3_close_v2(pDb);
        }
    }
    const CTestRulesDatabase& m_db;
};

} // namespace

TEST(JobRulesMomentTest, NoOtherProgramCommitsARulesFileWhileAJobRuns)
{
    CTestRulesDatabase db(false);
    CPbzProject project;
    CCommitTryingCreator creator(db);
    creator.SetProject(&project);
    creator.Run();
    EXPECT_EQ(creator.m_iTried, 6);
    EXPECT_EQ(creator.m_vctRefused,
              (std::vector<std::string>{"pbzuser1", "PBZUser2", "GeneralWorking", "pbzuser1", "PBZUser2", "GeneralWorking"}));

    // After the job the files are free again.
    creator.m_vctRefused.clear();
    creator.StartJob();
    EXPECT_TRUE(creator.m_vctRefused.empty());
}
