/*
 * Feeds formula texts and named measures to the evaluator and checks the number or the
 * CEavException that comes back. Two tables share the measures of MakeFormula, one for values and
 * one for faults, and each runs on a single evaluator object, so no call may leave anything behind
 * that disturbs the next. Parsed formulas sit in a static cache common to all evaluators, which is
 * why the tests about caching and threads clear it first. The remaining tests load the evaluator
 * with deep nesting and with thousands of names.
 */
#include "eav/CalcFormula.h"
#include "eav/EavException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// The measures are of mixed types because a formula reads them all as numbers: the bool true
// counts as 1, so Typ1 * 3 gives 3, and the string "14.5" counts by its value, so tWidth * 2 gives
// 29. A name added here can change the nearest-name hints which the fault table expects.
CEavCalcFormula MakeFormula()
{
    CEavAttrList measures;
    measures.AddDouble(L"Depth", 70.5);
    measures.AddDouble(L"Measure2", 120.0);
    measures.AddLong(L"X833196", 105);
    measures.AddBool(L"Typ1", true);
    measures.AddString(L"tWidth", L"14.5");
    measures.AddDouble(L"_a1", 2.0);
    measures.AddDouble(L"depth", 1.0); // names are case-sensitive: a different measure
    return CEavCalcFormula(measures);
}

struct ValueCase
{
    const wchar_t* pszFormula;
    double dExpected;
};

struct FaultCase
{
    const wchar_t* pszFormula;
    const char* pszFault; // part of the message besides the formula itself
};

} // namespace

TEST(CalcFormula, EvaluatesTheRuleLanguage)
{
    // Angles are in degrees, both as arguments and as results of the inverse functions. round
    // takes halves away from zero, while int cuts towards zero, so -2.5 gives -3 and -2.7 gives
    // -2. Grouping from the right makes 2^3^2 equal to 2^9 = 512, not 8^2 = 64. An empty or blank
    // formula is no fault but counts as 0.
    const ValueCase cases[] = {
        {L"", 0.0},
        {L"   ", 0.0},
        {L"12", 12.0},
        {L"12.5", 12.5},
        {L".5", 0.5},
        {L"1e3", 1000.0},
        {L"2+3*4", 14.0},
        {L"(2+3)*4", 20.0},
        {L"10-4-3", 3.0},          // left-associative
        {L"100/10/5", 2.0},
        {L"2^3^2", 512.0},         // right-associative
        {L"-2^2", -4.0},           // the sign binds looser than ^
        {L"2^-1", 0.5},
        {L"-3*-2", 6.0},
        {L"+4", 4.0},
        {L"5 - -3", 8.0},
        {L"- (1 + 2)", -3.0},
        {L"Depth * 10", 705.0},
        {L"depth", 1.0},
        {L"X833196 - Depth", 34.5},
        {L"Typ1 * 3", 3.0},
        {L"tWidth * 2", 29.0},
        {L"_a1^2", 4.0},
        {L"-12.000000 - Measure2", -132.0}, // as the top door closer writes its formulas
        {L"sin(30)", 0.5},
        {L"cos(90)", 0.0},
        {L"cos(180)", -1.0},
        {L"sin(-90)", -1.0},
        {L"tan(45)", 1.0},
        {L"asin(1)", 90.0},
        {L"acos(0)", 90.0},
        {L"atan(1)", 45.0},
        {L"sqrt(16)", 4.0},
        {L"abs(-2.5)", 2.5},
        {L"round(2.5)", 3.0},
        {L"round(-2.5)", -3.0},
        {L"int(2.7)", 2.0},
        {L"int(-2.7)", -2.0},
        {L"min(3, 1, 2)", 1.0},
        {L"max(3, Depth)", 70.5},
        {L"MAX(1,2)", 2.0},        // function names in any case
        {L" ( Depth + 0.5 ) / 2 ", 35.5},
    };
    CEavCalcFormula formula = MakeFormula();
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(CString(c.pszFormula).ToUtf8());
        // The tolerance is needed for the angle functions: 90 degrees has no exact counterpart in
        // radians, so a cosine of it may miss 0 by a tiny amount.
        EXPECT_NEAR(formula.CalculateDoubleResult(c.pszFormula), c.dExpected, 1e-12);
    }
}

TEST(CalcFormula, FaultsThrowWithTheFormulaAndTheFaultInTheText)
{
    // Positions count from 1, blanks included: in "2 + * 3" the star is character 5, and "2 +"
    // fails at 4, one past its end. A zero divisor is told as such even for 0/0, and Typ1 - 1 is
    // zero because true counts as 1. 10^400 overflows while calculating, whereas the literal 1e999
    // is already refused as syntax.
    const FaultCase cases[] = {
        {L"Depth + Height", "unknown name \"Height\""},
        {L"DEPTH", "unknown name \"DEPTH\" (the nearest name given is \"Depth\")"},
        {L"Dpeth * 10", "unknown name \"Dpeth\" (the nearest name given is \"Depth\")"},
        {L"Measure3 + 1", "unknown name \"Measure3\" (the nearest name given is \"Measure2\")"},
        {L"2 +", "syntax error at position 4"},
        {L"2 + * 3", "syntax error at position 5"},
        {L"(2 + 3", "syntax error"},
        {L"2 + 3)", "syntax error at position 6"},
        {L"12,5", "syntax error at position 3"},  // the decimal point is "."
        {L"2 3", "syntax error"},
        {L"foo(2)", "unknown function \"foo\""},
        {L"sin(1, 2)", "sin takes one argument"},
        {L"min(1)", "min takes two or more arguments"},
        {L"1/0", "division by zero"},
        {L"Depth / (Typ1 - 1)", "division by zero"},
        {L"0/0", "division by zero"},
        {L"sqrt(-1)", "not a finite number"},
        {L"asin(2)", "not a finite number"},
        {L"10^400", "not a finite number"},
        {L"tan(90)", "not a finite number"},
        {L"1e999", "syntax error"},
        {L"$", "syntax error at position 1"},
    };
    CEavCalcFormula formula = MakeFormula();
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(CString(c.pszFormula).ToUtf8());
        try {
            formula.CalculateDoubleResult(c.pszFormula);
            // A non-fatal failure is used so that the remaining formulas of the table still run.
            ADD_FAILURE() << "no exception";
        } catch (const CEavException& e) {
            const std::string strText = e.GetText().ToUtf8();
            EXPECT_NE(strText.find("\"" + CString(c.pszFormula).ToUtf8() + "\""), std::string::npos) << strText;
            EXPECT_NE(strText.find(c.pszFault), std::string::npos) << strText;
        }
    }
}

// A name far from every given one is a name the writer did not misspell: no guess is offered for it.
TEST(CalcFormula, AnUnknownNameFarFromEveryGivenOneIsToldAlone)
{
    CEavCalcFormula formula = MakeFormula();
    // The second formula holds a good name beside the bad one, and that good name must not turn up
    // as a hint either.
    for (const wchar_t* pszFormula : {L"Height", L"Depth + Breite", L"x"}) {
        SCOPED_TRACE(CString(pszFormula).ToUtf8());
        try {
            formula.CalculateDoubleResult(pszFormula);
            ADD_FAILURE() << "no exception";
        } catch (const CEavException& e) {
            const std::string strText = e.GetText().ToUtf8();
            EXPECT_NE(strText.find("unknown name"), std::string::npos) << strText;
            EXPECT_EQ(strText.find("nearest"), std::string::npos) << strText;
        }
    }
}

TEST(CalcFormula, DeepNestingIsASyntaxErrorNotACrash)
{
    // A parser that calls itself for each bracket without a limit would run out of stack at this
    // depth. The six levels at the end show that ordinary nesting still works, on the same object
    // that has just thrown.
    std::wstring str(100000, L'(');
    str += L"1";
    str += std::wstring(100000, L')');
    CEavCalcFormula formula;
    EXPECT_THROW(formula.CalculateDoubleResult(CString(str)), CEavException);
    EXPECT_DOUBLE_EQ(formula.CalculateDoubleResult(L"((((((1))))))"), 1.0);
}

TEST(CalcFormula, CachedFormulaSeesTheCurrentMeasures)
{
    // Starting from an empty cache ties the size read below to this test's own formula.
    CEavCalcFormula::ClearCache();
    CEavAttrList measures;
    measures.AddDouble(L"L", 1000.0);
    CEavCalcFormula formula(measures);
    EXPECT_DOUBLE_EQ(formula.CalculateDoubleResult(L"L/2 - 10"), 490.0);
    // Read after the first evaluation, so the entry for "L/2 - 10" is already counted; the same
    // text with other measures must not add a second one.
    const long lCached = CEavCalcFormula::GetCacheSize();

    // Adding under a name already in the list has to win over the old value: the result moves from
    // 1000/2 - 10 = 490 to 2000/2 - 10 = 990.
    measures.AddDouble(L"L", 2000.0);
    formula.SetMeasureList(measures);
    EXPECT_DOUBLE_EQ(formula.CalculateDoubleResult(L"L/2 - 10"), 990.0);
    EXPECT_EQ(CEavCalcFormula::GetCacheSize(), lCached); // parsed once

    // A copy keeps its own measures.
    CEavCalcFormula copy = formula;
    measures.AddDouble(L"L", 10.0);
    formula.SetMeasureList(measures);
    EXPECT_DOUBLE_EQ(copy.CalculateDoubleResult(L"L"), 2000.0);
    EXPECT_DOUBLE_EQ(formula.CalculateDoubleResult(L"L"), 10.0);

    // A broken formula stays broken when asked again (its fault is cached, not lost).
    EXPECT_THROW(formula.CalculateDoubleResult(L"L +"), CEavException);
    EXPECT_THROW(formula.CalculateDoubleResult(L"L +"), CEavException);
    EXPECT_THROW(CEavCalcFormula::CheckSyntax(L"L +"), CEavException);
    // The syntax check is given no measures, so an unknown name passes it and becomes a fault only
    // on evaluation.
    EXPECT_NO_THROW(CEavCalcFormula::CheckSyntax(L"Unknown + 1"));
}

TEST(CalcFormula, EvaluatesFromSeveralThreads)
{
    // With an empty cache the threads also have to parse and store the same formulas side by side,
    // not just read finished entries.
    CEavCalcFormula::ClearCache();
    CEavAttrList measures;
    measures.AddDouble(L"A", 3.0);
    const CEavCalcFormula formula(measures);
    std::vector<std::thread> vctThreads;
    // Each thread writes only its own counter, and the counters are read after the joins, so they
    // need no lock.
    std::vector<int> vctWrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs. The rest is
        // captured by reference and outlives the threads, which are joined before the test ends.
        vctThreads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Fifty different texts, each asked 40 times per thread, mix first parses with
                // cache hits.
                const std::wstring str = L"A * " + std::to_wstring(i % 50);
                if (formula.CalculateDoubleResult(CString(str)) != 3.0 * (i % 50))
                    ++vctWrong[static_cast<size_t>(t)];
            }
        });
    }
    for (std::thread& thread : vctThreads)
        thread.join();
    EXPECT_EQ(vctWrong, std::vector<int>(4, 0));
}

// A formula naming thousands of measures, some of them more than once: every name reads its own value.
TEST(CalcFormula, ManyNamesEachReadTheirOwnValue)
{
    CEavAttrList measures;
    std::wstring strFormula;
    double dExpected = 0.0;
    for (long l = 0; l < 3000; ++l) {
        const std::wstring strName = L"Mass" + std::to_wstring(l);
        measures.AddDouble(strName.c_str(), static_cast<double>(l));
        strFormula += (l ? L"+" : L"") + strName;
        dExpected += static_cast<double>(l);
    }
    // The plain sum would stay the same if two names swapped their values; these repeated names
    // with other weights can expose such a swap. Mass0 is 0, so its factor 7 adds nothing, and the
    // total is 4498500 - 2999 + 1 = 4495502.
    strFormula += L"-Mass2999-Mass0*7+Mass1";
    dExpected += -2999.0 - 0.0 + 1.0;
    // Exact comparison is right here, since sums of whole numbers of this size have no rounding in
    // a double.
    EXPECT_EQ(CEavCalcFormula(measures).CalculateDoubleResult(strFormula.c_str()), dExpected);
}
