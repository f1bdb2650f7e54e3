#include "working/TarmexWorking.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavFuncTime.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"

#include <algorithm>
#include <cwctype>

static const wchar_t* const s_pszSource = L".\\TarmexWorking.cpp";

namespace {

// A formula column left empty gives no measure.
bool IsBlankFormula(const CString& strFormula)
{
    for (int i = 0; i < strFormula.GetLength(); ++i) {
        if (!std::iswspace(strFormula[i]))
            return false;
    }
    return true;
}

// The machine model that decides which macros the bar's job may use: the one the bar's job creator made
// at the start of the job. A bar outside a job of this add-in has none, and its rule rows cannot be
// checked against a machine.
CTarmexMachine& MachineOfBar(const CPbzWorkPiece& piece)
{
    const auto* pCreator = dynamic_cast<const CPbzAluCreator*>(piece.GetCreator());
    CTarmexMachine* pMachine = pCreator ? pCreator->GetTarmexMachine() : nullptr;
    if (!pMachine) {
        throw CEavException(CEavException::FormatText(
            L"The bar %s (part %ld, article %s) belongs to no started job of this add-in, so it has no machine "
            L"model to check its rule rows against.",
            QuotedText(piece.GetProfileName()), piece.GetID(), QuotedText(piece.GetArticle())));
    }
    return *pMachine;
}

} // namespace

CTarmexWorking::CTarmexWorking() = default;

CTarmexWorking::CTarmexWorking(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}

void CTarmexWorking::SetWorking(CPbzWorking* pWorking)
{
    m_pWorking = pWorking;
    m_eWorkingType = pWorking ? pWorking->GetWorkingType() : PBZ::eWorkingTypeNone;
}

CString CTarmexWorking::GetWorkingName() const
{
    return GetWorkingTypeName(m_eWorkingType);
}

void CTarmexWorking::Clear()
{
    m_bChangeStartEndSide = false;
    m_bChangeLeftRightSide = false;
    m_bChangeFrontBackSide = false;
    m_eWorkingType = PBZ::eWorkingTypeNone;
    m_vctMacros.clear();
    m_vctRowsMade.clear();
}

bool CTarmexWorking::AnyMadeRowNames(std::wstring_view svName) const
{
    for (size_t nRow : m_vctRowsMade) {
        for (const auto& [lIndex, strFormula] : m_vctMacrosWithFormel[nRow].second) {
            if (CEavCalcFormula::NamesMeasure(strFormula, svName))
                return true;
        }
    }
    return false;
}

CTVector<CTarmexMacro> CTarmexWorking::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The timer's name costs a working-type lookup; build it only when someone reads it.
        CEavFuncTime timer(CEavTracer::GetObjectW().IsOn()
                               ? CEavException::FormatText(L"CTarmexWorking::Go(), PartID = %d, %s",
                                                           m_pWorkPiece->GetID(),
                                                           GetWorkingTypeName(pWorking->GetWorkingType()))
                               : CString());
        Clear();
        SetWorking(pWorking);
        // Marked before anything is asked, so that the dispatcher never offers the working again, also
        // when no rule applies to it.
        pWorking->SetExecuted(true);
        if (CanWorked() && SetWorkingConditions()) {
            GetData();
            if (m_vctMacrosWithFormel.empty() && m_pWorkPiece->GetSecondSystemID() > 0) {
                // Subclasses that honour the mark build the key from the second system; there is no
                // third attempt.
                pWorking->SetSecondSystem(true);
                if (SetWorkingConditions())
                    GetData();
            }
            if (!m_vctMacrosWithFormel.empty()) {
                pWorking->SetFound(true);
                if (CPbzFittingPart* pFittingPart = pWorking->GetFittingPart())
                    pFittingPart->SetWorked(true);
                SetFormulaMeasure();
                SetMacros();
                AddExtraMakros();
                SetRefPointChangeParameter();
                ChangeRefPoint();
            }
        }
        // Handed over rather than copied: every working of every bar comes here, and the next Go
        // begins with Clear.
        return std::move(m_vctMacros);
    });
}

void CTarmexWorking::GetData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        SetDataBankFilter();
        ReadData();
    });
}

long CTarmexWorking::RuleSystem(long lSystem, bool bPseudoOpenOut)
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [&] { return bPseudoOpenOut ? CPbzTools::GetPseudoOpenOutSystem(lSystem) : lSystem; });
}

void CTarmexWorking::SetMacros(CTVector<CTarmexMacro>& vctMacros)
{
    m_vctMacros = vctMacros;
}

// Each row whose macro the machine accepts becomes a macro whose measures 1 to n (n its measure count
// from the catalogues) are its formulas 1 to n over the subclass's measures, rounded to whole tenths
// of a millimetre. A value below 0, or a first measure beyond ten times the bar's length, cannot be
// machined: the user is told and the rows from there on are left out, the macros made so far stay.
void CTarmexWorking::SetMacros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexMachine& machine = MachineOfBar(*m_pWorkPiece);
        m_vctMacros.clear();
        m_vctRowsMade.clear();
        const double dMaxFirstMeasure = 10.0 * m_pWorkPiece->GetLength();
        long lRow = 0;
        for (const MacroWithFormel& row : m_vctMacrosWithFormel) {
            ++lRow;
            CTarmexMacro macro = row.first;
            if (!machine.IsMacroValid(macro.GetMakroNr())) {
                CTarmexJobSummary::SCause cause;
                cause.eCause = CTarmexJobSummary::eCauseMacroNotOnMachine;
                cause.al[0] = macro.GetMakroNr();
                cause.al[1] = machine.GetType();
                CTarmexJobSummary::GetObjectW().Cause(cause);
                continue;
            }
            const long lCount = macro.GetQuantityMass();
            std::map<long, long> mapMasses = macro.GetMasses();
            auto itFormula = row.second.begin();
            for (long i = 1; i <= lCount && itFormula != row.second.end(); ++i, ++itFormula) {
                double dValue = 0.0;
                const wchar_t* pszFormulaFault = nullptr;
                try {
                    dValue = m_Formula.CalculateDoubleResult(itFormula->second);
                } catch (CEavException& e) {
                    dValue = AskFormulaError(e);
                    // The formula's fault names what is missing (a measure the fitting's type does not
                    // give): the summary tells it in place of the value that stands for it.
                    pszFormulaFault = CTarmexJobSummary::GetObjectW().KeepText(e.GetText());
                }
                if (dValue < 0.0 || (i == 1 && dValue > dMaxFirstMeasure)) {
                    TellRuleRowLost(*m_pWorkPiece, machine, m_vctMacrosWithFormel, lRow, i, dValue, pszFormulaFault);
                    ReportInvalidMeasure(dValue);
                    return;
                }
                // The window-fitting workings compare this unrounded value between two workings of a bar.
                if (i == 1 && m_pWorking && m_pWorking->HasFirstMeasureRequest())
                    m_pWorking->SetFirstMeasure(dValue);
                mapMasses[i] = static_cast<long>(Round(dValue, 1.0));
            }
            macro.SetMasses(std::move(mapMasses));
            TellRuleRowMacro(*m_pWorkPiece, macro, row.second);
            m_vctMacros.Add(std::move(macro));
            m_vctRowsMade.push_back(static_cast<size_t>(lRow - 1));
        }
    });
}

void CTarmexWorking::TellRuleRowMacro(const CPbzWorkPiece& piece, const CTarmexMacro& macro,
                                      const std::map<long, CString>& mapFormulas)
{
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    const long lCount = macro.GetQuantityMass();
    if (lCount == 0) {
        summary.MacroWithoutMeasures(piece, macro.GetRuleRow(), macro.GetMakroNr(), macro.GetTableNr());
        return;
    }
    for (auto it = mapFormulas.upper_bound(lCount); it != mapFormulas.end(); ++it) {
        if (!IsBlankFormula(it->second))
            summary.MeasureBeyondMacro(piece, macro.GetRuleRow(), macro.GetMakroNr(), lCount, it->first, it->second);
    }
}

void CTarmexWorking::TellRuleRowLost(const CPbzWorkPiece& piece, CTarmexMachine& machine,
                                     const CTVector<MacroWithFormel>& vctRows, long lRow, long lIndex, double dValue,
                                     const wchar_t* pszFormulaFault)
{
    CTarmexJobSummary::SCause cause;
    const CTarmexMacro& faulty = vctRows.at(static_cast<size_t>(lRow - 1)).first;
    cause.eCause = CTarmexJobSummary::eCauseMeasureRefused;
    cause.al[0] = faulty.GetRuleRow();
    cause.al[1] = faulty.GetMakroNr();
    cause.al[2] = lIndex;
    // A window-fittings row has no number of its own: it is named by its Workings ID (a negative place).
    cause.al[3] = faulty.GetRuleRow() == 0 && faulty.GetWorkingsID() > 0 ? -faulty.GetWorkingsID() : lRow;
    cause.dValue = dValue / 10.0;
    cause.pszName = pszFormulaFault;
    cause.bFlag = lRow < static_cast<long>(vctRows.size());
    // The rows the walk skips are named by their numbers, so that the user finds every row the fault
    // kept from the bar, not only the faulty one (a row of the machine's macros only: the others make
    // nothing either way). A row read twice (mirrored) is named once.
    long lSkipped = 0;
    std::vector<long> vctSkipped;
    for (auto it = vctRows.begin() + lRow; it != vctRows.end(); ++it) {
        if (!machine.IsMacroValid(it->first.GetMakroNr()))
            continue;
        ++lSkipped;
        const long lNumber = it->first.GetRuleRow();
        if (lNumber > 0 && lNumber != faulty.GetRuleRow() &&
            std::find(vctSkipped.begin(), vctSkipped.end(), lNumber) == vctSkipped.end())
            vctSkipped.push_back(lNumber);
    }
    if (!vctSkipped.empty()) {
        CString strRows;
        constexpr size_t nNamed = 3;
        for (size_t i = 0; i < vctSkipped.size() && i < nNamed; ++i)
            strRows += (i == 0 ? L"" : L", ") + ToString(vctSkipped[i]);
        if (vctSkipped.size() > nNamed)
            strRows += L" and " + ToString(static_cast<long>(vctSkipped.size() - nNamed)) + L" more";
        cause.pszRows = CTarmexJobSummary::GetObjectW().KeepText(strRows);
    }
    CTarmexJobSummary::GetObjectW().MacrosLostToRuleRow(piece, cause, 1 + lSkipped);
}

double CTarmexWorking::AskFormulaError(const CEavException& e)
{
    const CPbzFittingPart* pFittingPart = m_pWorking ? m_pWorking->GetFittingPart() : nullptr;
    const CString strContext =
        pFittingPart ? CEavException::FormatText(L"WorkPiece = %s, Working = %s, Fitting = %s;",
                                                 m_pWorkPiece->GetProfileName(), GetWorkingName(),
                                                 pFittingPart->GetArticle())
                     : CEavException::FormatText(L"WorkPiece = %s, Working = %s", m_pWorkPiece->GetProfileName(),
                                                 GetWorkingName());
    if (!DbiYesNoQuestionBox(strContext + L"\n\n" + e.GetText() + L"\n\n" + DbiGetText(31620) + L" ?"))
        return -9999.0; // fails the measure check, which tells the user and ends the evaluation

    CTarmexTools::StopJob(m_pWorkPiece, s_pszSource, __LINE__);
}

void CTarmexWorking::ReportInvalidMeasure(double dValue)
{
    CString strFitting = L"?";
    if (const CPbzFittingPart* pFittingPart = m_pWorking ? m_pWorking->GetFittingPart() : nullptr) {
        strFitting = pFittingPart->GetArticle();
    } else if (const CPbzConnection* pConnection = m_pWorking ? m_pWorking->GetConnection() : nullptr) {
        if (const CPbzProfile* pJoined = pConnection->GetConnectedProfile())
            strFitting = pJoined->GetProfileName() + L"( " + pJoined->GetArticle() + L" )";
    }
    DbiMessageBox(CEavException::FormatText(DbiGetText(31704), m_pWorkPiece->GetProfileName(), GetWorkingName(),
                                            strFitting, dValue / 10.0, m_pWorkPiece->GetProfileName()),
                  MB_ICONINFORMATION);
}

void CTarmexWorking::ChangeRefPoint()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (CTarmexMacro& macro : m_vctMacros) {
            if (m_bChangeStartEndSide)
                macro.ToggleReferencePointAE();
            if (m_bChangeLeftRightSide)
                macro.ToggleReferencePointRL();
            if (m_bChangeFrontBackSide)
                macro.ToggleReferencePointOU();
        }
    });
}

void CTarmexWorking::AddComments()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const size_t nEnd = m_vctMacros.size();
        for (size_t i = 0; i < nEnd; ++i) {
            CTarmexMacro comment = GetComment(m_vctMacros[i]);
            if (!comment.GetDescription().IsEmpty()) {
                m_vctMacros.insert(m_vctMacros.begin() + static_cast<std::ptrdiff_t>(i), comment);
                return;
            }
        }
    });
}

CTarmexMacro CTarmexWorking::GetComment(CTarmexMacro /*macro*/)
{
    return CTarmexMacro();
}

void CTarmexWorking::TraceNoRule(const CString& strFilter, size_t nKeyID, const wchar_t* pszSource, long lLine)
{
    CEavTracer& tracer = CEavTracer::GetObjectW();
    if (tracer.IsOn())
        tracer.Trace(CEavException::FormatText(L"not Working for: %s", strFilter), pszSource, lLine);
    CTarmexJobSummary::GetObjectW().NoRuleRow(strFilter, nKeyID);
}
