#pragma once

// CTarmexWorking: the base of every machining class that turns one host working into macros by rules
// (the general and joint workings through CTarmexGeneralWorking and CTarmexJointWorking, the fitting
// workings through CTarmexFittingWorking). It holds what one evaluation needs: the bar, the host
// working, the rule rows read for it (a template macro and its measure formulas per row), the formula
// engine with the subclass's named measures, the macros produced, the condition names and values of the
// rule key, and three side-change marks.
//
// Go is the template method: it calls the virtual hooks in a fixed order, retries once with the bar's
// second system, evaluates the rows (SetMacros) and turns the reference points (ChangeRefPoint). The
// subclasses decide which rows apply (the key, GetData), which measures the formulas name
// (SetFormulaMeasure), and which extra macros and side changes follow.
//
// A value: a copy shares the bar and the host working (never owned) and has its own rows, macros and
// formula engine. Host thread only.

#include "afx/String.h"
#include "eav/CalcFormula.h"
#include "eav/EavException.h"
#include "eav/EavObject.h"
#include "eav/EavTracer.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"
#include "working/TarmexJobSummary.h"

#include <map>
#include <utility>
#include <vector>

class CPbzWorkPiece;
class CPbzWorking;
class CTarmexMachine;

class CTarmexWorking : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexWorking)
public:
    // One rule row: the template macro (macro number, table number, reference point) and its measure
    // formulas by measure number (1 to 12 for rows of the rule tables).
    using MacroWithFormel = std::pair<CTarmexMacro, std::map<long, CString>>;

    // No bar, no host working, working type 0, no rows, no macros, marks off, a fresh formula engine.
    CTarmexWorking();
    // The same on the bar pPiece (not owned).
    explicit CTarmexWorking(CPbzWorkPiece* pPiece);
    CTarmexWorking(const CTarmexWorking& other) = default;
    CTarmexWorking& operator=(const CTarmexWorking& other) = default;
    ~CTarmexWorking() override = default;

    // Evaluates the host working on the bar and returns the macros produced (a copy); empty when the
    // working cannot be machined or no rule applies. Marks the host working executed before anything
    // else is asked, found when rows apply, and its fitting part worked. Tries the bar's second system
    // once (second-system mark set, SetWorkingConditions and GetData again) when the first key finds no
    // row. A formula error that the user answers with "stop" sets the job creator's cancel flag and
    // throws CPbzCancelException; every other failure throws CEavException.
    // REQUIRES: a bar (the constructor's or SetWorkPiece) and pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

    // Virtual hooks, in the order of the host's slots ----------------------------------------------
    // Toggles the side-change marks a working needs. Base: nothing.
    virtual void SetRefPointChangeParameter() {}
    // Fills the rule key; false when the working cannot be machined. Base: true.
    virtual bool SetWorkingConditions() { return true; }
    // Gives the formula engine the named measures the rule formulas use. Base: nothing.
    virtual void SetFormulaMeasure() {}
    // Appends macros beyond the rule rows. Base: nothing.
    virtual void AddExtraMakros() {}
    // Inserts in front of the first produced macro whose GetComment has a description that comment;
    // at most one comment is inserted. Go does not call it.
    virtual void AddComments();
    // The comment for a produced macro. Base: an empty macro, whatever it is given.
    virtual CTarmexMacro GetComment(CTarmexMacro macro);
    // Whether the working can be machined at all. Base: true.
    virtual bool CanWorked() { return true; }
    // Builds the rule filter. Base: nothing.
    virtual void SetDataBankFilter() {}
    // Replaces the produced macros by a copy of vctMacros.
    virtual void SetMacros(CTVector<CTarmexMacro>& vctMacros);
    // Evaluates every rule row into a macro (see the source for the measure rules and the user's
    // questions). REQUIRES: a bar whose job creator is the add-in's, with its machine model.
    virtual void SetMacros();
    // Reads the rule rows. Base: nothing.
    virtual void ReadData() {}
    // SetDataBankFilter, then ReadData.
    virtual void GetData();

    // Non-virtual operations -------------------------------------------------------------------------
    // Toggles A/E in every produced macro when its mark is set, then R/L, then O/U.
    void ChangeRefPoint();
    // Marks off, working type 0, produced macros emptied; rows, conditions, bar, host working and
    // formula engine stay.
    void Clear();
    // Each toggles its mark: calling one twice leaves the mark as it was.
    void SetChangeStartEndSide() { m_bChangeStartEndSide = !m_bChangeStartEndSide; }
    void SetChangeLeftRightSide() { m_bChangeLeftRightSide = !m_bChangeLeftRightSide; }
    void SetChangeFrontBackSide() { m_bChangeFrontBackSide = !m_bChangeFrontBackSide; }
    // Condition name and value lIndex (columns Name<n> and Wert<n> of the rule table), replacing an
    // earlier one. A getter of an index not yet stored stores an empty text under it and returns that.
    void SetExtraName(CString strName, long lIndex) { m_mapExtraNames[lIndex] = std::move(strName); }
    void SetExtraValue(CString strValue, long lIndex) { m_mapExtraValues[lIndex] = std::move(strValue); }
    const CString& GetExtraName(long lIndex) { return m_mapExtraNames[lIndex]; }
    const CString& GetExtraValue(long lIndex) { return m_mapExtraValues[lIndex]; }

    CPbzWorkPiece* GetWorkPiece() const { return m_pWorkPiece; }
    void SetWorkPiece(CPbzWorkPiece* pPiece) { m_pWorkPiece = pPiece; }
    CPbzWorking* GetWorking() const { return m_pWorking; }
    // Stores the host working and takes its working type.
    void SetWorking(CPbzWorking* pWorking);
    PBZ::EWorkingType GetWorkingType() const { return m_eWorkingType; }
    void SetWorkingType(PBZ::EWorkingType eType) { m_eWorkingType = eType; }

    // The produced macros.
    CTVector<CTarmexMacro>& GetMacros() { return m_vctMacros; }
    // The rule rows: replaced (fitting workings fill them so instead of reading a table) and copied.
    void SetMacrosWithFormel(CTVector<MacroWithFormel> vctRows) { m_vctMacrosWithFormel = std::move(vctRows); }
    CTVector<MacroWithFormel> GetMacrosWithFormel() const { return m_vctMacrosWithFormel; }
    // Whether a measure formula of a rule row whose macro SetMacros made names the measure svName: a row
    // its machine does not take, or that a fault of an earlier row skipped, read nothing.
    bool AnyMadeRowNames(std::wstring_view svName) const;

    // Tells the job summary that the rule row lRow (from 1) of vctRows lost its macro on piece because
    // its measure lIndex came out dValue (tenths of a millimetre) or its formula failed with
    // pszFormulaFault (a KeepText, or null), and with it the macros that machine takes of the rows after
    // it, which are skipped.
    static void TellRuleRowLost(const CPbzWorkPiece& piece, CTarmexMachine& machine,
                                const CTVector<MacroWithFormel>& vctRows, long lRow, long lIndex, double dValue,
                                const wchar_t* pszFormulaFault);
    // Tells the job summary what the machine cannot get of the rule row's macro as the row wrote it: a
    // macro neither macro-number table holds (written without measures), or a formula beyond the macro's
    // measure count in mapFormulas (left out). Every table's rows come here, so a row a workshop wrote
    // is told alike whichever working reads it. The row is named by macro.GetRuleRow().
    static void TellRuleRowMacro(const CPbzWorkPiece& piece, const CTarmexMacro& macro,
                                 const std::map<long, CString>& mapFormulas);

protected:
    // Condition name and value lIndex in one call, as the rule keys are written.
    void SetPair(long lIndex, const CString& strName, const CString& strValue)
    {
        SetExtraName(strName, lIndex);
        SetExtraValue(strValue, lIndex);
    }
    void SetFormula(CEavCalcFormula formula) { m_Formula = std::move(formula); }
    CEavCalcFormula GetFormula() const { return m_Formula; }
    void AddMacro(CTarmexMacro macro) { m_vctMacros.Add(std::move(macro)); }

    // The system a table base keys its rules by: lSystem, or with bPseudoOpenOut the pseudo open-out
    // system the host gives for it (above 20000).
    static long RuleSystem(long lSystem, bool bPseudoOpenOut);
    // A stored rule system as the subclasses read it: without bRaw a pseudo system less 20000.
    static long PlainSystem(long lStored, bool bRaw) { return !bRaw && lStored > 20000 ? lStored - 20000 : lStored; }

    // The table bases' ReadData: replaces the rule rows by the rows of pSet that key selects, each a
    // macro with MacroNr, TableNr and RefPoint and the twelve formulas M1 to M12 (empty ones included);
    // when there is none, traces "not Working for: " and the filter with the caller's source and line.
    template <class TSet, class TRecord>
    void ReadRuleRows(TSet& set, const TRecord& key, const wchar_t* pszSource, long lLine);

    bool m_bChangeStartEndSide = false;         // ChangeRefPoint toggles A/E
    bool m_bChangeLeftRightSide = false;        // ChangeRefPoint toggles R/L
    bool m_bChangeFrontBackSide = false;        // ChangeRefPoint toggles O/U
    std::map<long, CString> m_mapExtraNames;    // condition names by index, from 1
    std::map<long, CString> m_mapExtraValues;   // condition values by index, from 1
    CPbzWorkPiece* m_pWorkPiece = nullptr;      // the bar; not owned
    CPbzWorking* m_pWorking = nullptr;          // the host working; not owned
    PBZ::EWorkingType m_eWorkingType = PBZ::eWorkingTypeNone; // the rule key's WorkID
    CTVector<MacroWithFormel> m_vctMacrosWithFormel; // the rule rows read for the working
    std::vector<size_t> m_vctRowsMade;          // the places in it of the rows whose macro SetMacros made
    CTVector<CTarmexMacro> m_vctMacros;         // the macros produced, returned by Go
    CEavCalcFormula m_Formula;                  // the formula engine with the subclass's measures

private:
    // The formula-error question; answers the measure value to go on with (-9999) unless the user stops.
    double AskFormulaError(const CEavException& e);
    // The invalid-measure message for the value dValue (tenths of a millimetre).
    void ReportInvalidMeasure(double dValue);
    // The working type's display name.
    CString GetWorkingName() const;
    static void TraceNoRule(const CString& strFilter, size_t nKeyID, const wchar_t* pszSource, long lLine);
};

template <class TSet, class TRecord>
void CTarmexWorking::ReadRuleRows(TSet& set, const TRecord& key, const wchar_t* pszSource, long lLine)
{
    const std::vector<TRecord>& vctRows = set.FindRules(key);
    CTVector<MacroWithFormel> vctRead;
    vctRead.reserve(vctRows.size());
    for (const TRecord& row : vctRows) {
        CTarmexMacro macro;
        // Row and table first: an unknown macro is told with them.
        macro.SetRuleRow(row.GetCurrentNr());
        macro.SetTableNr(row.GetTableNr());
        macro.SetMakroNr(row.GetMacroNr());
        macro.SetReferencePoint(row.GetRefPoint());
        // Each formula is copied once, straight into its node (a braced list would copy it twice).
        std::map<long, CString> mapFormulas;
        const auto add = [&](long lIndex, CString strFormula) {
            mapFormulas.emplace_hint(mapFormulas.end(), lIndex, std::move(strFormula));
        };
        add(1, row.GetM1());
        add(2, row.GetM2());
        add(3, row.GetM3());
        add(4, row.GetM4());
        add(5, row.GetM5());
        add(6, row.GetM6());
        add(7, row.GetM7());
        add(8, row.GetM8());
        add(9, row.GetM9());
        add(10, row.GetM10());
        add(11, row.GetM11());
        add(12, row.GetM12());
        vctRead.emplace_back(std::move(macro), std::move(mapFormulas));
    }
    m_vctMacrosWithFormel = std::move(vctRead);
    // The key's text is made only for a reader: the trace, or the summary while it still names keys.
    if (m_vctMacrosWithFormel.empty()) {
        if (CEavTracer::GetObjectW().IsOn() || CTarmexJobSummary::GetObjectW().WantsRuleKey())
            TraceNoRule(TSet::GetFilterDisplayText(key), TSet::GetKeyID(key), pszSource, lLine);
        else
            CTarmexJobSummary::GetObjectW().NoRuleRow(TSet::GetKeyID(key));
    }
}
