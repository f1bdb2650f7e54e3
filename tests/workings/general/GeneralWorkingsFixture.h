#pragma once

// The fixture of the general-working tests: a fresh rules database (schema only) with the macro
// numbers the rows use, a job of the add-in (creator and machine model) that the bars belong to, small
// host master data (systems, opening types and codes, profiles with their sides and measures, the
// fabrication data of the drainage) and a scripted user interface.
//
// Macros: 310 (drainage, four measures), 312 (second drainage, four), 857 (rebate notch, four),
// 405 (pressure compensation, three). Fabrication data 1: minimum length 300, middle-slot length 800,
// maximum spacing 600; use case 10 of it: 111, 222, 333; use case 28: 444, 555, 666.

#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzWorking.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class GeneralWorkingsTest : public ::testing::Test
{
protected:
    GeneralWorkingsTest();
    ~GeneralWorkingsTest() override;

    // A row of table GeneralWorking: key, macro, reference point and formulas M1 to M4.
    static void AddRule(long lWorkID, long lType, long lUseCaseID, long lSystem, const CString& strName1,
                        const CString& strWert1, long lMacroNr, const CString& strRefPoint,
                        const std::vector<CString>& vctFormulas = {L"0", L"1", L"2", L"3"},
                        const CString& strName2 = L"Dummy", const CString& strWert2 = L"-1");
    // Puts a bar of a builder into the fixture's job.
    void Join(CTestBarBuilder& bar) { bar.Piece()->SetCreator(&m_creator); }

public:
    // One macro as the tests compare it: number, first measure, reference point.
    struct SPlaced
    {
        long lMacroNr;
        long lMass1;
        std::wstring strRefPoint;
        bool operator==(const SPlaced&) const = default;
    };
    static std::vector<SPlaced> Placed(const CTVector<CTarmexMacro>& vctMacros);

protected:

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
};

void PrintTo(const GeneralWorkingsTest::SPlaced& placed, std::ostream* pOut);
