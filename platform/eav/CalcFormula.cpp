/*
 * Calculates arithmetic formulas over the measures of an attribute list. The text goes first to a
 * process-wide cache; on a miss, a recursive-descent parser turns it into postfix code with
 * numbered name slots, and the result, good or faulty, is stored under the exact text. Evaluation
 * then fetches the measures and runs the code on a small stack. Syntax faults are kept as text in
 * the compiled program and thrown by the public methods, so the fault text must be checked before
 * the code is run. The cache is the one piece of shared state, guarded by a reader-writer lock,
 * and its programs are not changed once stored.
 */
#include "eav/CalcFormula.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

static const wchar_t* const s_pszSource = L".\\CalcFormula.cpp";

namespace {

enum class EFunc : std::uint8_t { Sin, Cos, Tan, Asin, Acos, Atan, Sqrt, Abs, Round, Int, Min, Max };

struct FuncInfo
{
    const wchar_t* pszName;
    EFunc eFunc;
    bool bVariadic; // min and max take two or more arguments, the others exactly one
};

// Read in both directions: the parser finds a function by its name, and FuncName finds the name
// for a fault message. A new function needs a row here and a case in Apply, which otherwise yields
// 0.
const FuncInfo s_funcs[] = {
    {L"sin", EFunc::Sin, false},   {L"cos", EFunc::Cos, false},     {L"tan", EFunc::Tan, false},
    {L"asin", EFunc::Asin, false}, {L"acos", EFunc::Acos, false},   {L"atan", EFunc::Atan, false},
    {L"sqrt", EFunc::Sqrt, false}, {L"abs", EFunc::Abs, false},     {L"round", EFunc::Round, false},
    {L"int", EFunc::Int, false},   {L"min", EFunc::Min, true},      {L"max", EFunc::Max, true},
};

enum class EOp : std::uint8_t { Const, Name, Add, Sub, Mul, Div, Pow, Neg, Func };

// One step of the postfix code. eFunc counts for Func alone and dValue for Const alone; in other
// steps they hold fillers.
struct Instr
{
    EOp eOp;
    EFunc eFunc = EFunc::Sin;
    std::uint32_t nArg = 0; // name slot, or argument count of a function
    double dValue = 0.0;
};

// A formula compiled to postfix code over name slots. A formula that does not parse keeps its fault, so
// that a broken rule row costs one parse, not one per bar.
struct Program
{
    // After a syntax fault this holds whatever was emitted up to that point and must not be run.
    std::vector<Instr> vctCode;
    std::vector<CString> vctNames; // slot -> measure name
    // Deepest stack the code reaches, counted while parsing. Evaluate sizes its stack from it and
    // pushes without a bounds check.
    size_t nMaxStack = 0;
    CString strSyntaxError;        // empty when the formula parsed
};

// Levels 0 to 200 are accepted, so 200 nested parentheses pass and the 201st fails. The limit
// bounds the parser's recursion and with it the use of the call stack.
const int s_iMaxNesting = 200; // deeper nesting is no rule formula but a damaged or hostile text

// The edits (a letter added, dropped or changed; letters compared without their case, a change of case
// alone counting half) that turn one name into the other.
double NameDistance(const CString& strA, const CString& strB)
{
    const std::wstring_view a(strA.GetString(), static_cast<size_t>(strA.GetLength()));
    const std::wstring_view b(strB.GetString(), static_cast<size_t>(strB.GetLength()));
    // One row of the edit-distance table is kept and overwritten for each letter of strA.
    // vctRow[j] is the cost of turning the letters of strA taken so far into the first j letters
    // of strB; the start row is j additions.
    std::vector<double> vctRow(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        vctRow[j] = static_cast<double>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop has already overwritten by the
        // time it is needed.
        double dDiagonal = vctRow[0];
        vctRow[0] = static_cast<double>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const wchar_t cA = a[i - 1], cB = b[j - 1];
            const double dChange = cA == cB ? 0.0 : std::towlower(cA) == std::towlower(cB) ? 0.5 : 1.0;
            // The three ways are dropping a letter of strA, adding one of strB, or changing one
            // into the other. For "ab" and "Ab" the row goes from 0, 1, 2 to 1, 0.5, 1.5 and then
            // to 2, 1.5, 0.5, so the distance is 0.5.
            const double dNext = std::min({vctRow[j] + 1.0, vctRow[j - 1] + 1.0, dDiagonal + dChange});
            dDiagonal = vctRow[j];
            vctRow[j] = dNext;
        }
    }
    return vctRow[b.size()];
}

// "unknown name "HandlePosInsde" (the nearest name given is "HandlePosInside")": a misspelt name offers the
// name it most likely meant, so the rule writer mends the row from the first line. A name too far from
// every given one (more than a third of its letters, at least two edits) is told alone.
CString UnknownNameFault(const CString& strName, const CEavAttrList& measures)
{
    CString strFault = L"unknown name " + QuotedText(strName);
    const double dLimit = std::max(2.0, strName.GetLength() / 3.0);
    const CString* pNearest = nullptr;
    // Starts just above the limit so that a name exactly at the limit still passes the strict
    // comparison below. On a tie, the name earlier in the list stays.
    double dNearest = dLimit + 0.5;
    for (long i = 0; i < measures.GetCount(); ++i) {
        const double dDistance = NameDistance(strName, measures.GetNameAt(i));
        if (dDistance < dNearest) {
            dNearest = dDistance;
            pNearest = &measures.GetNameAt(i);
        }
    }
    // The head start of 0.5 can let in a name that is too far. With 14 letters the limit is about
    // 4.67 and the start about 5.17, so a distance of 5 gets in above and is dropped here.
    if (pNearest && dNearest <= dLimit)
        strFault += L" (the nearest name given is " + QuotedText(*pNearest) + L")";
    return strFault;
}

CString FormulaFault(const CString& strFormula, const CString& strFault)
{
    return L"Formula " + QuotedText(strFormula) + L": " + strFault;
}

// Each grammar level calls the next tighter one: Expression, Term, Unary, Power, Primary. Each
// emits its operands before its operator and leaves exactly one more value on the evaluation
// stack. The text and the program are held by reference and must outlive the parser, which serves
// for one Parse call.
class CParser
{
public:
    CParser(const std::wstring& str, Program& program) : m_str(str), m_program(program) {}

    void Parse()
    {
        SkipBlanks();
        if (m_nPos == m_str.size()) {
            // A formula that is empty or all blanks is valid and gives 0.
            Emit({EOp::Const, EFunc::Sin, 0, 0.0}, +1);
            return;
        }
        Expression(0);
        SkipBlanks();
        // Catches text left over after a complete expression: "2 3" fails at position 3 with the
        // second number as unexpected.
        if (m_nPos != m_str.size())
            Fail(L"unexpected");
    }

private:
    // Carries nothing, because the fault text is already in the program when it is thrown.
    struct SyntaxError
    {
    };

    // The message ends with the character at the current position or with "end of the formula", so
    // pszWhat must read on into either. "(2+3" gives: syntax error at position 5: ")" expected
    // instead of end of the formula.
    [[noreturn]] void Fail(const wchar_t* pszWhat)
    {
        CString strFault;
        if (m_nPos >= m_str.size())
            strFault = CEavException::FormatText(L"syntax error at position %ld: %s end of the formula", Pos(), pszWhat);
        else
            strFault = CEavException::FormatText(L"syntax error at position %ld: %s \"%c\"", Pos(), pszWhat, m_str[m_nPos]);
        m_program.strSyntaxError = strFault;
        throw SyntaxError();
    }
    // For faults whose text is complete in itself and does not quote the current character.
    [[noreturn]] void FailText(const CString& strFault)
    {
        m_program.strSyntaxError =
            CEavException::FormatText(L"syntax error at position %ld: %s", Pos(), strFault.GetString());
        throw SyntaxError();
    }

    // Counted from 1, as a reader of the formula would count.
    long Pos() const { return static_cast<long>(m_nPos) + 1; }

    void SkipBlanks()
    {
        while (m_nPos < m_str.size() && (m_str[m_nPos] == L' ' || m_str[m_nPos] == L'\t'))
            ++m_nPos;
    }
    // Moves past blanks even when the answer is false, so the start and end of a token must be
    // taken before calling it.
    bool Peek(wchar_t ch)
    {
        SkipBlanks();
        return m_nPos < m_str.size() && m_str[m_nPos] == ch;
    }
    bool Accept(wchar_t ch)
    {
        if (!Peek(ch))
            return false;
        ++m_nPos;
        return true;
    }

    // Tracks the depth of the evaluation stack that the code will need.
    void Emit(const Instr& instr, int iStackChange)
    {
        m_program.vctCode.push_back(instr);
        // For 2+3*4 the depth runs 1, 2, 3, 2, 1 and the maximum is 3. A wrong stack change at an
        // Emit call would leave Evaluate with too small a stack.
        m_iDepth += iStackChange;
        if (m_iDepth > 0 && static_cast<size_t>(m_iDepth) > m_program.nMaxStack)
            m_program.nMaxStack = static_cast<size_t>(m_iDepth);
    }

    // Called from Expression and Unary, since every recursion passes through one of them:
    // parentheses, arguments, signs and exponents. A long flat sum such as 1+1+1 is handled by a
    // loop and does not add levels.
    void Nest(int iLevel)
    {
        if (iLevel > s_iMaxNesting)
            FailText(L"the formula is nested too deeply");
    }

    void Expression(int iLevel)
    {
        Nest(iLevel);
        Term(iLevel);
        for (;;) {
            if (Accept(L'+')) {
                Term(iLevel);
                // Emitted right after its right-hand term, which makes chains group from the left:
                // 10-4-3 is (10-4)-3, that is 3.
                Emit({EOp::Add}, -1);
            } else if (Accept(L'-')) {
                Term(iLevel);
                Emit({EOp::Sub}, -1);
            } else {
                return;
            }
        }
    }

    // Groups from the left like Expression: 12/4*3 is 9, not 1.
    void Term(int iLevel)
    {
        Unary(iLevel);
        for (;;) {
            if (Accept(L'*')) {
                Unary(iLevel);
                Emit({EOp::Mul}, -1);
            } else if (Accept(L'/')) {
                Unary(iLevel);
                Emit({EOp::Div}, -1);
            } else {
                return;
            }
        }
    }

    // A sign binds looser than ^ (-2^2 is -4) and may stand in an exponent (2^-1).
    void Unary(int iLevel)
    {
        Nest(iLevel);
        if (Accept(L'-')) {
            Unary(iLevel + 1);
            Emit({EOp::Neg}, 0);
        } else if (Accept(L'+')) {
            Unary(iLevel + 1);
        } else {
            Power(iLevel);
        }
    }

    void Power(int iLevel)
    {
        Primary(iLevel);
        if (Accept(L'^')) {
            // Reading the exponent through Unary allows a sign in it and makes powers group from
            // the right: 2^3^2 is 2^9, that is 512. The level goes up because a chain of powers
            // recurses.
            Unary(iLevel + 1);
            Emit({EOp::Pow}, -1);
        }
    }

    static bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
    static bool IsNameStart(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || ch == L'_'; }
    static bool IsNamePart(wchar_t ch) { return IsNameStart(ch) || IsDigit(ch); }

    void Primary(int iLevel)
    {
        SkipBlanks();
        if (m_nPos >= m_str.size())
            Fail(L"a number, name or \"(\" expected at the");
        const wchar_t ch = m_str[m_nPos];
        // A point starts a number when a digit follows it, so ".5" is a number and a lone "." is a
        // syntax error.
        if (IsDigit(ch) || (ch == L'.' && m_nPos + 1 < m_str.size() && IsDigit(m_str[m_nPos + 1]))) {
            Number();
        } else if (IsNameStart(ch)) {
            NameOrFunction(iLevel);
        } else if (ch == L'(') {
            ++m_nPos;
            Expression(iLevel + 1);
            if (!Accept(L')'))
                Fail(L"\")\" expected instead of");
        } else {
            Fail(L"unexpected");
        }
    }

    void Number()
    {
        const size_t nStart = m_nPos;
        while (m_nPos < m_str.size() && IsDigit(m_str[m_nPos]))
            ++m_nPos;
        if (m_nPos < m_str.size() && m_str[m_nPos] == L'.') {
            ++m_nPos;
            while (m_nPos < m_str.size() && IsDigit(m_str[m_nPos]))
                ++m_nPos;
        }
        if (m_nPos < m_str.size() && (m_str[m_nPos] == L'e' || m_str[m_nPos] == L'E')) {
            size_t nExp = m_nPos + 1;
            if (nExp < m_str.size() && (m_str[nExp] == L'+' || m_str[nExp] == L'-'))
                ++nExp;
            // The e is taken as an exponent only when a digit follows, after an optional sign.
            // "2e3" is 2000, while "2e" ends the number before the e, which then fails as
            // unexpected at position 2.
            if (nExp < m_str.size() && IsDigit(m_str[nExp])) {
                m_nPos = nExp;
                while (m_nPos < m_str.size() && IsDigit(m_str[m_nPos]))
                    ++m_nPos;
            }
        }
        std::string strNumber;
        // The characters gathered are ASCII digits, point, sign and e, so narrowing them loses
        // nothing.
        for (size_t i = nStart; i < m_nPos; ++i)
            strNumber += static_cast<char>(m_str[i]);
        double dValue = 0.0;
        // from_chars ignores the locale, so the decimal separator is a point on every machine.
        auto result = std::from_chars(strNumber.data(), strNumber.data() + strNumber.size(), dValue);
        if (result.ec != std::errc() || result.ptr != strNumber.data() + strNumber.size() || !std::isfinite(dValue)) {
            // Goes back to the first digit so that the message points at the number's start, for
            // instance when 1e999 is too large for a double.
            m_nPos = nStart;
            Fail(L"no valid number at");
        }
        Emit({EOp::Const, EFunc::Sin, 0, dValue}, +1);
    }

    void NameOrFunction(int iLevel)
    {
        const size_t nStart = m_nPos;
        while (m_nPos < m_str.size() && IsNamePart(m_str[m_nPos]))
            ++m_nPos;
        const CString strName(m_str.substr(nStart, m_nPos - nStart));
        // The parenthesis decides between function and measure: "min*2" reads a measure called
        // min, "min (2,3)" calls the function. Function names ignore case, measure names do not.
        if (!Peek(L'(')) {
            // Each name gets one slot, in the order of first use; a formula of hundreds of names must not
            // compare each with all before it.
            const auto [it, bNew] = m_mapSlots.try_emplace(strName, m_program.vctNames.size());
            // The map and vctNames grow together, so the size before the insertion is the new
            // slot. A*B+A uses the slots 0, 1, 0.
            if (bNew)
                m_program.vctNames.push_back(strName);
            Emit({EOp::Name, EFunc::Sin, static_cast<std::uint32_t>(it->second)}, +1);
            return;
        }
        const FuncInfo* pFunc = nullptr;
        for (const FuncInfo& func : s_funcs) {
            if (strName.CompareNoCase(func.pszName) == 0)
                pFunc = &func;
        }
        if (!pFunc) {
            // Points the message at the name instead of the parenthesis after it.
            m_nPos = nStart;
            FailText(L"unknown function " + QuotedText(strName));
        }
        Accept(L'(');
        std::uint32_t nArgs = 0;
        // Empty parentheses are let through with a count of 0, so that "sin()" gets the message
        // about its arguments below.
        if (!Peek(L')')) {
            do {
                Expression(iLevel + 1);
                ++nArgs;
            } while (Accept(L','));
        }
        if (!Accept(L')'))
            Fail(L"\")\" or \",\" expected instead of");
        if (pFunc->bVariadic ? nArgs < 2 : nArgs != 1) {
            FailText(CEavException::FormatText(L"%s takes %s argument%s, not %ld", pFunc->pszName,
                                               pFunc->bVariadic ? L"two or more" : L"one",
                                               pFunc->bVariadic ? L"s" : L"", static_cast<long>(nArgs)));
        }
        // Takes nArgs values off the stack and puts one back: min with three arguments changes the
        // depth by -2.
        Emit({EOp::Func, pFunc->eFunc, nArgs}, 1 - static_cast<int>(nArgs));
    }

    const std::wstring& m_str;
    Program& m_program;
    std::unordered_map<CString, size_t> m_mapSlots; // measure name -> its slot in m_program.vctNames
    size_t m_nPos = 0;
    int m_iDepth = 0;
};

// Angles in degrees; multiples of 90 degrees give exact results, so that cos(90) is 0 and not 6e-17.
double SinDegrees(double dDegrees)
{
    // fmod keeps the sign, so the remainder lies between -360 and 360 and both signs need testing:
    // 450 gives 90, and -270 stands for the same angle as 90.
    const double dReduced = std::fmod(dDegrees, 360.0);
    if (dReduced == 0.0 || dReduced == 180.0 || dReduced == -180.0)
        return 0.0;
    if (dReduced == 90.0 || dReduced == -270.0)
        return 1.0;
    if (dReduced == -90.0 || dReduced == 270.0)
        return -1.0;
    return std::sin(dReduced * std::numbers::pi / 180.0);
}

// Shifting by 90 degrees brings the exact cases along: cos(90) is taken as sin(180), which is
// exactly 0.
double CosDegrees(double dDegrees) { return SinDegrees(dDegrees + 90.0); }

double Apply(EFunc eFunc, const double* pArgs, std::uint32_t nArgs)
{
    const double dRadToDeg = 180.0 / std::numbers::pi;
    switch (eFunc) {
    case EFunc::Sin:
        return SinDegrees(pArgs[0]);
    case EFunc::Cos:
        return CosDegrees(pArgs[0]);
    case EFunc::Tan: {
        const double dCos = CosDegrees(pArgs[0]);
        // Relies on the exact zero of CosDegrees; a cosine of 6e-17 would give a huge but finite
        // tangent. Evaluate reports the infinity as a fault of tan.
        return dCos == 0.0 ? std::numeric_limits<double>::infinity() : SinDegrees(pArgs[0]) / dCos;
    }
    case EFunc::Asin:
        // An argument outside -1 to 1 gives NaN, as does the root of a negative number below;
        // Evaluate turns both into a fault that names the function.
        return std::asin(pArgs[0]) * dRadToDeg;
    case EFunc::Acos:
        return std::acos(pArgs[0]) * dRadToDeg;
    case EFunc::Atan:
        return std::atan(pArgs[0]) * dRadToDeg;
    case EFunc::Sqrt:
        return std::sqrt(pArgs[0]);
    case EFunc::Abs:
        return std::fabs(pArgs[0]);
    case EFunc::Round:
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::round(pArgs[0]);
    case EFunc::Int:
        // Cuts towards zero, so -2.7 gives -2 and not -3.
        return std::trunc(pArgs[0]);
    case EFunc::Min:
    case EFunc::Max: {
        // The parser guarantees at least two arguments here.
        double dResult = pArgs[0];
        for (std::uint32_t i = 1; i < nArgs; ++i)
            dResult = eFunc == EFunc::Min ? (pArgs[i] < dResult ? pArgs[i] : dResult)
                                          : (pArgs[i] > dResult ? pArgs[i] : dResult);
        return dResult;
    }
    }
    return 0.0;
}

const wchar_t* FuncName(EFunc eFunc)
{
    for (const FuncInfo& func : s_funcs) {
        if (func.eFunc == eFunc)
            return func.pszName;
    }
    return L"?";
}

// Maps the exact formula text to its program, so "a+b" and "a + b" are two entries. Faulty
// formulas are stored as well. Entries are handed out as shared pointers to const, so a program in
// use survives the emptying of the cache.
class CFormulaCache
{
public:
    static CFormulaCache& Get()
    {
        static CFormulaCache s_cache;
        return s_cache;
    }

    std::shared_ptr<const Program> Find(const CString& strFormula)
    {
        {
            // The inner block ends this lock before the exclusive one is taken; a shared_mutex
            // cannot be upgraded, and asking for both in one thread would block.
            std::shared_lock<std::shared_mutex> lock(m_mutex);
            auto it = m_map.find(strFormula.Str());
            if (it != m_map.end())
                return it->second;
        }
        // Parsing happens without a lock, so that a long formula does not hold up other threads.
        // Two threads may then parse the same text; the first to store it wins and the other gets
        // the stored program.
        auto pProgram = std::make_shared<Program>();
        try {
            CParser(strFormula.Str(), *pProgram).Parse();
        } catch (...) {
            // The parser only throws its own marker, after noting the fault in the program.
        }
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        // Formulas built at run time ("%f - Measure2") would otherwise grow the cache without end.
        if (m_map.size() >= s_nMaxEntries)
            m_map.clear();
        return m_map.try_emplace(strFormula.Str(), std::move(pProgram)).first->second;
    }

    long Size()
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return static_cast<long>(m_map.size());
    }

    void Clear()
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        m_map.clear();
    }

private:
    // When this many entries are stored, the next miss empties the whole map before adding its
    // own; no order of use is kept.
    static constexpr size_t s_nMaxEntries = 100000;
    std::shared_mutex m_mutex;
    std::unordered_map<std::wstring, std::shared_ptr<const Program>> m_map;
};

// Runs a program that parsed without fault; strFormula serves the messages. All names are fetched
// before any step runs, so an unknown name is reported ahead of, say, a division by zero. A
// measure used several times is looked up once.
double Evaluate(const Program& program, const CEavAttrList& measures, const CString& strFormula)
{
    // Rule formulas need a handful of stack places; a longer formula gets the heap.
    double adSmall[32];
    std::vector<double> vctLarge;
    double* pStack = adSmall;
    if (program.nMaxStack > std::size(adSmall)) {
        vctLarge.resize(program.nMaxStack);
        pStack = vctLarge.data();
    }
    double adNames[16];
    std::vector<double> vctNamesLarge;
    double* pNames = adNames;
    if (program.vctNames.size() > std::size(adNames)) {
        vctNamesLarge.resize(program.vctNames.size());
        pNames = vctNamesLarge.data();
    }
    for (size_t i = 0; i < program.vctNames.size(); ++i) {
        if (!measures.FindDouble(program.vctNames[i], pNames[i])) {
            throw CEavException(FormulaFault(strFormula, UnknownNameFault(program.vctNames[i], measures)));
        }
    }

    auto notFinite = [&](const wchar_t* pszWhat) {
        throw CEavException(FormulaFault(
            strFormula, CEavException::FormatText(L"the result of %s is not a finite number", pszWhat)));
    };

    size_t nTop = 0; // number of values on the stack
    for (const Instr& instr : program.vctCode) {
        switch (instr.eOp) {
        case EOp::Const:
            pStack[nTop++] = instr.dValue;
            break;
        case EOp::Name:
            pStack[nTop++] = pNames[instr.nArg];
            break;
        case EOp::Neg:
            // Needs no check of its own: changing the sign cannot turn a finite value into one
            // that is not.
            pStack[nTop - 1] = -pStack[nTop - 1];
            break;
        case EOp::Add:
        case EOp::Sub:
        case EOp::Mul:
        case EOp::Div:
        case EOp::Pow: {
            // The right operand was pushed last: for 10-4 it is 4, and the result replaces the 10
            // one place below.
            const double dRight = pStack[--nTop];
            double& dLeft = pStack[nTop - 1];
            const wchar_t* pszOp = L"+";
            switch (instr.eOp) {
            case EOp::Add:
                dLeft += dRight;
                break;
            case EOp::Sub:
                dLeft -= dRight;
                pszOp = L"-";
                break;
            case EOp::Mul:
                dLeft *= dRight;
                pszOp = L"*";
                break;
            case EOp::Div:
                // Tested ahead of the division to give a clearer message than the finite check
                // would; 0/0 ends here too.
                if (dRight == 0.0)
                    throw CEavException(FormulaFault(strFormula, L"division by zero"));
                dLeft /= dRight;
                pszOp = L"/";
                break;
            default:
                // A negative base with a fractional exponent gives NaN, and 0^-1 gives infinity;
                // both fail the check below.
                dLeft = std::pow(dLeft, dRight);
                pszOp = L"^";
                break;
            }
            // Checked after each operation, so the message names the first one to leave the range:
            // 1e308*10 is reported for "*" and not for a later step.
            if (!std::isfinite(dLeft))
                notFinite(pszOp);
            break;
        }
        case EOp::Func: {
            // Stepping back by the argument count makes pStack + nTop the first argument, with the
            // others following in the order written.
            nTop -= instr.nArg;
            const double dResult = Apply(instr.eFunc, pStack + nTop, instr.nArg);
            if (!std::isfinite(dResult))
                notFinite(FuncName(instr.eFunc));
            pStack[nTop++] = dResult;
            break;
        }
        }
    }
    const double dResult = nTop == 1 ? pStack[0] : 0.0;
    // Measures are pushed unchecked, so a formula that is just a name, or a name with a sign,
    // meets its first check here.
    if (!std::isfinite(dResult))
        notFinite(L"the formula");
    return dResult;
}

} // namespace

// Calculates with the object's own m_MeasureList. A formula with a syntax fault throws on every
// call, from the stored text and without a new parse while its entry is cached.
double CEavCalcFormula::CalculateDoubleResult(const CString& strFormula) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Held until the evaluation is over, so that a ClearCache from another thread cannot free
        // the program in use.
        std::shared_ptr<const Program> pProgram = CFormulaCache::Get().Find(strFormula);
        if (!pProgram->strSyntaxError.IsEmpty())
            throw CEavException(FormulaFault(strFormula, pProgram->strSyntaxError));
        return Evaluate(*pProgram, m_MeasureList, strFormula);
    });
}

// Checks grammar, function names and argument counts. Measure names are not looked up, so a
// formula with an unknown measure passes here and fails when calculated. The program stays cached
// for the later calculation.
void CEavCalcFormula::CheckSyntax(const CString& strFormula)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::shared_ptr<const Program> pProgram = CFormulaCache::Get().Find(strFormula);
        if (!pProgram->strSyntaxError.IsEmpty())
            throw CEavException(FormulaFault(strFormula, pProgram->strSyntaxError));
    });
}

// Searches the text without parsing it, so it also answers for a formula with a syntax fault.
// Function names count as well: "sin" is found in "sin(30)".
bool CEavCalcFormula::NamesMeasure(const CString& strFormula, std::wstring_view svName)
{
    // A name is a run of letters, digits and underscores: "Welt" in "2*Welt" but not in "ConnWelt".
    const std::wstring_view sv = strFormula.Str();
    auto isNamePart = [](wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; };
    for (size_t i = 0; i < sv.size();) {
        if (!isNamePart(sv[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < sv.size() && isNamePart(sv[j]))
            ++j;
        // The whole run must match, with its case. A run has at least one character, so an empty
        // svName is never found.
        if (sv.substr(i, j - i) == svName)
            return true;
        i = j;
    }
    return false;
}

// Counts formulas with a syntax fault too, since they are cached like the others.
long CEavCalcFormula::GetCacheSize() { return CFormulaCache::Get().Size(); }

// Affects all formula objects of the process; each formula is parsed again at its next use.
void CEavCalcFormula::ClearCache() { CFormulaCache::Get().Clear(); }
