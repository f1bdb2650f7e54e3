#pragma once

// The fixture of the tests of the ventilation, clip, holder, plate, unitised-facade and fixing workings
// that lay out their own positions: a fresh rules database (schema only) with the macro numbers the
// rows use, a job of the add-in (creator and machine model) for the bars, small host master data
// (systems, use cases, opening types and kinds, profiles with their families, sides and measures) and
// a scripted user interface.
//
// Macros: 642 and 701 (three measures each, table 2). System 12 has the welt 10 mm; 60 is a BS system,
// 61 an Ovin one. Article "GLIDON" is the Ovin BS Glidon window; "UFF-SG" an SG unitised-facade member.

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

class LayoutWorkingsTest : public ::testing::Test
{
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
    // Only the first measures, in order.
    static std::vector<long> Mass1(const CTVector<CTarmexMacro>& vctMacros);

    // A rule key of table GeneralWorking.
    struct SKey
    {
        long lWorkID;
        long lType = 0;
        long lUseCaseID = 0;
        long lSystem = 12;
        CString strName1 = L"Dummy";
        CString strWert1 = L"-1";
        CString strName2 = L"Dummy";
        CString strWert2 = L"-1";
    };
    // A row for the key: macro, reference point and formulas M1 to M3.
    static void AddRule(const SKey& key, long lMacroNr = 642, const CString& strRefPoint = L"AOL",
                        const std::vector<CString>& vctFormulas = {L"0", L"10", L"20"});

protected:
    LayoutWorkingsTest();
    ~LayoutWorkingsTest() override;

    // Puts a bar of a builder into the fixture's job.
    void Join(CTestBarBuilder& bar) { bar.Piece()->SetCreator(&m_creator); }
    // A general host working of the type.
    static CPbzWorking General(long lType) { return CPbzWorking(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideNone); }

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
};

void PrintTo(const LayoutWorkingsTest::SPlaced& placed, std::ostream* pOut);
