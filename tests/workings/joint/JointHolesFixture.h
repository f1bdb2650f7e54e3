#pragma once

// The fixture of the screw, nail and adhesive hole tests: a fresh rules database (schema only) with the
// macro numbers, cleat rows and joint rules a test adds, host master data with the systems, profile
// families and measures the classifications ask for (see the source), a job creator whose machine model
// admits every macro, a scripted user interface and a bar built by CTestBarBuilder in a job.

#include "job/PbzAluCreator.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "support/TestRulesDatabase.h"
#include "working/TarmexJointWorkingData.h"
#include "working/TarmexWorking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CJointHolesTest : public ::testing::Test
{
protected:
    CJointHolesTest();
    // The same over other host master data (a tarmex-host-data JSON text).
    explicit CJointHolesTest(const char* pszHostData);
    ~CJointHolesTest() override;

    // A new bar (use case, length, article, system) in the job; replaces the previous one.
    CTestBarBuilder& NewBar(long lUseCase, double dLength = 1000.0, const wchar_t* pszArticle = L"470010",
                            long lSystem = 12);
    CTestBarBuilder& Bar() { return *m_pBar; }
    // The bar's last working.
    CPbzWorking* LastWorking() const { return m_pBar->Piece()->GetWorkingCollection().back(); }

    // Rows of table CleatsData for an article.
    static void AddCleatData(const wchar_t* pszArticle, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> lstValues);
    // A row of table JointWorking: key (WorkID, JointID, the four pairs), macro, reference point "AOL" and
    // formulas M1, M2, ...
    static void AddJointRule(long lCurrentNr, long lWorkID, long lJointID,
                             std::initializer_list<const wchar_t*> lstNamesAndValues, long lMacroNr,
                             std::initializer_list<const wchar_t*> lstFormulas);

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
    std::unique_ptr<CTestBarBuilder> m_pBar;

private:
};

// The joint workings of the given types over the demo project and the demo rules (a fresh rules
// database of its own).
struct SDemoJointRun
{
    std::vector<std::string> vctMacros; // per macro "<bar> <working type> <MeasuresOf>", in job order
    std::vector<std::string> vctEmpty;  // "<bar> <working type>" of each working that gave no macro
    size_t nWorkings = 0;                // the workings run
    std::string strTrace;                // what the run traced
    size_t nQuestions = 0;               // the questions asked
};
SDemoJointRun RunDemoJointWorkings(const std::set<long>& setTypes);

// The condition pairs of a working as "Name1=Wert1|Name2=Wert2|Name3=Wert3|Name4=Wert4" (UTF-8).
std::string KeyOf(CTarmexWorking& working);
// The measures of a macro as "M1,M2,..." and its reference point.
std::string MeasuresOf(const CTarmexMacro& macro);
