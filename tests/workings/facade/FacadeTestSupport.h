#pragma once

// Helpers of the facade-working tests: a fresh rules database with the macro numbers the fixtures use,
// the systems and their families, the add-in setting "YelmPreview" in memory, facade rule rows written
// into table FacadeWorking, and a job creator that the bars belong to.

#include "pbz/PbzCreator.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexFacadeWorkingData.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// A rule row: key (system, working type, joint type, profile type, six names), macro, table 1,
// reference point "AOL" and the formulas M1, M2, ... given.
CTarmexFacadeWorkingData FacadeRule(long lCurrentNr, long lSystem, long lWorkID, long lJointID, long lProfileType,
                                    const std::array<const wchar_t*, 6>& aNames, long lMakroNr,
                                    std::initializer_list<const wchar_t*> lstFormulas = {});

// The fixture: schema only, macro numbers 100 (one measure), 516 and 712 in the maker's catalogue;
// systems 41 (Korsa Plus), 50 (Korsa 50 Plus S), 60 (Tolvo 50), 42 and 7 (no family); "YelmPreview" 0;
// a scripted user interface. Afterwards the hub's services are released and the settings forgotten.
class CFacadeTest : public ::testing::Test
{
protected:
    CFacadeTest();
    ~CFacadeTest() override;

    // Writes rows into table FacadeWorking (before the first lookup of their working type).
    static void AddRows(const std::vector<CTarmexFacadeWorkingData>& vctRows);
    // Sets "YelmPreview" and lets the facade base and the lookup type read it again.
    static void SetYelmPreview(long lValue);
    // The families and group of a system, replacing what the fixture gave it.
    struct SSystem
    {
        long lID;
        std::vector<const wchar_t*> vctFamilies;
        long lGroup = 0;
    };
    static void SetSystems(const std::vector<SSystem>& vctSystems);
    // Puts an article into a family of the host's master data.
    static void ArticleFamily(const wchar_t* pszFamily, const wchar_t* pszArticle);
    // The settings' one row: the current machine type and the depth up to which its machine stands bars
    // (deeper bars are laid flat). A job creator reads them when it is initialised.
    static void MachineSettings(long lMachineType, double dMaxDepthStanding);
    // What the working's ChangeReferencePoint makes of a macro (table 1, number 100) with reference point
    // "AOL": its reference point, followed by " unchanged" when it is marked to stay as made.
    static std::string ChangedReferencePoint(CTarmexFacade& facade);

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzCreator m_creator;
};
