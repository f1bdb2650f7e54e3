/*
 * Reads and writes single values by ID; each call uses a recordset of its own and hands the catch
 * chain the ID as context for errors.
 */
#include "Backup/Customization/TarmexCustomization.h"

#include "Backup/Customization/TarmexCustomizationSet.h"
#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\TarmexCustomization.cpp";

CTarmexCustomization& CTarmexCustomization::GetObjectW()
{
    static CTarmexCustomization s_customization;
    return s_customization;
}

long CTarmexCustomization::GetValue(ECustomization eID) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Customization ID %ld", static_cast<long>(eID)); },
                         [&] {
                             CTarmexCustomizationSet set;
                             // A missing row and a stored 0 give the same answer, so callers can't
                             // tell them apart.
                             return set.SeekID(eID) ? set.m_data.GetWert() : 0L;
                         });
}

void CTarmexCustomization::SetValue(ECustomization eID, long lValue)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Customization ID %ld", static_cast<long>(eID)); },
                  [&] {
                      CTarmexCustomizationSet set;
                      set.Open();
                      if (set.SeekID(eID)) {
                          // SeekID left the first matching row in m_data, so Edit changes that row
                          // and its ID stays.
                          set.Edit();
                      } else {
                          set.AddNew();
                          set.m_data.SetID(eID);
                      }
                      // Both branches meet here: an existing row and a new one take the value the
                      // same way.
                      set.m_data.SetWert(lValue);
                      set.Update();
                      set.Close();
                  });
}
