#pragma once

// CPbzLockServer: the machining base library's side of the named database locks. It asks the
// framework's lock client for a lock and, when another user holds it, tells the user who does; and it
// carries the announcements that data guarded by a lock changed, to the other clients and to this one.
// Host thread only.

#include "afx/String.h"

#include <functional>

class CPbzLockServer
{
public:
    // Checks out the named lock for this user (CEavLockClient::CheckOut; check-outs nest). When
    // another user holds it, shows an information message that names the data (the host's text
    // lTextNr) and the holder, and answers false. The caller gives the lock back with
    // CEavLockClient::CheckIn after a true answer only.
    static bool CheckOutWithMessage(const CString& strLockName, const CString& strText, const long& lTextNr);

    // Announces to the other clients that the data guarded by the named lock change: the count of
    // announcements kept beside the lock in the lock folder goes up by one, so that every client can
    // tell that its copy of the data is old (GetMessageCount). Throws CEavException when the count cannot
    // be written (a lock name that is no plain name, an unwritable lock folder).
    static void SendMessageToClients(const CString& strLockName, const CString& strText);
    // This client's handling of an announcement: runs the handlers registered for the lock name, in the
    // order they were added. An exception of a handler passes on.
    static void OnMessage(const CString& strLockName, const CString& strText);

    // How many announcements were sent for the lock name, by any process; 0 before the first.
    static long GetMessageCount(const CString& strLockName);
    // Registers fnHandler for the announcements of strLockName in this process; answers the id that
    // RemoveMessageHandler takes.
    static long AddMessageHandler(const CString& strLockName, std::function<void(const CString& strText)> fnHandler);
    static void RemoveMessageHandler(long lHandlerID);
};
