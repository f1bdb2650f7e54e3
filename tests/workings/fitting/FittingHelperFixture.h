#pragma once

// The fixture of the fitting-working and fitting-helper tests: empty rules databases with the macro
// numbers 105, 112 (four measures), 192 and 500 (three each), the job creator of a started job
// (its machine model and cancel flag), a door bar in memory (CTestBarBuilder: use case 30, 2000 mm,
// article 480010, system 44 and no other) with its leaf (field 1, number 3) and one fitting part (a hinge of code
// 30302), a scripted user interface, and the master data the predicates ask: opening codes 41
// (outward, DIN right) and 32 (inward, DIN left), the opening type 70 of an active and passive leaf
// door, use case 31 a door vent and 30 a door frame. Everything is forgotten afterwards.

#include "FittingFixtureSupport.h"
#include "job/PbzAluCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <memory>

class CFittingHelperTest : public ::testing::Test
{
protected:
    static constexpr long s_lFrameUseCase = 30;
    static constexpr long s_lVentUseCase = 31;
    static constexpr long s_lOutwardDinRight = 41;
    static constexpr long s_lInwardDinLeft = 32;
    static constexpr long s_lAstDoor = 70;

    CFittingHelperTest();
    ~CFittingHelperTest() override;

    // A door-fitting working of type lType on the bar's side 4 for the fitting part.
    CPbzWorking* AddWorking(long lType, CPbzFittingPart* pPart = nullptr);
    // Another fitting part of the leaf.
    CPbzFittingPart* AddPart(long lFittingType, long lCode = 0, const wchar_t* pszArticle = L"BAND-1");

    // Rows of work type 2 (table WorkType2, selected by system and opening direction) in a rules
    // database: the article's macro with the formulas Mass1 to Mass4.
    static void AddWorkType2(const wchar_t* pszDatabase, const CString& strArticle, long lMacro,
                             const CString& strMass1, const CString& strMass2 = L"0", long lSystem = 44,
                             long lOpening = 30404);

    CTestRulesDatabase m_db{false};
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
    CTestBarBuilder m_bar{s_lFrameUseCase, 2000.0, L"480010", 44};
    CPbzField* m_pLeaf = nullptr;
    CPbzFittingPart* m_pPart = nullptr;

private:
    long m_lNextPartID = 1;
};
