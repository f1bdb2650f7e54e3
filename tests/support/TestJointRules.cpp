/*
 * Builds one joint rule row in memory and adds it to the rule table through a record set.
 */
#include "TestJointRules.h"

#include "working/TarmexJointWorkingData.h"
#include "working/TarmexJointWorkingSet.h"

#include <iterator>

void AddTestJointRule(long lCurrentNr, long lWorkID, long lJointID, const std::vector<CString>& vctPairs,
                      long lMacroNr, const std::vector<CString>& vctFormulas)
{
    CTarmexJointWorkingData row(lCurrentNr);
    row.SetWorkID(lWorkID);
    row.SetJointID(lJointID);
    std::vector<CString> vctKey = vctPairs;
    // Names and values alternate in the list. Two pairs, four strings, gain two Dummy/-1 pairs to
    // reach the eight read below; strings beyond the eighth are ignored.
    while (vctKey.size() < 8)
        vctKey.insert(vctKey.end(), {L"Dummy", L"-1"});
    row.SetName1(vctKey[0]);
    row.SetWert1(vctKey[1]);
    row.SetName2(vctKey[2]);
    row.SetWert2(vctKey[3]);
    row.SetName3(vctKey[4]);
    row.SetWert3(vctKey[5]);
    row.SetName4(vctKey[6]);
    row.SetWert4(vctKey[7]);
    row.SetMacroNr(lMacroNr);
    row.SetTableNr(1);
    row.SetRefPoint(L"AOL");
    void (CTarmexJointWorkingData::*apfnSetters[])(const CString&) = {
        &CTarmexJointWorkingData::SetM1, &CTarmexJointWorkingData::SetM2, &CTarmexJointWorkingData::SetM3,
        &CTarmexJointWorkingData::SetM4, &CTarmexJointWorkingData::SetM5, &CTarmexJointWorkingData::SetM6};
    // Formulas fill M1 to M6 in order; a seventh is dropped, and missing ones leave their fields
    // as constructed.
    for (size_t i = 0; i < vctFormulas.size() && i < std::size(apfnSetters); ++i)
        (row.*apfnSetters[i])(vctFormulas[i]);
    CTarmexJointWorkingSet set;
    set.Open();
    set.AddNew();
    // The row is copied in between AddNew and Update, which stores it.
    set.m_data = row;
    set.Update();
    set.Close();
}
