/*
 * Builds the surroundings in which the facade workings are tested and removes them again. The
 * fixture's constructor sets the preview setting, the macro numbers and the systems; a test then
 * adds rule rows, article families or machine settings before it runs a working. Much of this
 * state lives in process-wide objects, so the destructor has to reset them for the next test.
 * Settings are cached by their readers, which is why a change goes through SetYelmPreview, which
 * loads the value and then has both readers fetch it again.
 */
#include "FacadeTestSupport.h"

#include "dbi/DirectSQL.h"
#include "eav/EavSettings.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestMacroNumbers.h"
#include "workings/facade/FacadeLookupType/TarmexFacadeLookupType.h"
#include "workings/facade/TarmexFacade.h"

#include <string>

// The names array must be filled with six texts, since entries left out of the initialiser would
// be null pointers. Pass L"-1" for a name that is not keyed.
CTarmexFacadeWorkingData FacadeRule(long lCurrentNr, long lSystem, long lWorkID, long lJointID, long lProfileType,
                                    const std::array<const wchar_t*, 6>& aNames, long lMakroNr,
                                    std::initializer_list<const wchar_t*> lstFormulas)
{
    CTarmexFacadeWorkingData row(lCurrentNr);
    row.SetSystemID(lSystem);
    row.SetWorkID(lWorkID);
    row.SetJointID(lJointID);
    row.SetProfileType(lProfileType);
    row.SetName1(aNames[0]);
    row.SetName2(aNames[1]);
    row.SetName3(aNames[2]);
    row.SetName4(aNames[3]);
    row.SetName5(aNames[4]);
    row.SetName6(aNames[5]);
    // The six data columns start as "-1". A test that needs a condition there overwrites the
    // column afterwards, for example with SetData2(L"97,111").
    for (auto pSetData : {&CTarmexFacadeWorkingData::SetData1, &CTarmexFacadeWorkingData::SetData2,
                           &CTarmexFacadeWorkingData::SetData3, &CTarmexFacadeWorkingData::SetData4,
                           &CTarmexFacadeWorkingData::SetData5, &CTarmexFacadeWorkingData::SetData6})
        (row.*pSetData)(L"-1");
    row.SetMakroNr(lMakroNr);
    row.SetTableNr(1);
    row.SetReferencePoint(L"AOL");
    // The table of setters lets the formulas be given as a plain list. It has eight entries, M1 to
    // M8, so a caller may pass at most eight formulas.
    void (CTarmexFacadeWorkingData::*apfnSetters[])(const CString&) = {
        &CTarmexFacadeWorkingData::SetM1, &CTarmexFacadeWorkingData::SetM2, &CTarmexFacadeWorkingData::SetM3,
        &CTarmexFacadeWorkingData::SetM4, &CTarmexFacadeWorkingData::SetM5, &CTarmexFacadeWorkingData::SetM6,
        &CTarmexFacadeWorkingData::SetM7, &CTarmexFacadeWorkingData::SetM8};
    size_t i = 0;
    // With {L"1", L"TCleatFix2"} the loop fills M1 and M2, and M3 to M8 keep what the row's
    // constructor gave them.
    for (const wchar_t* pszFormula : lstFormulas)
        (row.*apfnSetters[i++])(pszFormula);
    return row;
}

// The members are constructed before this body runs, so the test database already exists when the
// macro numbers are added.
CFacadeTest::CFacadeTest()
{
    // This also makes the cached readers drop whatever value they held before this test.
    SetYelmPreview(0);
    AddTestMacroNumbers({{100, 1}, {516, 4}, {712, 1}});
    CPamSystemVector vctSystems;
    // Collects the systems locally; they take effect only when the finished vector is handed over
    // below.
    auto add = [&](long lID, std::initializer_list<const wchar_t*> lstFamilies) {
        CPamSystem system(lID, L"System", 1);
        CTVector<CString> vct;
        for (const wchar_t* psz : lstFamilies)
            vct.Add(psz);
        system.SetFamilies(vct);
        vctSystems.Add(system);
    };
    add(41, {L"Facade", L"Korsa50Plus", L"KorsaPlus"});
    add(50, {L"Facade", L"Korsa50Plus", L"Korsa50PlusS"});
    add(60, {L"Facade", L"Tolvo50"});
    add(42, {L"Facade"});
    add(7, {L"Facade"});
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
}

// The body runs before the members are destroyed, so the hub lets go of its recordsets while the
// test database still exists.
CFacadeTest::~CFacadeTest()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CPamArticleAdmin::GetObjectW()->Reset();
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    // Back to the state of a fresh process, without reading any settings file.
    SetYelmPreview(0);
    CTarmexFacade::ReadYelmPreviewAgain();
    // This comes last because SetYelmPreview has just loaded a settings text; an earlier reset
    // would leave that text behind.
    EavSettings::Reset();
}

// Writes through a recordset of its own, not the hub's, so a hub recordset that has already looked
// up a key does not notice the new rows.
void CFacadeTest::AddRows(const std::vector<CTarmexFacadeWorkingData>& vctRows)
{
    CDbiTableSet<CTarmexFacadeWorkingData> set;
    set.Open();
    for (const CTarmexFacadeWorkingData& row : vctRows) {
        set.AddNew();
        // The whole record is assigned between AddNew and Update, so each column, the row number
        // included, comes from the caller.
        set.m_data = row;
        set.Update();
    }
    set.Close();
}

// The order matters: the setting is loaded first, and only then do the facade base and the lookup
// type read it.
void CFacadeTest::SetYelmPreview(long lValue)
{
    EavSettings::LoadFromJson("{\"Company\": {\"PbzAddin\": {\"YelmPreview\": " + std::to_string(lValue) + "}}}");
    CTarmexFacade::ReadYelmPreviewAgain();
    CTarmexFacadeLookupType::GetObjectW().Init();
}

// Systems that are not named are kept, and the named ones are appended after them. Passing only
// system 70 thus adds it to the five of the fixture, while passing 41 replaces that system and
// moves it to the end.
void CFacadeTest::SetSystems(const std::vector<SSystem>& vctSystems)
{
    CPamSystemVector vctAll = CPamArticleAdmin::GetObjectW()->GetSystemVector();
    CPamSystemVector vctNew;
    for (const CPamSystem& system : vctAll) {
        bool bReplaced = false;
        for (const SSystem& s : vctSystems)
            bReplaced = bReplaced || s.lID == system.GetID();
        if (!bReplaced)
            vctNew.Add(system);
    }
    for (const SSystem& s : vctSystems) {
        CPamSystem system(s.lID, L"System", 1);
        CTVector<CString> vctFamilies;
        for (const wchar_t* psz : s.vctFamilies)
            vctFamilies.Add(psz);
        system.SetFamilies(vctFamilies);
        // The group is 0 unless the caller names one.
        system.SetGroup(s.lGroup);
        vctNew.Add(system);
    }
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctNew);
}

void CFacadeTest::ArticleFamily(const wchar_t* pszFamily, const wchar_t* pszArticle)
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(pszFamily, pszArticle);
}

void CFacadeTest::MachineSettings(long lMachineType, double dMaxDepthStanding)
{
    CDirectSQL sql;
    sql.Connect(L"pbzuser1");
    // Deleting first keeps the table at one row, however often a test calls this.
    sql.Execute(L"DELETE FROM PbzSettings");
    sql.Execute(L"INSERT INTO PbzSettings (TextNrPbz, UserID, CurrentPbz, MaxDepthStanding, PbzType) "
                L"VALUES (?, -1, -1, ?, 'PBZ')",
                CDbiParams{lMachineType, dMaxDepthStanding});
}

std::string CFacadeTest::ChangedReferencePoint(CTarmexFacade& facade)
{
    CTarmexMacro macro;
    macro.SetTableNr(1);
    macro.SetMakroNr(100);
    macro.SetReferencePoint(L"AOL");
    // The working changes the macros inside the vector, so the result is read from its first
    // element and not from the local macro.
    CTVector<CTarmexMacro> vctMacros{macro};
    facade.ChangeReferencePoint(vctMacros);
    return vctMacros[0].GetReferencePoint().ToUtf8() + (vctMacros[0].GetDontChangeDuringAdd() ? " unchanged" : "");
}
