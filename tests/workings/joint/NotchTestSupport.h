#pragma once

// Helpers of the notch tests: the host master data the notch keys ask for, a probe that runs one hook
// of a notch class and shows what it wrote (the key, the measures, the reference-point marks), and a
// job around a bar (the demo rules, a started creator) for the tests that run Go.

#include "eav/AttrList.h"
#include "eav/EavTracer.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzWorking.h"
#include "support/RefPointMarks.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"
#include "support/TestRulesDatabase.h"
#include "support/TraceCapture.h"
#include "working/TarmexJointWorkingData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Loads tests/fixtures/notches/NotchHostData.json for the test and forgets it afterwards.
class CNotchTest : public ::testing::Test
{
protected:
    CNotchTest();
    ~CNotchTest() override;
};

// A notch class with its hooks opened for inspection. Each call runs one hook on the working.
template <class TNotch>
class CNotchProbe : public TNotch
{
public:
    explicit CNotchProbe(CPbzWorkPiece* pPiece) : TNotch(pPiece) {}

    // SetWorkingConditions on pWorking; its answer.
    bool Classify(CPbzWorking* pWorking)
    {
        this->SetWorking(pWorking);
        return this->SetWorkingConditions();
    }
    // "JointID|Name1=Wert1|Name2=Wert2|Name3=Wert3|Name4=Wert4" of the key written so far.
    std::string Key()
    {
        std::string str = std::to_string(static_cast<long>(this->GetJointingType()));
        for (long l = 1; l <= 4; ++l)
            str += "|" + this->GetExtraName(l).ToUtf8() + "=" + this->GetExtraValue(l).ToUtf8();
        return str;
    }
    // Classify, then SetFormulaMeasure: the measures handed to the formulas.
    CEavAttrList Measures(CPbzWorking* pWorking)
    {
        Classify(pWorking);
        this->SetFormulaMeasure();
        return this->GetFormula().GetMeasureList();
    }
    // Classify, then SetRefPointChangeParameter: the marks set, as "AE", "RL" and "OU" in this order.
    std::string RefChanges(CPbzWorking* pWorking)
    {
        Classify(pWorking);
        this->SetRefPointChangeParameter();
        return RefPointMarks(this->m_bChangeStartEndSide, this->m_bChangeLeftRightSide, this->m_bChangeFrontBackSide);
    }
};

// The bar's working lIndex (host order).
CPbzWorking* WorkingOf(CTestBarBuilder& bar, size_t nIndex = 0);
// Moves the partner of joint i to lSide of the joined profile (the builder puts it on its start).
void SetPartnerSide(CTestBarBuilder& bar, long i, long lSide);
// The measure's value, NaN when the list lacks it.
double Measure(const CEavAttrList& measures, const wchar_t* pszName);

// A job around test bars: the demo rules (schema and demo rows) in a fresh folder, a creator started on
// them, a scripted user interface, and the notch host data. Rows may be added to table JointWorking.
class CNotchJobTest : public CNotchTest
{
protected:
    CNotchJobTest();
    ~CNotchJobTest() override;

    // A rule row of working type lWorkID and JointID lJointID under the key's four pairs (name, value),
    // macro lMacroNr (table 1) at "AOL" with the formulas M1 to M4.
    static void AddJointRule(long lCurrentNr, long lWorkID, long lJointID, const std::vector<CString>& vctPairs,
                             long lMacroNr, const std::vector<CString>& vctFormulas);
    // The macro as "number table refpoint: m1 m2 ...".
    static std::string Describe(const CTarmexMacro& macro);

    CTestRulesDatabase m_db;
    CScriptedUserInterfaceScope m_ui;
    CPbzAluCreator m_creator;
};

