/*
 * Turns what earlier looks at a restore lock, a rules database and its commit marks found into
 * verdicts. In each function the first test that matches decides, and a doubtful case ends as
 * eCannotTell. An eEnded or eSame answer carries no text, the others say why. The marks mean
 * something only for a database that JudgeRulesDatabase has already found to be eSame.
 */
#include "pbz/PbzRestoreJudgement.h"

#include <algorithm>

SRestoreRunVerdict JudgeRecordsRestoreRunning(ERestoreLockLook eLook, const CString& strHolder)
{
    using ERun = CRunMark::ERun;
    switch (eLook) {
    case ERestoreLockLook::eFree:
    case ERestoreLockLook::eHeldByUs:
        return {ERun::eEnded, CString()};
    case ERestoreLockLook::eHeld:
        return {ERun::eCannotTell, L"it may belong to a restore that still runs, as the rules' restore lock is held by " + strHolder};
    case ERestoreLockLook::eNotKept:
        return {ERun::eCannotTell, L"whether its restore still runs cannot be told: the file system of the rules' lock folder keeps "
                                   L"no locks (" + strHolder + L")"};
    // Leaves the switch for the return below it, so a value outside the enumerators also gets the
    // cautious answer.
    case ERestoreLockLook::eNotTaken:
        break;
    }
    return {ERun::eCannotTell, L"whether its restore still runs cannot be told: the rules' restore lock cannot be looked at (" +
                                   strHolder + L")"};
}

SIdentityVerdict JudgeRulesDatabase(const std::string& strRecordedId, const SRulesDatabaseLook& look)
{
    if (!look.bRead)
        return {EIdentity::eCannotTell, L"its rules database cannot be read (" + look.strWhyNot + L")"};
    // Both empty ids are ruled out before the comparison: two empty strings are equal and would
    // pass as eSame.
    if (strRecordedId.empty())
        return {EIdentity::eCannotTell, L"the record names no id of its rules database (an earlier version wrote it)"};
    if (look.strId.empty())
        return {EIdentity::eCannotTell, L"the rules database at its path keeps no id, so it is not known to be the one the restore wrote into"};
    if (look.strId != strRecordedId)
        return {EIdentity::eAnother, L"the rules database at its path is another one (it keeps the id " + CString::FromUtf8(look.strId) +
                                         L", the restore wrote into " + CString::FromUtf8(strRecordedId) + L")"};
    return {EIdentity::eSame, CString()};
}

SIdentityVerdict JudgeRestoreCommit(const std::string& strRecordedMark, bool bBegunFirst, const SCommitMarks& marks)
{
    auto holds = [&](const std::vector<std::string>& vctMarks) {
        return std::find(vctMarks.begin(), vctMarks.end(), strRecordedMark) != vctMarks.end();
    };
    if (strRecordedMark.empty())
        return {EIdentity::eCannotTell, L"the record names no commit mark"};
    // Asked before the begun marks, so a mark that stands in both lists counts as committed.
    if (holds(marks.vctCommitted))
        return {EIdentity::eSame, CString()};
    if (holds(marks.vctBegun))
        return {EIdentity::eAnother, L"its rules database holds its mark as begun, never committed"};
    // With the mark in neither list, bBegunFirst decides: false gives eAnother here, true falls
    // through to eCannotTell.
    if (!bBegunFirst)
        return {EIdentity::eAnother, L"its rules database holds no mark of its commit"};
    // The text says "nor settled" although vctSettled is not read here, so it holds only when the
    // caller has asked IsSettledRestore first.
    return {EIdentity::eCannotTell, L"the rules database at its path keeps the id of the one the restore wrote into but holds no mark of "
                                    L"that restore, neither begun nor committed nor settled, so it is a copy of those rules made before the "
                                    L"restore (a copied rules folder, a cloned machine), or the record is an old copy of one that an earlier "
                                    L"version settled"};
}

bool IsSettledRestore(const std::string& strRecordedMark, const SCommitMarks& marks)
{
    // An empty mark is never settled, even if the list held an empty entry.
    return !strRecordedMark.empty() && std::find(marks.vctSettled.begin(), marks.vctSettled.end(), strRecordedMark) != marks.vctSettled.end();
}
