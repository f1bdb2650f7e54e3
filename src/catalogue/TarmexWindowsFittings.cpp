/*
 * Joins the window-fittings catalogue tables into one tree, from fitting type to models, working
 * types and workings, and answers queries about articles and models. The constructor fills the
 * tree once, top down, each level asking the next for its children; GetData and GetAllFittings
 * read it. The article, model and text-number queries read the catalogue caches instead, an
 * article first being turned into its model ID by GetModel. Macros made from a working are kept
 * for later calls. DeleteObject ends the caches and the model together, so a pointer from
 * GetObjectW is invalid after it.
 */
#include "catalogue/TarmexWindowsFittings.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/PbzFittingModels.h"
#include "catalogue/PbzFittingWorkingTypes.h"
#include "catalogue/PbzFittings.h"
#include "catalogue/PbzFittingsTypeModels.h"
#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzMeasuresDescription.h"
#include "catalogue/PbzModelMeasures.h"
#include "catalogue/PbzModelWorkings.h"
#include "catalogue/PbzWorkings.h"
#include "catalogue/PbzWorkingsTypes.h"
#include "catalogue/TarmexWindowsFittingTypes.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittings.cpp";

// Null while no model exists; Save and DeleteObject then do nothing.
CTarmexWindowsFittings* CTarmexWindowsFittings::s_pObject = nullptr;

// Singleton ------------------------------------------------------------------------------------------------

CTarmexWindowsFittings* CTarmexWindowsFittings::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // The pointer is assigned only after the constructor has finished, so a build that throws
        // leaves it null and the next call builds again. No lock guards the test and the
        // assignment: calls belong on one thread.
        if (!s_pObject)
            s_pObject = new CTarmexWindowsFittings(); // a failed build frees the half-built model
        return s_pObject;
    });
}

void CTarmexWindowsFittings::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            return; // caches loaded without a model (the host's use-case lookup) stay loaded
        // The caches go first: if this throws, s_pObject still names the model and a later call
        // can try again.
        PbzDeleteCatalogueCaches();
        CTarmexWindowsFittings* pObject = s_pObject;
        // Cleared before the delete, so the pointer never names an object that is being destroyed.
        s_pObject = nullptr;
        delete pObject;
    });
}

// Saves the caches one after another; an exception from one skips those after it. Without a model
// nothing is saved, even if a cache was loaded on its own. The fitting types and working types,
// which the tree also reads, are not among the tables saved.
void CTarmexWindowsFittings::Save()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            return;
        CPbzMeasures::GetObjectW()->Save();
        CPbzMeasuresDescription::GetObjectW()->Save();
        CPbzModelMeasures::GetObjectW()->Save();
        CPbzWorkings::GetObjectW()->Save();
        CPbzModelWorkings::GetObjectW()->Save();
        CPbzFittingWorkingTypes::GetObjectW()->Save();
        CPbzFittings::GetObjectW()->Save();
        CPbzFittingModels::GetObjectW()->Save();
        CPbzFittingsTypeModels::GetObjectW()->Save();
    });
}

// s_pObject is still null while this runs, so nothing called during the build may ask GetObjectW
// of this class: that would start a second build.
CTarmexWindowsFittings::CTarmexWindowsFittings()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Every row gives a node, also a row whose ID an earlier row has: the node is built from the ID,
        // so it equals the earlier one.
        for (const CPbzFittingTypesData& row : CTarmexWindowsFittingTypes::GetObjectW()->GetData())
            m_vctFittingTypes.Add(GetFittingTypeData(row.GetID()));
    });
}

CTarmexWindowsFittings::~CTarmexWindowsFittings()
{
    // Destroying an object that is not the instance must leave the instance reachable. After
    // DeleteObject the pointer is already null and the test fails.
    if (s_pObject == this)
        s_pObject = nullptr;
}

// Building the tree ----------------------------------------------------------------------------------------

CPbzFittingType CTarmexWindowsFittings::GetFittingTypeData(long lFittingTypeID)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingType type;
        type.SetData(CTarmexWindowsFittingTypes::GetObjectW()->GetData(lFittingTypeID));
        type.SetFittingModels(GetFittingTypeModels(lFittingTypeID));
        return type;
    });
}

// Builds one node per link row of the type, in link order. A model linked to two types gets a node
// under each, and the two can differ in their working types, which depend on the fitting type.
CTVector<CPbzFittingModel> CTarmexWindowsFittings::GetFittingTypeModels(long lFittingTypeID)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CPbzFittingModel> vctModels;
        for (const CPbzFittingsTypeModelsData& link : CPbzFittingsTypeModels::GetObjectW()->GetData(lFittingTypeID)) {
            // A link to a model that "FittingModels" lacks still gives a node (with a default record),
            // whose articles, measures and workings are looked up by the linked ID.
            const long lModelID = link.GetFittingModelID();
            CPbzFittingModel model;
            model.SetData(CPbzFittingModels::GetObjectW()->GetData(lModelID));
            model.SetArticles(CPbzFittings::GetObjectW()->GetArticles(lModelID));
            model.SetMeasures(CPbzModelMeasures::GetObjectW()->GetData(lModelID));
            model.SetWorkingTypes(GetFittingWorkingTypes(lModelID, lFittingTypeID));
            vctModels.Add(std::move(model));
        }
        return vctModels;
    });
}

// The fitting type decides which working types appear, the model which workings fill them. With
// rows for working types 10 and 20, models 5 and 6 both get two nodes, filled from (5, 10) and (5,
// 20), and from (6, 10) and (6, 20). A working type without workings for the model still gives a
// node.
CTVector<CPbzFittingWorkingType> CTarmexWindowsFittings::GetFittingWorkingTypes(long lModelID, long lFittingTypeID)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CPbzFittingWorkingType> vctTypes;
        for (const CPbzFittingWorkingTypesData& row : CPbzFittingWorkingTypes::GetObjectW()->GetData(lFittingTypeID)) {
            // The row's use case selects nothing: the node holds the model's machinings of every use case.
            CPbzFittingWorkingType type;
            type.SetWorkingTypeData(CPbzWorkingsTypes::GetObjectW()->GetData(row.GetWorkingTypeID()));
            type.SetFittingWorkingTypeData(row);
            type.SetWorkings(GetFittingWorkings(lModelID, row.GetWorkingTypeID()));
            vctTypes.Add(std::move(type));
        }
        return vctTypes;
    });
}

CTVector<std::pair<long, CPbzFittingWorking>> CTarmexWindowsFittings::GetFittingWorkings(long lModelID,
                                                                                         long lWorkingType)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<std::pair<long, CPbzFittingWorking>> vctWorkings;
        for (const CPbzModelWorkingsData& row : CPbzModelWorkings::GetObjectW()->GetData(lModelID, lWorkingType)) {
            // GetWorking fills in only the catalogue rows of the working; where it applies
            // (system, profile type, model, use case) comes from the link row. One working linked
            // by two rows therefore gives two entries that differ in these fields.
            CPbzFittingWorking working = GetWorking(row.GetWorkingID());
            working.SetWorkingType(lWorkingType);
            working.SetSystemID(row.GetSystemID());
            working.SetProfileType(row.GetProfileType());
            working.SetModelID(row.GetModelID());
            working.SetPbzUseCaseID(row.GetPbzUseCaseID());
            // The profile type is stored twice, as the pair's first half and in the working, and
            // both must agree.
            vctWorkings.Add({row.GetProfileType(), std::move(working)});
        }
        return vctWorkings;
    });
}

CPbzFittingWorking CTarmexWindowsFittings::GetWorking(long lWorkingID)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingWorking working;
        working.SetWorkingsData(CPbzWorkings::GetObjectW()->GetData(lWorkingID));
        return working;
    });
}

// Tree operations ------------------------------------------------------------------------------------------

CPbzFittingType CTarmexWindowsFittings::GetData(const long& lFittingTypeID) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // A linear search that returns a copy of the first match: changing the result does not
        // change the tree. An unknown ID gives a default type.
        for (const CPbzFittingType& type : m_vctFittingTypes) {
            if (type.GetID() == lFittingTypeID)
                return type;
        }
        return CPbzFittingType();
    });
}

// Collects the articles of the tree's models and sorts them. Repeats stay: an article whose model
// hangs under two fitting types is listed twice.
CTVector<CString> CTarmexWindowsFittings::GetAllFittings() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CString> vctArticles;
        for (const CPbzFittingType& type : m_vctFittingTypes) {
            for (const CPbzFittingModel& model : type.GetFittingModels()) {
                const CTVector<CString> vctModelArticles = model.GetArticles();
                vctArticles.insert(vctArticles.end(), vctModelArticles.begin(), vctModelArticles.end());
            }
        }
        // Compare is case-sensitive and goes by character code, so "B" sorts before "a"; a search
        // in the result must use the same order.
        std::sort(vctArticles.begin(), vctArticles.end(),
                  [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
        return vctArticles;
    });
}

// Catalogue queries ----------------------------------------------------------------------------------------

long CTarmexWindowsFittings::GetModel(const CString& strArticle) const
{
    return CPbzFittings::GetObjectW()->GetModelID(strArticle);
}

// Goes from article to model to fitting type. Both a missing model and a model without a type end
// as -1, so callers test for one value only.
long CTarmexWindowsFittings::GetFittingType(const CString& strArticle) const
{
    const long lModelID = GetModel(strArticle);
    if (lModelID <= 0)
        return -1;
    const long lFittingTypeID = CPbzFittingsTypeModels::GetObjectW()->GetFittingTypeID(lModelID);
    return lFittingTypeID > 0 ? lFittingTypeID : -1;
}

long CTarmexWindowsFittings::GetFittingType(const long& lTextNumber) const
{
    if (lTextNumber <= 0)
        return -1;
    // The number is compared by its text, not as a number: a type with another text number but the
    // same text is found too. No match gives the default record's ID 0, which leads to the second
    // search below.
    long lFittingTypeID = CTarmexWindowsFittingTypes::GetObjectW()->GetData(DbiGetText(lTextNumber)).GetID();
    if (lFittingTypeID < 1) {
        // The host may name a window fitting type by the sub use case of one of its models.
        const long lModelID = CPbzFittingModels::GetObjectW()->GetModelID(lTextNumber);
        lFittingTypeID = CPbzFittingsTypeModels::GetObjectW()->GetFittingTypeID(lModelID);
    }
    return lFittingTypeID > 0 ? lFittingTypeID : -1;
}

CTarmexWindowsFittings::CMacrosWithFormulas CTarmexWindowsFittings::GetWorking(
    const CString& strArticle, const long& lWorkingType, const long& lProfileType, const long& lSystemID,
    const long& lUseCaseID) const
{
    // An article that no "Fittings" row holds is searched as model 0.
    const long lModelID = GetModel(strArticle);
    CMacrosWithFormulas vctMacros;
    CEavTracer& tracer = CEavTracer::GetObjectW();
    for (const CPbzModelWorkingsData& row :
         CPbzModelWorkings::GetObjectW()->GetData(lModelID, lWorkingType, lProfileType, lSystemID, lUseCaseID)) {
        // Rows are taken in the order the cache gives them and nothing is merged: two rows naming
        // the same working add its macros twice.
        const CMacrosWithFormulas& vctWorkingMacros = MacrosOfWorking(row.GetWorkingID());
        if (tracer.IsOn()) {
            // Traces the working's ID once per macro: a working with three macros gives three
            // equal lines, one without macros gives none.
            for (size_t i = 0; i < vctWorkingMacros.size(); ++i)
                tracer.Trace(L"WindowsFittingsWorkingID: " + ToString(row.GetWorkingID()), s_pszSource, __LINE__);
        }
        vctMacros.insert(vctMacros.end(), vctWorkingMacros.begin(), vctWorkingMacros.end());
    }
    return vctMacros;
}

// Builds the macros of a working on the first request and returns the stored list afterwards,
// without reading the working again. A working without rows is stored too, as an empty list. The
// reference points into the map, so it must not outlive the model.
const CTarmexWindowsFittings::CMacrosWithFormulas& CTarmexWindowsFittings::MacrosOfWorking(long lWorkingID) const
{
    auto it = m_mapMacrosOfWorking.find(lWorkingID);
    if (it == m_mapMacrosOfWorking.end())
        it = m_mapMacrosOfWorking.emplace(lWorkingID, GetMacrosFromWorking(GetWorking(lWorkingID))).first;
    return it->second;
}

CTVector<CPbzFittingWorking> CTarmexWindowsFittings::GetWorkingFromModel(const long& lModelID,
                                                                         const long& lWorkingType,
                                                                         const long& lProfileType,
                                                                         const long& lSystemID,
                                                                         const long& lUseCaseID) const
{
    return GetModelWorkings(lModelID, lWorkingType, lProfileType, lSystemID, lUseCaseID);
}

// Gives one working per matching row, so a working linked by several matching rows is repeated.
// GetWorkingFromModel passes its arguments straight here; the article query returns macros
// instead.
CTVector<CPbzFittingWorking> CTarmexWindowsFittings::GetModelWorkings(const long& lModelID, const long& lWorkingType,
                                                                      const long& lProfileType,
                                                                      const long& lSystemID,
                                                                      const long& lUseCaseID)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CPbzFittingWorking> vctWorkings;
        for (const CPbzModelWorkingsData& row :
             CPbzModelWorkings::GetObjectW()->GetData(lModelID, lWorkingType, lProfileType, lSystemID, lUseCaseID)) {
            // Unlike the tree's machinings, these carry only the asked working type.
            CPbzFittingWorking working = GetWorking(row.GetWorkingID());
            working.SetWorkingType(lWorkingType);
            vctWorkings.Add(std::move(working));
        }
        return vctWorkings;
    });
}

CTarmexWindowsFittings::CMacrosWithFormulas CTarmexWindowsFittings::GetMacrosFromWorking(
    const CPbzFittingWorking& working)
{
    CMacrosWithFormulas vctMacros;
    for (const CPbzWorkingsData& row : working.GetWorkingsData())
        vctMacros.Add(ReadData(row));
    return vctMacros;
}

// Turns one row into a macro and its formulas. The keys count from 1, not 0: key 1 holds Mass1 and
// key 6 holds Mass6. The formulas stay text here; nothing is evaluated.
std::pair<CTarmexMacro, std::map<long, CString>> CTarmexWindowsFittings::ReadData(const CPbzWorkingsData& row)
{
    CTarmexMacro macro;
    macro.SetMakroNr(row.GetMacro());
    macro.SetTableNr(row.GetTableNumber());
    macro.SetReferencePoint(row.GetReferencPoint());
    macro.SetWorkingsID(row.GetID());
    // All six measures, empty formulas included: the working evaluates each index it is given.
    std::map<long, CString> mapFormulas{{1, row.GetMass1()}, {2, row.GetMass2()}, {3, row.GetMass3()},
                                        {4, row.GetMass4()}, {5, row.GetMass5()}, {6, row.GetMass6()}};
    return {std::move(macro), std::move(mapFormulas)};
}

CTVector<long> CTarmexWindowsFittings::GetPrTypes(const long& lModelID, const long& lWorkingType) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<long> vctProfileTypes;
        for (const CPbzModelWorkingsData& row : CPbzModelWorkings::GetObjectW()->GetData(lModelID, lWorkingType))
            vctProfileTypes.Add(row.GetProfileType());
        // Rows with profile types 2, 1, 2 give 2, 1: each once, in order of first appearance.
        return CatalogueDistinct(vctProfileTypes);
    });
}

// Covers the rows of all profile types, so a system from here and a profile type from GetPrTypes
// need not occur together in one row.
CTVector<long> CTarmexWindowsFittings::GetSystems(const long& lModelID, const long& lWorkingType) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<long> vctSystems;
        for (const CPbzModelWorkingsData& row : CPbzModelWorkings::GetObjectW()->GetData(lModelID, lWorkingType))
            vctSystems.Add(row.GetSystemID());
        return CatalogueDistinct(vctSystems);
    });
}

// Pairs each measure's value with the text of its variable, looked up at the call. Two measures
// with the same text stay two entries, so the text is no unique key.
CTVector<std::pair<CString, double>> CTarmexWindowsFittings::GetMeasures(const CString& strArticle) const
{
    CTVector<std::pair<CString, double>> vctMeasures;
    for (const CPbzModelMeasure& measure : CPbzModelMeasures::GetObjectW()->GetData(GetModel(strArticle))) {
        vctMeasures.Add({DbiGetText(measure.GetMeasureIDData().GetVariableTextNumber()),
                         measure.GetMeasure().GetValue()});
    }
    return vctMeasures;
}

CTVector<std::pair<double, double>> CTarmexWindowsFittings::GetMeasuresWithDesc(const CString& strArticle) const
{
    CTVector<std::pair<double, double>> vctMeasures;
    for (const CPbzModelMeasure& measure : CPbzModelMeasures::GetObjectW()->GetData(GetModel(strArticle))) {
        // The first half is a text number, not a measure: it is widened to double only to fit the
        // pair, so 1234 becomes 1234.0 and the caller converts it back before looking up the text.
        vctMeasures.Add({static_cast<double>(measure.GetDescription().GetTextNumber()),
                         measure.GetMeasure().GetValue()});
    }
    return vctMeasures;
}
