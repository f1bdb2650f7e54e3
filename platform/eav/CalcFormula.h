#pragma once

// CEavCalcFormula: the framework's formula engine. A working gives it the named measures of a bar
// (SetMeasureList) and then evaluates the measure formulas of its rule rows over them.
//
// The formula language:
// - decimal numbers with "." as decimal point ("12", "12.5", ".5", "1e3");
// - names of the measure list: a letter or "_" followed by letters, digits and "_", case-sensitive;
//   a long, double or bool measure gives its number (bool 1 or 0), a text measure its number as the
//   framework's UtilConvert reads it;
// - the operators + - * / and ^ (power, right-associative), parentheses, unary minus and plus;
//   ^ binds tighter than a unary sign (-2^2 is -4), which binds tighter than * and /;
// - the functions sin cos tan (argument in degrees), asin acos atan (result in degrees), sqrt, abs,
//   min and max (two or more arguments, separated by ","), round (halves away from zero) and int
//   (towards zero); function names are matched without regard to case.
// Blanks and tabs may stand between the parts. An empty formula, or one of blanks only, is 0.
//
// Errors throw CEavException whose text names the formula and the fault: an unknown name, a syntax
// error (with its position), a division by zero, or a result that is not a finite number (sqrt of a
// negative number, asin beyond 1, an overflow).
//
// A formula text is parsed once per process into a compiled form and kept in a process-wide cache by its
// text, so evaluating the same rule row again costs only the evaluation. The cache is safe to use from
// several threads. A value: copy it freely (workings keep copies); copies share nothing but the cache.

#include "afx/String.h"
#include "eav/AttrList.h"

#include <string_view>
#include <utility>

class CEavCalcFormula
{
public:
    CEavCalcFormula() = default;
    explicit CEavCalcFormula(CEavAttrList measureList) : m_MeasureList(std::move(measureList)) { Observe(); }

    // The measures that formulas may name; replaces the previous list.
    void SetMeasureList(CEavAttrList measureList)
    {
        m_MeasureList = std::move(measureList);
        Observe();
    }
    const CEavAttrList& GetMeasureList() const { return m_MeasureList; }

    // The value of the formula over the current measure list. Throws CEavException as described above.
    double CalculateDoubleResult(const CString& strFormula) const;

    // Checks the syntax of a formula without evaluating it (names need not be in the measure list).
    // Throws CEavException for a syntax error, like CalculateDoubleResult.
    static void CheckSyntax(const CString& strFormula);

    // Whether the formula names the measure svName itself, as a whole name ("Welt", not "ConnWelt").
    static bool NamesMeasure(const CString& strFormula, std::wstring_view svName);

    // The number of formula texts held by the process-wide cache, and its emptying (for tests and for
    // a host that reloads all rule data).
    static long GetCacheSize();
    static void ClearCache();

    // Tests: a function told of every measure list a formula is given from now on (null: none, as
    // without a call), so that a test can learn which names the formulas of a working may use.
    // Host thread only.
    using MeasureListObserver = void (*)(const CEavAttrList& measureList);
    static void SetMeasureListObserver(MeasureListObserver pfnObserver) { s_pfnObserver = pfnObserver; }

private:
    void Observe() const
    {
        if (s_pfnObserver)
            s_pfnObserver(m_MeasureList);
    }

    static inline MeasureListObserver s_pfnObserver = nullptr;
    CEavAttrList m_MeasureList;
};
