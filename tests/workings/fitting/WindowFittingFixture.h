#pragma once

// The fixture of the window-fitting tests: a window bar in memory (CTestBarBuilder) in a field with
// one fitting part, a window fitting working on it that shows its keys, measures and side changes, and
// the master data the predicates ask. Everything is forgotten afterwards.
//
// Master data: use case 27 a vent, 1 a frame, 40 a double vent; opening codes 21 (inward, DIN right),
// 22 (inward, DIN left), 41 (outward, DIN right), 42 (outward, DIN left); opening types 300 and 301
// (tilt windows), 200 and 201 (top-hung), 500 (a toplight vent), 202 (none of these); system 50 Ovin.

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include <gtest/gtest.h>

// The window fitting working with its keys, measures and side-change marks in view.
class CTestWindowsFittingWorking : public CTarmexWindowsFittingWorking
{
public:
    using CTarmexWindowsFittingWorking::CTarmexWindowsFittingWorking;

    // Takes the working as Go does and runs the conditions.
    bool Conditions(CPbzWorking* pWorking)
    {
        Clear();
        SetWorking(pWorking);
        return SetWorkingConditions();
    }
    // The variables of the formula (after Conditions).
    CEavAttrList Measures()
    {
        SetFormulaMeasure();
        return GetFormula().GetMeasureList();
    }
    // The side changes (after Conditions): "AE", "RL", both or none.
    CString SideChanges()
    {
        SetRefPointChangeParameter();
        return CString(m_bChangeStartEndSide ? L"AE" : L"") + (m_bChangeLeftRightSide ? L"RL" : L"");
    }
    // The side changes of another working of the bar, with the helper it was given.
    CString SideChangesOf(CPbzWorking* pWorking)
    {
        Clear();
        SetWorking(pWorking);
        return SideChanges();
    }
    long PrType() const { return GetPrType(); }
    long SystemKey() const { return m_lSystemKey; }
    long UseCaseKey() const { return m_lUseCaseKey; }
    void SetPrTypeKey(long l) { SetPrType(static_cast<PBZ::EWindowsProfileType>(l)); }
    long OpeningTypeNumber() const { return GetOpeningTypeAsLong(); }
};

class CWindowFittingTest : public ::testing::Test
{
protected:
    static constexpr long s_lVent = 27;
    static constexpr long s_lFrame = 1;
    static constexpr long s_lDoubleVent = 40;
    static constexpr long s_lInwardRight = 21;
    static constexpr long s_lInwardLeft = 22;
    static constexpr long s_lOutwardRight = 41;
    static constexpr long s_lOutwardLeft = 42;
    static constexpr long s_lToplight = 500;

    // The bar: a vent (use case 27) 1000 mm long of profile type 235 in field 1 (opening type 300,
    // inward DIN right), position code 4 (bottom).
    CWindowFittingTest();
    ~CWindowFittingTest() override;

    // A window-fitting working of type lType on the bar's side 4 for the fitting part (default: m_pPart).
    CPbzWorking* AddWorking(long lType, CPbzFittingPart* pPart = nullptr);
    // Another fitting part of the field.
    CPbzFittingPart* AddPart(long lFittingType, long lCode = 0, const wchar_t* pszArticle = L"EG-85");
    // A profile of the project (a vent or frame of the field), not a bar of the test.
    CPbzWorkPiece* AddProfile(long lUseCase, long lProfileType, long lPositionCode, double dLength = 800.0,
                              const wchar_t* pszArticle = L"470020");

    CScriptedUserInterfaceScope m_ui;
    CTestBarBuilder m_bar{s_lVent, 1000.0, L"470020", 12};
    CPbzField* m_pField = nullptr;
    CPbzFittingPart* m_pPart = nullptr;
    CTestWindowsFittingWorking m_working;

private:
    long m_lNextPartID = 1;
    long m_lNextPieceID = 100;
};
