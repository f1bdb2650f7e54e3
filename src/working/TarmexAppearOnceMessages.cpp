/*
 * Shows warnings and records which ones were shown, each overload working on the set that matches
 * its argument type. The display methods pass that set to Display, which shows and records, or to
 * DisplayOnce, which looks in the set first. GetDisplayed reads the same sets and Reinitialize
 * empties them.
 */
#include "working/TarmexAppearOnceMessages.h"

#include "eav/EavPbzMessageHandling.h"

namespace {

void ShowMessage(const CString& strText)
{
    CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strText);
}

// The key goes in after the box call, so an exception from the box leaves it unrecorded and
// DisplayOnce will try again. Inserting a key already present changes nothing.
template <class Set, class Key>
void Display(Set& set, const Key& key, const CString& strText)
{
    ShowMessage(strText);
    set.insert(key);
}

template <class Set, class Key>
void DisplayOnce(Set& set, const Key& key, const CString& strText)
{
    // Only the key decides: id 5 with one text and later id 5 with another shows just the first.
    if (!set.contains(key))
        Display(set, key, strText);
}

} // namespace

CTarmexAppearOnceMessages& CTarmexAppearOnceMessages::GetObjectW()
{
    static CTarmexAppearOnceMessages s_object;
    return s_object;
}

void CTarmexAppearOnceMessages::Reinitialize()
{
    // A set left filled would keep DisplayOnce silent in the next job.
    m_setMessageIds.clear();
    m_setMissingEntries.clear();
    m_setMacroTables.clear();
}

bool CTarmexAppearOnceMessages::GetDisplayed(long lMessageId) const { return m_setMessageIds.contains(lMessageId); }
bool CTarmexAppearOnceMessages::GetDisplayed(const CTarmexMissingEntryKey& key) const
{
    return m_setMissingEntries.contains(key);
}
bool CTarmexAppearOnceMessages::GetDisplayed(const CTarmexMacroTableKey& key) const
{
    return m_setMacroTables.contains(key);
}

void CTarmexAppearOnceMessages::DisplayMessage(long lMessageId, const CString& strText)
{
    Display(m_setMessageIds, lMessageId, strText);
}
void CTarmexAppearOnceMessages::DisplayMessage(const CTarmexMissingEntryKey& key, const CString& strText)
{
    Display(m_setMissingEntries, key, strText);
}
void CTarmexAppearOnceMessages::DisplayMessage(const CTarmexMacroTableKey& key, const CString& strText)
{
    Display(m_setMacroTables, key, strText);
}

void CTarmexAppearOnceMessages::DisplayMessageOnce(long lMessageId, const CString& strText)
{
    DisplayOnce(m_setMessageIds, lMessageId, strText);
}
void CTarmexAppearOnceMessages::DisplayMessageOnce(const CTarmexMissingEntryKey& key, const CString& strText)
{
    DisplayOnce(m_setMissingEntries, key, strText);
}
void CTarmexAppearOnceMessages::DisplayMessageOnce(const CTarmexMacroTableKey& key, const CString& strText)
{
    DisplayOnce(m_setMacroTables, key, strText);
}
