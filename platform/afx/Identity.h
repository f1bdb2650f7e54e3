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
