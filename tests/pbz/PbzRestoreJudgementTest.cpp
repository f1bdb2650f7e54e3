// A restore's record is judged by what cannot be replaced under it: whether its restore may still run by the
// rules' restore lock (never by a process number), whether the rules file at the recorded path is the one it
// wrote into by the id kept inside it (never by the path), and whether its commit was made by a mark of its
// own that no later restore replaces. Each row is one replacement a workshop meets.

#include "pbz/PbzRestoreJudgement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string s_strRules = "0123456789abcdef0123456789abcdef";
const std::string s_strOtherRules = "fedcba9876543210fedcba9876543210";
const std::string s_strMark = "aaaaaaaabbbbbbbbccccccccdddddddd";
const std::string s_strLaterMark = "11111111222222223333333344444444";

} // namespace

TEST(PbzRestoreJudgementTest, ARunningRestoreIsJudgedByItsLockAlone)
{
    struct SCase
    {
        const char* pszCase;
        ERestoreLockLook eLook;
        CRunMark::ERun eRun;
        const char* pszWhy;
    };
    using ERun = CRunMark::ERun;
    const SCase aCases[] = {
        // The killed restore's process number given to a live process changes nothing: the lock is free.
        {"the lock free, whatever process has the killed restore's number now", ERestoreLockLook::eFree, ERun::eEnded, ""},
        {"this run's own restore, cut off by an error", ERestoreLockLook::eHeldByUs, ERun::eEnded, ""},
        {"held by a process of another machine sharing the rules", ERestoreLockLook::eHeld, ERun::eCannotTell,
         "may belong to a restore that still runs"},
        {"a lock folder on a file system without locks", ERestoreLockLook::eNotKept, ERun::eCannotTell, "keeps no locks"},
        {"a lock folder that refuses the look", ERestoreLockLook::eNotTaken, ERun::eCannotTell, "cannot be looked at"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SRestoreRunVerdict verdict = JudgeRecordsRestoreRunning(c.eLook, L"anna (process 4711)");
        EXPECT_EQ(verdict.eRun, c.eRun);
        EXPECT_NE(verdict.strWhy.ToUtf8().find(c.pszWhy), std::string::npos) << verdict.strWhy.ToUtf8();
    }
}

TEST(PbzRestoreJudgementTest, ARulesDatabaseIsJudgedByItsOwnIdNeverByItsPath)
{
    struct SCase
    {
        const char* pszCase;
        std::string strRecorded;
        SRulesDatabaseLook look;
        EIdentity eAnswer;
    };
    const SCase aCases[] = {
        {"the restore's own rules", s_strRules, {true, s_strRules, CString()}, EIdentity::eSame},
        {"another machine's rules folder at the same path", s_strRules, {true, s_strOtherRules, CString()}, EIdentity::eAnother},
        {"a rules folder put in place that never took a restore", s_strRules, {true, "", CString()}, EIdentity::eCannotTell},
        {"a record of an earlier version, naming no id", "", {true, s_strRules, CString()}, EIdentity::eCannotTell},
        {"rules that cannot be read", s_strRules, {false, "", L"it is no regular file"}, EIdentity::eCannotTell},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const SIdentityVerdict verdict = JudgeRulesDatabase(c.strRecorded, c.look);
        EXPECT_EQ(verdict.eAnswer, c.eAnswer);
        EXPECT_EQ(verdict.strWhy.IsEmpty(), c.eAnswer == EIdentity::eSame) << verdict.strWhy.ToUtf8();
    }
}

TEST(PbzRestoreJudgementTest, ACommitIsJudgedByAMarkNoLaterRestoreReplaces)
{
    struct SCase
    {
        const char* pszCase;
        bool bBegunFirst;
        SCommitMarks marks;
        EIdentity eAnswer;
        bool bSettled = false; // the record is a copy of one settled already
    };
    const SCase aCases[] = {
        {"its mark committed", true, {{s_strMark}, {}, {}}, EIdentity::eSame},
        {"its mark committed, and a later restore's into another host data file beside it", true, {{s_strMark, s_strLaterMark}, {}, {}},
         EIdentity::eSame},
        {"its mark only begun: cut off before its commit", true, {{s_strLaterMark}, {s_strMark}, {}}, EIdentity::eAnother},
        {"no mark of it at all: a copy of its rules made before it began", true, {{s_strLaterMark}, {}, {}}, EIdentity::eCannotTell},
        {"no mark at all in a copy that never took a restore", true, {}, EIdentity::eCannotTell},
        {"its mark settled: the record is a copy of one a run settled", true, {{s_strLaterMark}, {}, {s_strMark}}, EIdentity::eCannotTell, true},
        {"a later restore's mark settled", true, {{s_strMark}, {}, {s_strLaterMark}}, EIdentity::eSame},
        {"an earlier version's record, its mark committed", false, {{s_strMark}, {}, {}}, EIdentity::eSame},
        {"an earlier version's record, only a later restore's mark", false, {{s_strLaterMark}, {}, {}}, EIdentity::eAnother},
        {"an earlier version's record, no mark at all", false, {}, EIdentity::eAnother},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        EXPECT_EQ(JudgeRestoreCommit(s_strMark, c.bBegunFirst, c.marks).eAnswer, c.eAnswer);
        EXPECT_EQ(IsSettledRestore(s_strMark, c.marks), c.bSettled);
    }
}
