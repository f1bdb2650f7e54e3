#pragma once

// CPbzLockServer: the machining base library's side of the named database locks. It asks the
// framework's lock client for a lock and, when another user holds it, tells the user who does.
// Host thread only.

#include "afx/String.h"

class CPbzLockServer
{
public:
    // Checks out the named lock for this user (CEavLockClient::CheckOut; check-outs nest). When
    // another user holds it, shows an information message that names the data (the host's text
    // lTextNr) and the holder, and answers false. The caller gives the lock back with
    // CEavLockClient::CheckIn after a true answer only.
    static bool CheckOutWithMessage(const CString& strLockName, const CString& strText, const long& lTextNr);
};
