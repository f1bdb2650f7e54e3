#pragma once

// CTarmexWindowsFittings: the window-fittings catalogue (logical database "WindowsFittings") seen as one
// object. Read only: it reads the catalogue through its table caches and never writes it.
//
// Two kinds of operation:
// - Tree operations (GetData, GetAllFittings) answer from the tree the constructor builds once: every
//   window fitting type in table order, under each its models, under each model its articles, measures
//   and the fitting type's working types, under each working type the model's machinings, one per
//   "ModelWorkings" row. Nothing is merged: a row repeated in a table gives a node twice.
// - Catalogue queries (GetModel, both GetFittingType, GetWorking, GetWorkingFromModel, GetPrTypes,
//   GetSystems, GetMeasures, GetMeasuresWithDesc) ask the caches on every call, which answer by their
//   indexes, so a job's window fitting workings cost the same per working whatever the size of the
//   catalogue. They answer alike before and after a DeleteObject. GetWorking keeps the macros it made
//   of each working ID, as the caches keep their rows, and hands out copies: the window fitting working
//   of every bar asks for the same few workings again and again.
// Lookups that find nothing are no error: empty lists, default nodes, 0 (GetModel), -1 (GetFittingType).
//
// Lifetime: one instance per process, created by the first GetObjectW (in practice through the access
// hub, CTarmexDBHandling::GetObjectWindowsFittings) and deleted by DeleteObject, which releases the
// thirteen catalogue caches with it (the hub's clean-up), and the macros GetWorking made with the
// instance. A pointer to the instance is valid until then;
// ask GetObjectW (or the hub) again afterwards. Host thread only; nothing is locked.

#include "afx/String.h"
#include "catalogue/PbzFittingType.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

#include <map>
#include <utility>

class CTarmexWindowsFittings : public CEavObject
{
public:
    // The macros of a window fitting working, each with its measure formulas by measure index (1 to 6).
    using CMacrosWithFormulas = CTVector<std::pair<CTarmexMacro, std::map<long, CString>>>;

    // The instance; the first call, and the first after DeleteObject, builds the tree. A failed build
    // passes its exception on and keeps no instance (the caches loaded so far stay), so the next call
    // builds again.
    static CTarmexWindowsFittings* GetObjectW();
    // When the instance exists: deletes the thirteen catalogue caches (CatalogueTables.h gives the
    // order), then the instance, so that the next use reads the tables afresh. Without an instance it
    // does nothing at all: caches that others loaded stay loaded.
    static void DeleteObject();
    // When the instance exists: takes the nine caches that carry a data state (loading those that are
    // not loaded) and saves each, which writes nothing. Without an instance it does nothing.
    static void Save();

    // A copy holds the same tree; it is not the instance.
    CTarmexWindowsFittings(const CTarmexWindowsFittings& other) = default;
    CTarmexWindowsFittings& operator=(const CTarmexWindowsFittings& other) = default;
    ~CTarmexWindowsFittings() override;

    // Tree operations -------------------------------------------------------------------------------
    // A copy of the fitting-type nodes, one per "FittingTypes" row in table order.
    CTVector<CPbzFittingType> GetData() const { return m_vctFittingTypes; }
    // A copy of the first fitting-type node of ID lFittingTypeID; a default node (ID 0) when none is.
    CPbzFittingType GetData(const long& lFittingTypeID) const;
    // The articles of every model of every fitting type, each occurrence once, sorted ascending by exact
    // comparison in code-unit order ("A10" before "A9" before "a").
    CTVector<CString> GetAllFittings() const;

    // Catalogue queries -----------------------------------------------------------------------------
    // The FittingModelID of the first "Fittings" row of the article (exact match); 0 when none is.
    long GetModel(const CString& strArticle) const;
    // The window fitting type of the article: the fitting type of the first "FittingTypeModels" row of
    // its model; -1 when the article has no model (0 or below) or the model no type (0 or below).
    long GetFittingType(const CString& strArticle) const;
    // The window fitting type a text number names: the first type whose caption is the host's text of
    // lTextNumber, else the type of the first model whose SubUseCaseID is lTextNumber; -1 when neither
    // gives a type above 0, and -1 for a number of 0 or below (the text table is not asked then).
    long GetFittingType(const long& lTextNumber) const;
    // The macros of a window fitting working: for each "ModelWorkings" row that GetWorkingFromModel
    // finds for the article's model (model 0 for an article without one), in table order, one entry per
    // "Workings" row of the row's WorkingID, in table order: a macro with the row's macro number, table
    // number and reference point, and the map 1 to 6 -> Mass1 to Mass6 (empty texts included). The
    // entries of a working ID are made once per instance; every entry handed out is traced with its
    // working ID.
    CMacrosWithFormulas GetWorking(const CString& strArticle, const long& lWorkingType, const long& lProfileType,
                                   const long& lSystemID, const long& lUseCaseID) const;
    // One machining per "ModelWorkings" row of the model, working type and system whose ProfileType is
    // lProfileType or -1 and whose PbzUseCaseID is lUseCaseID or 0 (the wildcards stand in the rows
    // only), in table order: the row's "Workings" rows, the working type set to lWorkingType and system,
    // profile type, model and use case left at 0.
    CTVector<CPbzFittingWorking> GetWorkingFromModel(const long& lModelID, const long& lWorkingType,
                                                     const long& lProfileType, const long& lSystemID,
                                                     const long& lUseCaseID) const;
    // The profile types (respectively systems) of the "ModelWorkings" rows of the model and working type
    // (exact, no wildcards), each once, in order of first appearance; a stored -1 comes back as -1.
    CTVector<long> GetPrTypes(const long& lModelID, const long& lWorkingType) const;
    CTVector<long> GetSystems(const long& lModelID, const long& lWorkingType) const;
    // The measures of the article's model, in table order: (the host's text of the measure's
    // VariableTextNumber, the measure's value).
    CTVector<std::pair<CString, double>> GetMeasures(const CString& strArticle) const;
    // The same measures as (the TextNumber of the measure's description, the value); 0.0 where the row
    // names no description or one that "MeasuresDescription" lacks.
    CTVector<std::pair<double, double>> GetMeasuresWithDesc(const CString& strArticle) const;

    // The instance; null until the first GetObjectW and after DeleteObject. Read it, never set it.
    static CTarmexWindowsFittings* s_pObject;

protected:
    // Builds the tree. Only GetObjectW creates the instance.
    CTarmexWindowsFittings();

private:
    // The node of fitting type lFittingTypeID: the first "FittingTypes" row of the ID, and its models.
    static CPbzFittingType GetFittingTypeData(long lFittingTypeID);
    // One model node per "FittingTypeModels" row of the fitting type, in table order.
    static CTVector<CPbzFittingModel> GetFittingTypeModels(long lFittingTypeID);
    // One working-type node per "FittingWorkingTypes" row of the fitting type, each with the model's
    // machinings of the row's working type (of every use case).
    static CTVector<CPbzFittingWorkingType> GetFittingWorkingTypes(long lModelID, long lFittingTypeID);
    // (ProfileType, machining) per "ModelWorkings" row of the model and working type; the machining
    // carries the row's system, profile type, model and use case.
    static CTVector<std::pair<long, CPbzFittingWorking>> GetFittingWorkings(long lModelID, long lWorkingType);
    static CTVector<CPbzFittingWorking> GetModelWorkings(const long& lModelID, const long& lWorkingType,
                                                         const long& lProfileType, const long& lSystemID,
                                                         const long& lUseCaseID);
    // A machining holding the "Workings" rows of lWorkingID, every number 0.
    static CPbzFittingWorking GetWorking(long lWorkingID);
    // The macros of the machining's rows.
    static CMacrosWithFormulas GetMacrosFromWorking(const CPbzFittingWorking& working);
    // The macros of working lWorkingID, made on first use and kept with the instance.
    const CMacrosWithFormulas& MacrosOfWorking(long lWorkingID) const;
    // The macro and measure formulas of one "Workings" row.
    static std::pair<CTarmexMacro, std::map<long, CString>> ReadData(const CPbzWorkingsData& row);

    CTVector<CPbzFittingType> m_vctFittingTypes; // one node per "FittingTypes" row, in table order
    mutable std::map<long, CMacrosWithFormulas> m_mapMacrosOfWorking; // working ID -> its macros
};
