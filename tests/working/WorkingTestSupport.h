#pragma once

// Helpers of the working-framework tests: a fresh rules database with the macro numbers the fixtures
// use, a bar inside a job of the add-in (creator and machine model), rule rows written into the
// working tables, and the trace of a piece of work captured for inspection.

#include "dbi/DirectSQL.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestRulesDatabase.h"
#include "support/TraceCapture.h"
#include "working/TarmexGeneralWorkingSet.h"
#include "working/TarmexJointWorkingSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Writes rows into a working table through its recordset.
template <class TSet>
void AddRuleRows(const std::vector<decltype(TSet::m_data)>& vctRows)
{
    TSet set;
    set.Open();
    for (const auto& row : vctRows) {
        set.AddNew();
        set.m_data = row;
        set.Update();
    }
    set.Close();
}

// A row of table GeneralWorking under the key (WorkID, Type, UseCaseID, System, Name1, Wert1) with
// Name2 "Dummy" and Wert2 "-1", the macro and the given formulas M1, M2, ...
CTarmexGeneralWorkingData GeneralRule(long lCurrentNr, long lWorkID, long lMacroNr,
                                      std::initializer_list<const wchar_t*> lstFormulas, long lSystem = 0,
                                      long lType = 0, long lUseCaseID = 0, const CString& strName1 = L"Dummy",
                                      const CString& strWert1 = L"-1");
// A row of table JointWorking under (WorkID, JointID) and four "Dummy"/"-1" conditions.
CTarmexJointWorkingData JointRule(long lCurrentNr, long lWorkID, long lJointID, long lMacroNr,
                                  std::initializer_list<const wchar_t*> lstFormulas);

// The fixture: schema only, the macro numbers of the fixtures in the maker's catalogue (see the
// source), a bar of length 1000 mm in a job whose machine model rejects macro 330, and a scripted user
// interface. Afterwards every table service of the hub is released.
class CWorkingTest : public ::testing::Test
{
protected:
    CWorkingTest();
    ~CWorkingTest() override;

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
    CPbzWorkPiece m_piece;
};

