#pragma once

// The one place that judges whether a thing the program meets again is the thing it recorded: a folder, a
// file, a rules database, a running restore. "The same" only where every part that can tell two apart
// agrees and the system gave such a part; "another" where a part that tells differs; "cannot tell" where the
// system gave nothing that tells, or a look failed. A caller leaves what it cannot tell as it is and names it
// with what to do; it never takes "cannot tell" for either of the other two.

#include "afx/String.h"

enum class EIdentity
{
    eSame,
    eAnother,
    eCannotTell,
};

// An answer and, for "another" and "cannot tell", the part that decided it in the user's words ("its birth
// time differs", "the file system gives no birth time"), for the line that names the thing.
struct SIdentityVerdict
{
    EIdentity eAnswer = EIdentity::eCannotTell;
    CString strWhy;
};

// ---- Folders and files ----

// ---- Rules databases and running restores ----

#include <vector>

// What a look at the rules' restore lock found. Every restore holds that lock from before it writes its record
// until its host master data file is in place, and the system lets it go when the holder ends however it ends.
enum class ERestoreLockLook
{
    eFree,        // the look took it: no other process holds it
    eHeldByUs,    // this process holds it already (its own restore, cut off by an error, settles its record)
    eHeld,        // another process holds it, on this machine or on another one sharing the rules
    eNotKept,     // the file system of the lock folder keeps no locks (no flock): nobody is kept out by it
    eNotTaken,    // the lock could not be looked at (its folder or file refused)
};

// Whether the restore that wrote a record has ended, judged by the restore lock alone, never by a process
// number (a number is given again to a new process, and means nothing on another machine): "another" (the
// record's restore is not the one running) when nobody else holds the lock, "cannot tell" while another
// process holds it or when the lock keeps nobody out or could not be looked at. strHolder names the holder or
// the refusal, for the line that names the record.
SIdentityVerdict JudgeRecordsRestoreRunning(ERestoreLockLook eLook, const CString& strHolder);

// What a look into a rules database found: the id it keeps of itself (made once, never changed, committed
// before any restore writes into it), or why it could not be read.
struct SRulesDatabaseLook
{
    bool bRead = false;     // the database could be opened and read
    std::string strId;      // its own id; empty when it keeps none
    CString strWhyNot;      // why it could not be read
};

// Whether the database looked at is the rules database a record names by strRecordedId, never by the path it
// lies at (another machine's or container's rules folder at the same path, a folder of rules put in place of
// the old one): "the same" only when both ids are there and agree; "another" when the database keeps another
// id; "cannot tell" when the record names none, the database keeps none, or it could not be read.
SIdentityVerdict JudgeRulesDatabase(const std::string& strRecordedId, const SRulesDatabaseLook& look);

// Whether the commit a record waits for was made, from the marks the record's own rules database holds now
// (REQUIRES: that database judged the same): every record has a mark of its own, written inside its restore's
// transaction and removed only once its record is settled, so "the same" when strRecordedMark is among them
// (that commit was made), "another" when it is not (it never was). No later commit replaces a mark.
SIdentityVerdict JudgeRestoreCommit(const std::string& strRecordedMark, const std::vector<std::string>& vctMarks);
