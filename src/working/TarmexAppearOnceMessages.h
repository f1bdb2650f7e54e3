#pragma once

// CTarmexAppearOnceMessages: the job's memory of the messages already shown, so that a warning about
// the same missing data reaches the user once per job instead of once per bar. Three independent sets:
// message ids, missing-entry keys and macro-table keys. The text plays no part in what is remembered.
// The job creator empties it at the start of every job (Reinitialize). Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "working/TarmexMacroTableKey.h"
#include "working/TarmexMissingEntryKey.h"

#include <set>

class CTarmexAppearOnceMessages : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexAppearOnceMessages)
public:
    // The one instance, made on first use and destroyed at unload.
    static CTarmexAppearOnceMessages& GetObjectW();

    CTarmexAppearOnceMessages(const CTarmexAppearOnceMessages& other) = default;
    CTarmexAppearOnceMessages& operator=(const CTarmexAppearOnceMessages& other) = default;
    ~CTarmexAppearOnceMessages() override = default;

    // Forgets everything shown.
    void Reinitialize();

    // Whether the id or key was shown since the last Reinitialize.
    bool GetDisplayed(long lMessageId) const;
    bool GetDisplayed(const CTarmexMissingEntryKey& key) const;
    bool GetDisplayed(const CTarmexMacroTableKey& key) const;

    // Shows the text in the framework's message box, shown before or not, and remembers the id or key.
    void DisplayMessage(long lMessageId, const CString& strText);
    void DisplayMessage(const CTarmexMissingEntryKey& key, const CString& strText);
    void DisplayMessage(const CTarmexMacroTableKey& key, const CString& strText);

    // DisplayMessage unless the id or key was shown already.
    void DisplayMessageOnce(long lMessageId, const CString& strText);
    void DisplayMessageOnce(const CTarmexMissingEntryKey& key, const CString& strText);
    void DisplayMessageOnce(const CTarmexMacroTableKey& key, const CString& strText);

private:
    CTarmexAppearOnceMessages() = default;

    std::set<long> m_setMessageIds;
    std::set<CTarmexMissingEntryKey> m_setMissingEntries;
    std::set<CTarmexMacroTableKey> m_setMacroTables;
};
