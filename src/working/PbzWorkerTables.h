#pragma once

// CPbzWorkerTables: which machining class the dispatcher (CPbzWorker) constructs for a working type.
// Two plain lists, one line per working type: the general workings (sort 1) and the joint and facade
// workings (sort 2). Each line names an entry that constructs the class for one host working on the
// bar, runs it into the given (empty) macro list and destroys it again. The product's lines stand in
// PbzWorkerTables.cpp; adding a working class is adding its line there.
//
//   {101, &CPbzWorkerTables::Returned<CTarmexDrainage>},        // Go(working) returns the macros
//   {111, &CPbzWorkerTables::Filled<CTarmexUFFSideVentilation>}, // Go(macros, working) fills the list
//   JointLine<CTarmexNotch>(200),                               // CTarmexWorking::Go
//   FacadeLine<CTarmexNotchFacadeBottom>(213),                  // constructed on bar and working
//   FacadeDefaultLine<CTarmexGasketPunchMark>(228),               // by its default constructor
//
// A joint or facade line takes from its class what the class reads of the joint back (its s_eJointBack;
// FindJointBack), for the job's summary and `tarmex check`: a class declares it once, and no other list
// names the working types that read it. A facade line also names the entry that reads the rule rows the
// class's key finds, without machining (FindFacadeRows, CTarmexFacade::ReadRuleRows), for `tarmex check`.
//
// A working type without a line gets no class. The dispatcher reads the tables in use (GetCurrent):
// the product's, or those a test installed with CPbzWorkerTablesScope for its duration.
//
// Two more lists name the fitting helper of a working type, each line an entry that creates the helper
// for the host working, the bar and the fitting working that uses it: the door-fitting working types
// (sort 4; a type without a line gets the base helper CTarmexWorkingHelper) and the window-fitting
// working types (sort 3; a type without a line runs without a helper):
//
//   {1, &CPbzWorkerTables::Helper<CTarmexHingeHelper>},
//   {21, &CPbzWorkerTables::HelperByCode<CTarmexDoorCloseSelectorHelper, CTarmexTopDoorCloserHelper, 31415, 31416>},
//   {100, &CPbzWorkerTables::HelperByFittingType<CTarmexMagneticSwitchHelper, CTarmexWorkingHelper, 63>},
//   {85, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>}, // told the working type

#include "eav/TVector.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexJointBack.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

class CPbzWorkPiece;
class CTarmexMacro;
class CTarmexWorking;
class CTarmexWorkingHelper;

class CPbzWorkerTables
{
public:
    // Constructs the class for pWorking on pPiece, runs it into vctMacros and destroys it.
    using Entry = void (*)(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros);
    // Constructs the facade class for pWorking on pPiece and answers the rule rows its key reads
    // (CTarmexFacade::ReadRuleRows).
    using RowsEntry = std::vector<long> (*)(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    // Constructs the facade class for pWorking on pPiece and answers whether its key stops at the families
    // of the bar's systems alone (CTarmexFacade::StopsAtSystemFamily).
    using FamilyEntry = bool (*)(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    struct SLine
    {
        long lWorkingType;
        Entry pfnEntry;
        RowsEntry pfnRows = nullptr; // a facade working's rule rows; null for the other workings
        ETarmexJointBack eJointBack = ETarmexJointBack::eNone; // what a joint or facade working reads of the joint back
        FamilyEntry pfnStopsAtFamily = nullptr; // a facade working's family test; null for the other workings
    };

    // Creates the helper of a fitting working on the bar, used by the fitting working given.
    using HelperEntry = std::unique_ptr<CTarmexWorkingHelper> (*)(CPbzWorking* pWorking, CPbzWorkPiece* pPiece,
                                                                   CTarmexWorking* pFittingWorking);
    struct SHelperLine
    {
        long lWorkingType;
        HelperEntry pfnEntry;
    };

    // The lines of each sort; a working type listed twice keeps its first line.
    CPbzWorkerTables(std::initializer_list<SLine> lstGeneral, std::initializer_list<SLine> lstJoint,
                     std::initializer_list<SHelperLine> lstDoorHelpers = {},
                     std::initializer_list<SHelperLine> lstWindowHelpers = {});

    // The entry of a working type, or null when the type has no line.
    Entry FindGeneral(long lWorkingType) const { return Find(m_mapGeneral, lWorkingType); }
    Entry FindJoint(long lWorkingType) const { return Find(m_mapJoint, lWorkingType); }
    // The rule-row entry of a facade working type, or null when the type has no facade line.
    RowsEntry FindFacadeRows(long lWorkingType) const { return Find(m_mapFacadeRows, lWorkingType); }
    // The family test of a facade working type, or null when the type has no facade line.
    FamilyEntry FindFacadeFamilyStop(long lWorkingType) const { return Find(m_mapFacadeFamilyStops, lWorkingType); }
    // What the joint or facade working type reads of the joint back, as its class declares it; eNone for
    // any other type.
    ETarmexJointBack FindJointBack(long lWorkingType) const
    {
        const auto it = m_mapJointBack.find(lWorkingType);
        return it == m_mapJointBack.end() ? ETarmexJointBack::eNone : it->second;
    }
    // The helper entry of a door-fitting or window-fitting working type, or null when the type has no
    // line.
    HelperEntry FindDoorHelper(long lWorkingType) const { return Find(m_mapDoorHelpers, lWorkingType); }
    HelperEntry FindWindowHelper(long lWorkingType) const { return Find(m_mapWindowHelpers, lWorkingType); }

    // The product's tables.
    static const CPbzWorkerTables& GetProduct();
    // The tables the dispatcher uses now.
    static const CPbzWorkerTables& GetCurrent();

    // Entries ---------------------------------------------------------------------------------------
    // A class constructed on the bar whose Go(working) returns the macros (general drivers, and the
    // joint workings through CTarmexWorking::Go).
    template <class TWorking>
    static void Returned(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros)
    {
        TWorking working(pPiece);
        vctMacros = working.Go(pWorking);
    }
    // A class constructed on the bar whose Go(macros, working) fills the list.
    template <class TWorking>
    static void Filled(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros)
    {
        TWorking working(pPiece);
        working.Go(vctMacros, pWorking);
    }
    // A facade class constructed on the bar and the working, run with Go(macros, working, bar).
    template <class TFacade>
    static void Facade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros)
    {
        TFacade facade(pPiece, pWorking);
        facade.Go(vctMacros, pWorking, pPiece);
    }
    // A facade class with a default constructor, run with Go(macros, working, bar).
    template <class TFacade>
    static void FacadeDefault(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros)
    {
        TFacade facade;
        facade.Go(vctMacros, pWorking, pPiece);
    }
    // The rule rows of a facade class constructed as Facade or FacadeDefault constructs it.
    template <class TFacade>
    static std::vector<long> FacadeRows(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
    {
        TFacade facade(pPiece, pWorking);
        return facade.ReadRuleRows(pWorking, pPiece);
    }
    template <class TFacade>
    static std::vector<long> FacadeDefaultRows(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
    {
        TFacade facade;
        return facade.ReadRuleRows(pWorking, pPiece);
    }
    // The family test of a facade class constructed as Facade or FacadeDefault constructs it.
    template <class TFacade>
    static bool FacadeStopsAtFamily(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
    {
        TFacade facade(pPiece, pWorking);
        return facade.StopsAtSystemFamily(pWorking, pPiece);
    }
    template <class TFacade>
    static bool FacadeDefaultStopsAtFamily(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
    {
        TFacade facade;
        return facade.StopsAtSystemFamily(pWorking, pPiece);
    }
    // The line of a joint working type run by CTarmexWorking::Go, with what its class reads of the joint
    // back.
    template <class TWorking>
    static SLine JointLine(long lWorkingType)
    {
        return {lWorkingType, &Returned<TWorking>, nullptr, TWorking::s_eJointBack};
    }
    // The line of a facade working type: its entry and its rule-row entry.
    template <class TFacade>
    static SLine FacadeLine(long lWorkingType)
    {
        return {lWorkingType, &Facade<TFacade>, &FacadeRows<TFacade>, TFacade::s_eJointBack, &FacadeStopsAtFamily<TFacade>};
    }
    template <class TFacade>
    static SLine FacadeDefaultLine(long lWorkingType)
    {
        return {lWorkingType, &FacadeDefault<TFacade>, &FacadeDefaultRows<TFacade>, TFacade::s_eJointBack,
                &FacadeDefaultStopsAtFamily<TFacade>};
    }

    // Helper entries ---------------------------------------------------------------------------------
    // The helper THelper.
    template <class THelper>
    static std::unique_ptr<CTarmexWorkingHelper> Helper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece,
                                                        CTarmexWorking* pFittingWorking)
    {
        return std::make_unique<THelper>(pWorking, pPiece, pFittingWorking);
    }
    // The helper THelper, told the working type it was chosen for (before its Init may change it).
    template <class THelper>
    static std::unique_ptr<CTarmexWorkingHelper> HelperWithType(CPbzWorking* pWorking, CPbzWorkPiece* pPiece,
                                                                CTarmexWorking* pFittingWorking)
    {
        return std::make_unique<THelper>(pWorking, pPiece, pFittingWorking, static_cast<long>(pWorking->GetWorkingType()));
    }
    // TMatch when the working's fitting part has one of the fitting-part codes, else TOther.
    template <class TMatch, class TOther, long... lCodes>
    static std::unique_ptr<CTarmexWorkingHelper> HelperByCode(CPbzWorking* pWorking, CPbzWorkPiece* pPiece,
                                                              CTarmexWorking* pFittingWorking)
    {
        const CPbzFittingPart* pPart = pWorking->GetFittingPart();
        const long lCode = pPart ? pPart->GetFittingPartCode() : 0;
        if (pPart && ((lCode == lCodes) || ...))
            return std::make_unique<TMatch>(pWorking, pPiece, pFittingWorking);
        return std::make_unique<TOther>(pWorking, pPiece, pFittingWorking);
    }
    // TMatch when the working's fitting part is of the fitting type, else TOther.
    template <class TMatch, class TOther, long lFittingType>
    static std::unique_ptr<CTarmexWorkingHelper> HelperByFittingType(CPbzWorking* pWorking, CPbzWorkPiece* pPiece,
                                                                     CTarmexWorking* pFittingWorking)
    {
        const CPbzFittingPart* pPart = pWorking->GetFittingPart();
        if (pPart && pPart->GetFittingType() == lFittingType)
            return std::make_unique<TMatch>(pWorking, pPiece, pFittingWorking);
        return std::make_unique<TOther>(pWorking, pPiece, pFittingWorking);
    }

    // The window branch of the dispatcher: constructs the window fitting working on the bar, creates
    // the working type's helper (CreateWindowHelper) and runs its Init (false: nothing more), runs the
    // working with the helper (or none) into vctMacros, and destroys both.
    static void RunWindowsFittingWorking(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros);
    // The helper of the window-fitting working type in the tables in use, made with the host working,
    // the bar and the window fitting working; null for a working type without a line.
    static std::unique_ptr<CTarmexWorkingHelper> CreateWindowHelper(long lWorkingType, CPbzWorking* pWorking,
                                                                    CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking);

private:
    friend class CPbzWorkerTablesScope;
    // The entries of one list by working type.
    template <class TEntry>
    using Index = std::unordered_map<long, TEntry>;
    template <class TLine>
    static Index<decltype(TLine::pfnEntry)> MakeIndex(std::initializer_list<TLine> lstLines)
    {
        Index<decltype(TLine::pfnEntry)> index;
        for (const TLine& line : lstLines)
            index.try_emplace(line.lWorkingType, line.pfnEntry);
        return index;
    }
    template <class TEntry>
    static TEntry Find(const Index<TEntry>& index, long lWorkingType)
    {
        auto it = index.find(lWorkingType);
        return it == index.end() ? nullptr : it->second;
    }

    Index<Entry> m_mapGeneral;
    Index<Entry> m_mapJoint;
    Index<RowsEntry> m_mapFacadeRows;
    Index<ETarmexJointBack> m_mapJointBack; // the joint and facade lines that read the joint back
    Index<FamilyEntry> m_mapFacadeFamilyStops;
    Index<HelperEntry> m_mapDoorHelpers;
    Index<HelperEntry> m_mapWindowHelpers;
    static const CPbzWorkerTables* s_pCurrent; // null: the product's
};

// Installs other tables for the dispatcher for the lifetime of the scope (tests), and puts the ones in
// use before back afterwards. The tables must outlive the scope.
class CPbzWorkerTablesScope
{
public:
    explicit CPbzWorkerTablesScope(const CPbzWorkerTables& tables) : m_pPrevious(CPbzWorkerTables::s_pCurrent)
    {
        CPbzWorkerTables::s_pCurrent = &tables;
    }
    ~CPbzWorkerTablesScope() { CPbzWorkerTables::s_pCurrent = m_pPrevious; }
    CPbzWorkerTablesScope(const CPbzWorkerTablesScope&) = delete;
    CPbzWorkerTablesScope& operator=(const CPbzWorkerTablesScope&) = delete;

private:
    const CPbzWorkerTables* m_pPrevious;
};
