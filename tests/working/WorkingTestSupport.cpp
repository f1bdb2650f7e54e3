/*
 * Builds rule rows for the general and joint working tables and sets up the bar and job that
 * working tests start from. The two row builders fill key, conditions and macro, then hand the
 * formulas to one shared helper; a row reaches the database only when a test writes it with
 * AddRuleRows. The fixture registers its macro numbers first, then initialises the creator, and
 * only then adjusts the machine model and the piece that refers to both.
 */
#include "WorkingTestSupport.h"
#include "support/TestMacroNumbers.h"

namespace {

template <class TRecord>
void SetFormulas(TRecord& row, std::initializer_list<const wchar_t*> lstFormulas)
{
    // The setters stand in numeric order, so the first formula goes to M1, the second to M2;
    // columns past the end of the list keep their defaults. A list may hold twelve formulas at
    // most, one for each setter.
    void (TRecord::*apfnSetters[])(const CString&) = {&TRecord::SetM1, &TRecord::SetM2,  &TRecord::SetM3,
                                                      &TRecord::SetM4, &TRecord::SetM5,  &TRecord::SetM6,
                                                      &TRecord::SetM7, &TRecord::SetM8,  &TRecord::SetM9,
                                                      &TRecord::SetM10, &TRecord::SetM11, &TRecord::SetM12};
    size_t i = 0;
    for (const wchar_t* pszFormula : lstFormulas)
        (row.*apfnSetters[i++])(pszFormula);
}

} // namespace

CTarmexGeneralWorkingData GeneralRule(long lCurrentNr, long lWorkID, long lMacroNr,
                                      std::initializer_list<const wchar_t*> lstFormulas, long lSystem, long lType,
                                      long lUseCaseID, const CString& strName1, const CString& strWert1)
{
    CTarmexGeneralWorkingData row(lCurrentNr);
    row.SetWorkID(lWorkID);
    row.SetType(lType);
    row.SetUseCaseID(lUseCaseID);
    row.SetSystem(lSystem);
    row.SetName1(strName1);
    row.SetWert1(strWert1);
    // The rule filter compares Name2 and Wert2 too, so a key finds this row only if it carries the
    // same "Dummy" and "-1".
    row.SetName2(L"Dummy");
    row.SetWert2(L"-1");
    row.SetMacroNr(lMacroNr);
    row.SetTableNr(2);
    row.SetRefPoint(L"AOL");
    SetFormulas(row, lstFormulas);
    return row;
}

CTarmexJointWorkingData JointRule(long lCurrentNr, long lWorkID, long lJointID, long lMacroNr,
                                  std::initializer_list<const wchar_t*> lstFormulas)
{
    CTarmexJointWorkingData row(lCurrentNr);
    row.SetWorkID(lWorkID);
    row.SetJointID(lJointID);
    row.SetName1(L"Dummy");
    row.SetName2(L"Dummy");
    row.SetName3(L"Dummy");
    row.SetName4(L"Dummy");
    row.SetWert1(L"-1");
    row.SetWert2(L"-1");
    row.SetWert3(L"-1");
    row.SetWert4(L"-1");
    row.SetMacroNr(lMacroNr);
    row.SetTableNr(1);
    row.SetRefPoint(L"AOL");
    SetFormulas(row, lstFormulas);
    return row;
}

CWorkingTest::CWorkingTest()
{
    // Measure counts: 310 three, 320 twelve, 330 three (the machine rejects it), 500 one.
    AddTestMacroNumbers({{310, 3, 2}, {320, 12, 2}, {330, 3, 2}, {500, 1, 2}});
    {
        // A job's start: the machine model of the settings' machine type (told once that the settings
        // hold no row for it).
        CScriptedUserInterfaceScope ui;
        m_creator.Init();
    }
    // Macro 330 has three measures like 310, so the two differ in the machine's refusal and not in
    // their measure count.
    m_creator.GetTarmexMachine()->AddInValidMacro(330);
    m_piece.SetID(7);
    m_piece.SetProfileName(L"Blendrahmen");
    m_piece.SetArticleNo(L"322150");
    m_piece.SetLength(1000.0);
    m_piece.SetCreator(&m_creator);
}

CWorkingTest::~CWorkingTest()
{
    // The destructor's body runs before the members are destroyed, so the table services are
    // released while m_db is still there.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
}
