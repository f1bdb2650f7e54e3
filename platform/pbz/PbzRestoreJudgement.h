#pragma once

// The judgements a later run makes of a restore's record (CPbzMDFRestoreRecord) before it finishes, drops or
// leaves it: whether the record's restore may still run (as a look at a run answers: afx/RunMark.h), whether
// the rules database at the recorded path is the one the restore wrote into, and whether its commit was made
// (as the identity room answers, afx/FolderIdentity.h: "the same", "another", or "cannot tell"), each with the part
// that decided in the user's words; a caller leaves what it cannot tell as it is and names it. Pure functions of what the looks found.

#include "afx/FolderIdentity.h"
#include "afx/RunMark.h"
#include "afx/String.h"
#include "dbi/DbiCommitMark.h"

#include <string>

// What a look at the restore lock of the rules a record names found. Every restore holds that lock from before
// it writes its record until its host master data file is in place, and the system lets it go when the holder
// ends however it ends.
enum class ERestoreLockLook
{
    eFree,        // the look took it: no other process holds it
    eHeldByUs,    // this process holds it already (its own restore, cut off by an error, settles its record)
    eHeld,        // another process holds it, on this machine or on another one sharing the rules
    eNotKept,     // the file system of the lock folder keeps no locks (no flock): nobody is kept out by it
    eNotTaken,    // the lock could not be looked at (its folder or file refused, or missing)
};

// Whether a record's restore still runs, in the answer every look at a run gives (CRunMark::ERun: running,
// ended, cannot tell), and for "cannot tell" why, in words that follow "... is left as it is: ".
struct SRestoreRunVerdict
{
    CRunMark::ERun eRun = CRunMark::ERun::eCannotTell;
    CString strWhy;
};

// Whether the restore that wrote a record has ended, judged by the restore lock beside the rules it names alone,
// never by a process number (a number is given again to a new process, and means nothing on another machine):
// "ended" when nobody else holds the lock, "cannot tell" while another process holds it (that may be the
// record's restore or a later one) or when the lock keeps nobody out or could not be looked at. strHolder names
// the holder or the refusal, for the line that names the record.
SRestoreRunVerdict JudgeRecordsRestoreRunning(ERestoreLockLook eLook, const CString& strHolder);

// Whether the database looked at is the rules database a record names by strRecordedId, never by the path it
// lies at (another machine's or container's rules folder at the same path, a folder of rules put in place of
// the old one): "the same" only when both ids are there and agree; "another" when the database keeps another
// id; "cannot tell" when the record names none, the database keeps none, or it could not be read.
SIdentityVerdict JudgeRulesDatabase(const std::string& strRecordedId, const SRulesDatabaseLook& look);

// Whether the commit a record waits for was made, from the marks the record's own rules database holds now
// (REQUIRES: that database judged the same by its id). Every record has a mark of its own, removed only once
// its record is settled, and no later commit replaces it: "the same" when strRecordedMark is committed (that
// commit was made), "another" when it is only begun (the restore was cut off before its commit). No mark at
// all says nothing of the commit when the record's mark was begun first (bBegunFirst): the database at the
// path keeps the id of the one written into but never saw the restore (a copy of the rules folder made before
// it, a cloned machine's rules), or the record is a copy of one an earlier version settled, which kept no
// settled marks (see IsSettledRestore), so "cannot tell". A record of an earlier version, whose mark was only ever
// written inside the transaction, keeps the older judgement: no mark, no commit.
SIdentityVerdict JudgeRestoreCommit(const std::string& strRecordedMark, bool bBegunFirst, const SCommitMarks& marks);

// Whether the record's own rules database (judged the same by its id) keeps strRecordedMark among the settled
// marks: a run settled that restore's record (finished or dropped it) and removed its mark, so a record found
// now is a copy of that one (put back from a snapshot or a copy of its folder), whatever the marks tell.
bool IsSettledRestore(const std::string& strRecordedMark, const SCommitMarks& marks);
