#pragma once

// CTarmexFacade: the base of every facade working. One object machines one host working (a facade
// joint on a bar): the dispatcher constructs the class of the working type, calls Go with an empty
// macro vector and destroys the object. Go builds the rule key (system, working type, joint type,
// profile type and six names), reads the matching rows of table "FacadeWorking", evaluates each row's
// measure formulas M1 to M8 and appends one macro per accepted row. It shares nothing with the rule
// pipeline of CTarmexWorking.
//
// The concrete classes change the pipeline only through six virtual hooks, called in this order:
//   SetFormulaMeasure  once per lookup pass (two with the retry under another system), first: the
//                      formula variables; may change any member, the key's numbers included
//   SetNamesAndDatas   right after it: Name1 ... Name6 and Data1 ... Data6; leaving Name1 at "-1"
//                      suppresses the lookup of that pass
//   FilterEntries      per row read, with the row's names and data in the object: false drops the row
//   IsSecondEntry      per accepted row, on a copy of its macro: true adds the copy as a second macro
//                      with the same formulas
//   AreMacroMassesOK   per macro, after its measures 1 to 8 are computed: false drops it
//   ChangeReferencePoint  once, after all rows, only when at least one macro was made
//
// A formula that cannot be evaluated (or whose value lies beyond the range of a measure) asks the user
// whether to stop the job: yes sets the job creator's cancel flag and throws CPbzCancelException, no
// gives that measure -9999 and goes on.
//
// A value: a copy shares the bar and the working (never owned). Host thread only; rule reading is not
// re-entrant (the rows come through the access hub's one facade recordset).

#include "afx/String.h"
#include "eav/CalcFormula.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "working/TarmexJointBack.h"

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class CEavException;
class CPbzProfile;
class CPbzWorking;
class CPbzWorkPiece;
class CTarmexFacadeWorkingData;

class CTarmexFacade : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFacade)
public:
    // One rule row read: its macro and its formulas by measure index (1 to 8).
    using MacroWithFormulas = std::pair<CTarmexMacro, std::map<long, CString>>;

    // The value of a name or data item that is not set; a key whose Name1 is still this is never looked up.
    static constexpr const wchar_t* s_strInitName = L"-1";
    // The key word a concrete class puts into a name when the joint is at a right angle.
    static constexpr const wchar_t* s_strRectangular = L"Rectangular";
    // Tolerance of a joint's angle alpha (radians): above it the joint counts as inclined.
    static constexpr double s_dEpsAlpha = 0.001;
    // What the class takes from the joint back where the joint names none of its own: nothing here. A
    // class that takes the joint's T-cleat type (and number) says so with a member of the same name; the
    // dispatcher's facade lines read it, and a joint without its joint back is then told by `tarmex check`
    // and, where the working made nothing, by the job's summary.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eNone;

    // No bar, no working, the key's numbers 0, every name and data item "-1". The first construction
    // in the process reads the add-in setting "YelmPreview".
    CTarmexFacade();
    CTarmexFacade(const CTarmexFacade& other) = default;
    CTarmexFacade& operator=(const CTarmexFacade& other) = default;
    ~CTarmexFacade() override = default;

    // Marks pWorking executed, keeps pWorking and pPiece, appends the working's macros to vctMacros and,
    // when vctMacros then holds any, calls ChangeReferencePoint on it (the dispatcher passes an empty
    // vector, so the hook sees exactly this working's macros). A working without a connection or
    // without a connected profile yields nothing. Throws CPbzCancelException when the user stops the
    // job after a formula error, CEavException on other failures.
    // REQUIRES: pWorking and pPiece not null.
    void Go(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking, CPbzWorkPiece* pPiece);

    // Hooks (see above) -----------------------------------------------------------------------------
    // Puts the working's formula variables into formula (CEavCalcFormula::SetMeasureList). Base: nothing.
    virtual void SetFormulaMeasure(CEavCalcFormula& formula);
    // Fills the key's names (and data where a class needs them). Base: nothing.
    virtual void SetNamesAndDatas() {}
    // Whether the row just read (its names and data are in the object) is used. Base: true.
    virtual bool FilterEntries() { return true; }
    // Whether the macro of a row, with the text of its M1 formula and its measures (1 to 8), goes into
    // the result. Base: true.
    virtual bool AreMacroMassesOK(const CTarmexMacro& macro, const CString& strM1, const std::map<long, long>& mapMasses);
    // Last changes to the finished macros. Base: nothing.
    virtual void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros);
    // Given a copy of a row's macro, may change it and answers whether to add it as a second macro of
    // the row. Base: false.
    virtual bool IsSecondEntry(CTarmexMacro& macro);

    // Reference points ------------------------------------------------------------------------------
    // Toggles the letters strSide2 in every macro when bSide2 is asked and the working's connection
    // lies on side 2, and strSide4 when bSide4 is asked and it lies on side 4. Changes nothing when a
    // side is asked with empty letters.
    void AdjustReferencePoint(CTVector<CTarmexMacro>& vctMacros, bool bSide2, bool bSide4, const CString& strSide2,
                              const CString& strSide4);
    // "A" in strLetters toggles A/E, "R" R/L (unless the macro number forbids it), "O" O/U; case counts.
    void ToggleReferencePoints(CTarmexMacro& macro, const CString& strLetters);
    // Marks every macro to stay as the working made it when the dispatcher adds it to the bar (no turn
    // into the bar's plane). Static and public because the T-cleat family's and the sash-bar workings'
    // shared reference-point rules, which are not facades themselves, mark through it too.
    static void MarkUnchanged(CTVector<CTarmexMacro>& vctMacros);

    // The key's names and the data items (during the row loop those of the current row) ------------
    const CString& GetName1() const { return m_strName1; }
    const CString& GetName2() const { return m_strName2; }
    const CString& GetName3() const { return m_strName3; }
    const CString& GetName4() const { return m_strName4; }
    const CString& GetName5() const { return m_strName5; }
    const CString& GetName6() const { return m_strName6; }
    void SetName1(const CString& str) { m_strName1 = str; }
    void SetName2(const CString& str) { m_strName2 = str; }
    void SetName3(const CString& str) { m_strName3 = str; }
    void SetName4(const CString& str) { m_strName4 = str; }
    void SetName5(const CString& str) { m_strName5 = str; }
    void SetName6(const CString& str) { m_strName6 = str; }
    const CString& GetData1() const { return m_strData1; }
    const CString& GetData2() const { return m_strData2; }
    const CString& GetData3() const { return m_strData3; }
    const CString& GetData4() const { return m_strData4; }
    const CString& GetData5() const { return m_strData5; }
    const CString& GetData6() const { return m_strData6; }
    void SetData1(const CString& str) { m_strData1 = str; }
    void SetData2(const CString& str) { m_strData2 = str; }
    void SetData3(const CString& str) { m_strData3 = str; }
    void SetData4(const CString& str) { m_strData4 = str; }
    void SetData5(const CString& str) { m_strData5 = str; }
    void SetData6(const CString& str) { m_strData6 = str; }

    // FilterEntries refused the row in view by its data column iColumn (1 to 6), whose value does not
    // name lWanted (the joint's T-cleat type). ReadData names the first such row when it takes none.
    void DataRefusedRow(int iColumn, long lWanted) const
    {
        m_iRefusedData = iColumn;
        m_lRefusedWanted = lWanted;
    }

    // Builds the working's key and reads its rule rows as Go does (its system and the retry under the bar's
    // other one, its joint and profile type, its names, and its filter of the rows' data), but evaluates no
    // formula, makes no macro, leaves pWorking as it was (not marked executed) and tells the job summary of
    // no key that found no row: the rows Go would machine, by number (CurrentNr), in the order it takes them;
    // none without a joint. What its hooks tell the summary goes nowhere outside a working's dispatch.
    // `tarmex check` reads them so that its notes name only the rows a job's key reads.
    // REQUIRES: pWorking and pPiece not null.
    std::vector<long> ReadRuleRows(CPbzWorking* pWorking, CPbzWorkPiece* pPiece);
    // Whether the working, its key built as ReadRuleRows builds it, stops at the families of the bar's
    // systems and nothing else: it never machines the bar, whatever its joint names, its joint back
    // included. `tarmex check` asks it before it warns of a joint without its joint back.
    // REQUIRES: pWorking and pPiece not null.
    bool StopsAtSystemFamily(CPbzWorking* pWorking, CPbzWorkPiece* pPiece);

    // Tests: the next construction reads "YelmPreview" again (the process otherwise reads it once).
    static void ReadYelmPreviewAgain() { s_bInitialized = false; }

protected:
    // Name1 := the bar's article, Name2 := the article of the profile connected at the working's
    // joint, Name3 := the type code of the joint's first connector ("-1" without connector).
    // REQUIRES: inside Go.
    void SetNamesAndDatasBase();
    // The data key word of the T-cleat rows: "TCleatType".
    CString GetNamesAndDatasAllTCleat() const { return L"TCleatType"; }

    long GetSystemID() const { return m_lSystemID; }
    // The working's system lSystem is of none of the families (a literal, "A or B") whose bars it
    // machines. Told to the job summary at the end of Go, and only when nothing else was told of the
    // working: a bar that the retry under its other system reaches is stopped by what stopped the
    // retry, not by the family of the first system.
    void ReportSystemFamily(long lSystem, const wchar_t* pszFamilies);
    // Tells the job summary the condition that did not take the bar: pszCondition a literal in the
    // user's terms with the placeholders of CTarmexJobSummary::Condition ("{0}".."{3}" the values,
    // "{v}" dValue, "{p}" the article of pProfile).
    void ReportCondition(const wchar_t* pszCondition, std::initializer_list<long> values = {}, double dValue = 0.0,
                         const CPbzProfile* pProfile = nullptr);
    // Tells the job summary that the value pszName (a literal) of profile, lValue, did not pass the
    // working's comparison with the joined profile's lJoinedValue.
    void ReportProfileValue(const wchar_t* pszName, const CPbzProfile& profile, long lValue, long lJoinedValue);
    // Rows of the key were read but FilterEntries took none of them (lRead of them). Base: nothing; a
    // class whose filter stops it names what the filter wanted (the base cannot say it in the user's terms).
    virtual void ReportNoRowTaken(long /*lRead*/) {}
    // Rows of the key were read (lRead of them) and FilterEntries took none; the first refused by a data
    // column (DataRefusedRow) is row, by its column iColumn: named with its key, its data and the value.
    // lOtherRows more were refused by their data, vctOtherRows the numbers (CurrentNr) of the first few.
    void ReportRowRefusedByData(const CTarmexFacadeWorkingData& row, int iColumn, long lRead,
                                const std::vector<long>& vctOtherRows, long lOtherRows);
    static constexpr size_t s_nOtherRowsNamed = 3;
    // Every macro of the rows taken was dropped by AreMacroMassesOK (lDropped of them). Base: nothing,
    // as above.
    virtual void ReportNoMacroTaken(long /*lDropped*/) {}
    // Whether dDistance (mm from the bar's start, where the working's joint puts it) lies on the bar; when
    // it does not, tells the job summary so, naming the joint (bTCleat: its T-cleat) and the bar's length.
    // REQUIRES: inside Go, with a joint.
    bool IsJointOnBar(double dDistance, bool bTCleat = false);
    // Whether the job's machine works a bar of the working's depth: the machine type 30343 any depth, every
    // other one a bar less than 250 mm deep. When it does not, tells the job summary the depth and the
    // machine type. REQUIRES: inside Go.
    bool IsDepthMachined();
    // Tells the job summary that a fire-rated bar is fixed only with the T-cleat type 111, not the joint's
    // lTCleatType.
    void ReportFireRatedTCleat(long lTCleatType);
    // ReportNoMacroTaken of a working that keeps a macro only where its measure lIndex is above 0: names
    // the macros dropped so (a row's and its mirrored second) and the joint.
    void ReportMeasureNotTaken(long lDropped, long lIndex);
    long GetJointID() const { return m_lJointID; }
    long GetWorkID() const { return m_lWorkID; }
    long GetProfileType() const { return m_lProfileType; }
    void SetSystemID(long l) { m_lSystemID = l; }
    void SetJointID(long l) { m_lJointID = l; }
    void SetWorkID(long l) { m_lWorkID = l; }
    void SetProfileType(long l) { m_lProfileType = l; }
    CPbzWorkPiece* GetWorkPiece() const { return m_pWorkPiece; }
    CPbzWorking* GetWorking() const { return m_pWorking; }

    CPbzWorkPiece* m_pWorkPiece = nullptr; // the bar; not owned
    CPbzWorking* m_pWorking = nullptr;     // the host working; not owned

private:
    // The rule pipeline: the rows (ReadRules), then their measures and macros.
    void GetData(CTVector<CTarmexMacro>& vctMacros);
    // The key, the hooks and the rows (with one retry under another system) into vctRows, the formula variables
    // of the last pass into formula; false, after telling the summary, where no joint with a profile meets the
    // bar. bTellMissedKey: a key that found no row is told to the job summary (a job's run, not a look).
    bool ReadRules(CTVector<MacroWithFormulas>& vctRows, CEavCalcFormula& formula, bool bTellMissedKey);
    // Appends the rows of the key with lSystemID to vctRows (FilterEntries and IsSecondEntry decide).
    void ReadData(CTVector<MacroWithFormulas>& vctRows, long lSystemID, bool bTellMissedKey);
    // The rule key of the object with lSystemID.
    CTarmexFacadeWorkingData MakeKey(long lSystemID) const;
    // The measure of a formula: its value truncated toward zero; the error question when it fails.
    long Measure(const CEavCalcFormula& formula, const CString& strFormula);
    // The formula-error question: -9999 when the user goes on; stops the job otherwise.
    long AskFormulaError(const CEavException& e);

    // A family report held back until Go knows whether anything else stopped the working.
    struct SFamily
    {
        long lSystem = 0;
        const wchar_t* pszFamilies = nullptr;
    };

    long m_lSystemID = 0;    // the rule key's system id
    long m_lProfileType = 0; // the rule key's profile type
    long m_lWorkID = 0;      // the rule key's working type
    long m_lJointID = 0;     // the rule key's joint type
    CString m_strName1, m_strName2, m_strName3, m_strName4, m_strName5, m_strName6;
    CString m_strData1, m_strData2, m_strData3, m_strData4, m_strData5, m_strData6;
    SFamily m_aFamilies[2];  // one per lookup pass, in pass order
    long m_lFamilies = 0;    // held in m_aFamilies
    long m_lOtherCauses = 0; // conditions, values and missed keys told during this Go
    long m_lKeysLookedUp = 0; // lookup passes that built a key and read the rule rows, during this Go
    // Whether the families told decide alone: no pass built a key, and nothing else stopped one.
    bool FamilyDecides() const { return m_lFamilies > 0 && m_lOtherCauses == 0 && m_lKeysLookedUp == 0; }
    mutable int m_iRefusedData = 0;    // DataRefusedRow's column for the row in view; 0: not refused by data
    mutable long m_lRefusedWanted = 0; // the value it did not name

    static bool s_bInitialized; // "YelmPreview" has been read
    static bool s_bYelmPreview; // it read 1
};
