/*
 * Reads the host's master data file and hands its content to the process-wide objects of the host
 * libraries. CHostDataFile::Load opens the document, ReadHostData checks it and gathers it in a
 * CHostData, and Install then clears the old data and sets the new. A fault in the file therefore
 * ends the load while the old data are still in place. Load also registers a callback that reads
 * the file again for its fabrication data alone. The reading code relies on Fail not returning:
 * what follows such a call takes the value as good.
 */
#include "host/HostDataFile.h"

#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "host/Brantor2000App.h"
#include "host/HostJsonReader.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFFabricationData.h"
#include "pbz/PbzValidUseCase.h"
#include "pbz/PbzWorkFromFitting.h"
#include "pbz/PbzWorkingMembers.h"
#include "ups/UpsInfo.h"

#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

// Goes with __LINE__ into each EavCatchChain call, to tell the place in the code.
static const wchar_t* const s_pszSource = L".\\HostDataFile.cpp";

namespace {

// Everything the file holds, read completely before anything is installed.
struct CHostData
{
    CPamSystemVector vctSystems;
    CTVector<CPamUseCaseData> vctUseCases;
    CTVector<CPamProfile> vctProfiles;
    std::map<CString, CEavAttrList> mapArticleMeasures;
    std::map<long, CString> mapCoatings;
    std::map<CString, CTVector<long>> mapKindFamilies;
    std::map<std::pair<long, long>, long> mapTechValues;
    // Covers the same opening types as vctOpeningTypes. The counts are kept apart because they go
    // to the application object, while names and families go to CPbzSystemData.
    std::map<long, long> mapVents;
    std::map<long, CPbzMDFAluFacade> mapFabricationData;
    // The classification tables of the machining base library (CPbzTools).
    std::map<CString, CTVector<long>> mapProfileTypeFamilies;
    std::map<CString, CTVector<long>> mapOpeningCodes;
    std::map<CString, CTVector<CString>> mapTextFamilies;
    // This list and the next hold one entry for an article and one for each article split from it.
    // They do not refuse a repeated article themselves; the checks in ReadHostData do that for the
    // profiles and articles.
    std::vector<std::pair<CString, CTVector<CString>>> vctArticleFamilies;
    std::vector<std::pair<CString, CPbzSystemData::SArticleValues>> vctArticleValues;
    std::vector<CPbzSystemData::SOpeningType> vctOpeningTypes;
    std::map<CString, CPbzLookupTable> mapLookups;
    CTVector<CUpsUserData> vctUsers;
    // -1 stands for no current user; Install then leaves the user as the reset left it.
    long lCurrentUser = -1;
    std::map<long, CString> mapProjectTypes;
    std::map<long, long> mapTCleatTypeNumbers; // T-cleat use case -> type number
    CTVector<CPbzWorkFromFittingData> vctWorkFromFitting;
    // Fittings data: article -> (fitting type, its text number), of the articles that give a type.
    std::map<CString, std::pair<long, long>> mapFittingTypes;
};

// Fails when an id is met a second time.
template <class Key>
void CheckUnique(std::set<Key>& setSeen, const Key& key, const CHostJsonNode& node, const char* pszWhat)
{
    // The insertion is test and record in one step: it reports false when the key was there
    // before. pszWhat is narrow text in a wide format, hence "%S" and not the "%s" used for a
    // CString.
    if (!setSeen.insert(key).second)
        node.Fail(CEavException::FormatText(L"%S is given twice", pszWhat));
}

// The drainage values of a fabrication-data record (with its use case when bWithUseCase).
CPbzMDFAluFacade::SDrainage ReadDrainage(const CHostJsonNode& node, bool bWithUseCase)
{
    // "useCase" is listed only for the records of "drainageByUseCase". Its value is not part of
    // the result; ReadFabricationData reads it itself and uses it as the key.
    if (bWithUseCase)
        node.CheckKeys({"useCase", "minLength", "middleSlotLength", "maxSpacing"});
    else
        node.CheckKeys({"minLength", "middleSlotLength", "maxSpacing"});
    CPbzMDFAluFacade::SDrainage drainage;
    drainage.lMinLength = node.GetLong("minLength", 0);
    drainage.lMiddleSlotLength = node.GetLong("middleSlotLength", 0);
    drainage.lMaxSpacing = node.GetLong("maxSpacing", 0);
    return drainage;
}

// The fabrication-data records, by number.
std::map<long, CPbzMDFAluFacade> ReadFabricationData(const CHostJsonNode& root)
{
    std::map<long, CPbzMDFAluFacade> mapRecords;
    root.ForEachItem("fabricationData", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"number", "projectType", "drainage", "drainageByUseCase", "fixing", "fixingHoleHingeSideAdapt",
                        "profileCylinderOffset", "boltInstallDistanceQuery", "securingDevice", "vantrixLine"});
        const long lNumber = node.GetLong("number");
        // Tested before the record is built, because the emplace at the end would silently keep
        // the first record and drop the second.
        if (mapRecords.count(lNumber))
            node.Member("number").Fail(L"the fabrication-data number is given twice");
        CPbzMDFAluFacade record;
        record.SetProjectType(node.GetLong("projectType", 0));
        // A missing "drainage" leaves the record as it was constructed, while one that is present
        // sets all three values, with 0 for each key it lacks. "fixing" below works the same way.
        if (node.Has("drainage"))
            record.SetDrainage(ReadDrainage(node.Member("drainage"), false));
        // Made anew for each record: a use case may have its drainage in several records, but only
        // once within one.
        std::set<long> setUseCases;
        for (const CHostJsonNode& drainage : node.Items("drainageByUseCase", false)) {
            const long lUseCase = drainage.GetLong("useCase");
            CheckUnique(setUseCases, lUseCase, drainage.Member("useCase"), "the drainage of this use case");
            record.SetDrainage(lUseCase, ReadDrainage(drainage, true));
        }
        if (node.Has("fixing")) {
            const CHostJsonNode fixing = node.Member("fixing");
            fixing.CheckKeys({"minLengthTwoFixings", "maxLengthTwoFixings", "maxFixingDistance"});
            record.SetFixingParameter(fixing.GetLong("minLengthTwoFixings", 0), fixing.GetLong("maxLengthTwoFixings", 0),
                                      fixing.GetLong("maxFixingDistance", 0));
        }
        record.SetFixingHoleHingeSideAdapt(node.GetBool("fixingHoleHingeSideAdapt", false));
        record.SetProfileCylinderOffset(node.GetDouble("profileCylinderOffset", 0.0));
        record.SetBoltInstallDistanceQuery(node.GetBool("boltInstallDistanceQuery", false));
        record.SetSecuringDevice(node.GetBool("securingDevice", false));
        record.SetVantrixLine(node.GetLong("vantrixLine", 0));
        mapRecords.emplace(lNumber, record);
    });
    return mapRecords;
}

// A family table: family name -> list of whole numbers (Key long) or texts (Key CString).
template <class Key>
std::map<CString, CTVector<Key>> ReadFamilies(const CHostJsonNode& root, const char* pszKey)
{
    // A table the file lacks gives an empty map, not a fault. As Install clears the old families
    // first, such a file leaves these families empty instead of keeping the former ones.
    std::map<CString, CTVector<Key>> mapFamilies;
    if (!root.Has(pszKey))
        return mapFamilies;
    const CHostJsonNode families = root.Member(pszKey);
    for (const std::string& strFamily : families.GetKeys()) {
        // Decided at compile time, as the branch not taken would put a list of the wrong element
        // type into the map.
        if constexpr (std::is_same_v<Key, long>)
            mapFamilies.emplace(CString::FromUtf8(strFamily), families.GetLongList(strFamily.c_str()));
        else
            mapFamilies.emplace(CString::FromUtf8(strFamily), families.GetStringList(strFamily.c_str()));
    }
    return mapFamilies;
}

// The "families" and "values" of a profile or fitting article, kept under the article and the
// articles split from it (a split article is the same profile).
void ReadArticleClassification(const CHostJsonNode& node, const CString& strArticle, const CTVector<CString>& vctSplitArticles,
                               CHostData& data)
{
    const CTVector<CString> vctFamilies = node.GetStringList("families");
    // Stays empty when the article has no "values", so no entry is made for it. An article with an
    // empty "values" object does get an entry, filled with zeros and an empty door vent type.
    std::optional<CPbzSystemData::SArticleValues> values;
    if (node.Has("values")) {
        const CHostJsonNode valuesNode = node.Member("values");
        valuesNode.CheckKeys({"doorVentType", "innerWidth", "connectorCenterDeviation", "isolatorSize", "barHeight", "drainageLevel",
                              "doorVentDistanceOfOuterFrame", "iMeasure"});
        values.emplace();
        values->strDoorVentType = valuesNode.GetString("doorVentType", L"");
        values->dInnerWidth = valuesNode.GetDouble("innerWidth", 0.0);
        values->dConnectorCenterDeviation = valuesNode.GetDouble("connectorCenterDeviation", 0.0);
        values->dIsolatorSize = valuesNode.GetDouble("isolatorSize", 0.0);
        values->dBarHeight = valuesNode.GetDouble("barHeight", 0.0);
        values->lDrainageLevel = valuesNode.GetLong("drainageLevel", 0);
        values->dDoorVentDistanceOfOuterFrame = valuesNode.GetDouble("doorVentDistanceOfOuterFrame", 0.0);
        values->dIMeasure = valuesNode.GetDouble("iMeasure", 0.0);
    }
    // Puts the article itself before its split articles so that one loop serves them all. Article
    // "A" with the split articles "A1" and "A2" gives three entries, A, A1 and A2, each with the
    // same families and values.
    CTVector<CString> vctArticles = vctSplitArticles;
    vctArticles.insert(vctArticles.begin(), strArticle);
    for (const CString& str : vctArticles) {
        if (!vctFamilies.empty())
            data.vctArticleFamilies.emplace_back(str, vctFamilies);
        if (values)
            data.vctArticleValues.emplace_back(str, *values);
    }
}

// The lookup tables of the classifiers that answer a number or a text: per table its argument names
// in the order CPbzTools passes them, which of them are texts, and whether the result is a text.
struct SLookupColumns
{
    const char* pszName;
    // Runs parallel to vctTextArgs: ReadLookup reads both by the same index, so an argument added
    // to one needs its entry in the other, at the same place.
    std::vector<const char*> vctArgs;
    std::vector<bool> vctTextArgs;
    bool bTextResult;
};

// The one list of known lookup tables: ReadHostData takes both the permitted names and the tables
// to read from it, so a new table needs a row here and no change there. In "ventFrameType" the
// article is a text, system and use case are whole numbers, and the result is a text.
const SLookupColumns s_aLookupColumns[] = {
    {"ventFrameType", {"article", "system", "useCase"}, {true, false, false}, true},
    {"ventRailNo", {"system", "openingType", "leafNo"}, {false, true, false}, false},
    {"pbzUseCase", {"useCase", "positionCode", "side", "openingType", "sideIndicator"}, {false, false, false, false, false}, false},
    {"typeForNotchForSlidingOpeningVent", {"article", "subUseCase", "workingType"}, {true, false, false}, true},
    // Window fittings.
    {"windowsOuterFrameType", {"article"}, {true}, false},
    {"wizardFoldSlideOpening", {"index", "description"}, {false, true}, false},
};

// One lookup table: rows of argument values ("*" or a missing key: any value) and a result.
CPbzLookupTable ReadLookup(const CHostJsonNode& lookups, const SLookupColumns& columns)
{
    CPbzLookupTable table;
    // The keys a row may have are its arguments plus "result", so they follow from the column list
    // and need no list of their own.
    std::vector<const char*> vctKeys = columns.vctArgs;
    vctKeys.push_back("result");
    for (const CHostJsonNode& row : lookups.Items(columns.pszName, true)) {
        row.CheckKeys(vctKeys);
        CPbzLookupTable::SRow tableRow;
        for (size_t i = 0; i < columns.vctArgs.size(); ++i) {
            const char* pszArg = columns.vctArgs[i];
            // The empty entry holds the place of the missing argument, so that the later ones stay
            // in their columns. A "ventRailNo" row with system 5 and leafNo 2 but no openingType
            // gives 5, an empty entry and 2.
            if (!row.Has(pszArg)) {
                tableRow.vctArgs.emplace_back();
                continue;
            }
            const CHostJsonNode arg = row.Member(pszArg);
            // Tested before the column's kind is looked at, so "*" means any value in text columns
            // too and cannot be matched there as a literal text. Any other text in a number column
            // is a fault.
            if (arg.IsText() && arg.AsString() == L"*")
                tableRow.vctArgs.emplace_back();
            else if (columns.vctTextArgs[i])
                tableRow.vctArgs.emplace_back(arg.AsString());
            else if (arg.IsText())
                arg.Fail(L"expected a whole number or \"*\"");
            else
                tableRow.vctArgs.emplace_back(ToString(arg.AsLong()));
        }
        // A row keeps its result as text whatever its kind. A numeric result is read as a number
        // first and then turned into text, the same way as the numeric arguments.
        tableRow.strResult = columns.bTextResult ? row.GetString("result") : ToString(row.GetLong("result"));
        table.AddRow(std::move(tableRow));
    }
    return table;
}

// The project types of the article administration: number and text.
void ReadProjectTypes(const CHostJsonNode& root, CHostData& data)
{
    root.ForEachItem("projectTypes", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"id", "text"});
        const long lID = node.GetLong("id");
        // The map serves as its own record of seen ids: emplace leaves the first entry alone and
        // reports false for the second, which is then refused.
        if (!data.mapProjectTypes.emplace(lID, node.GetString("text")).second)
            node.Member("id").Fail(L"the project type is given twice");
    });
}

// Which door-fitting work types belong to which fitting: fitting type, second key, work type.
void ReadWorkFromFitting(const CHostJsonNode& root, CHostData& data)
{
    root.ForEachItem("workFromFitting", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"fittingType", "secondKey", "workType"});
        // Rows are appended in file order without a test for duplicates, so one fitting type can
        // have several work types. A missing second key counts as 0.
        data.vctWorkFromFitting.emplace_back(node.GetLong("fittingType"), node.GetLong("secondKey", 0),
                                             node.GetLong("workType"));
    });
}

// Fills a local CHostData section by section and touches no host library. Two places depend on the
// order: the profiles come before the articles, with the check of the split articles between them,
// and the users come before the current user, who is looked up among them.
CHostData ReadHostData(const CHostJsonNode& root)
{
    CHostData data;
    root.CheckKeys({"format", "version", "systems", "useCases", "profiles", "articles", "surfaces", "kindFamilies",
                    "techMasterValues", "openingTypes", "fabricationData", "users", "currentUser", "profileTypeFamilies",
                    "openingCodes", "textFamilies", "lookups", "projectTypes", "tCleatTypeNumbers",
                    "workFromFitting"});
    if (root.GetString("format") != L"tarmex-host-data")
        root.Member("format").Fail(L"expected \"tarmex-host-data\"");
    // A file without "version" counts as version 1; "format" has no such default.
    if (root.GetLong("version", 1) != 1)
        root.Member("version").Fail(L"expected version 1");

    std::set<long> setSystems;
    root.ForEachItem("systems", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"id", "name", "kind", "families", "pseudoOpenOutSystem", "welt", "depth", "handleDistance",
                        "lockCylinderDistance", "qvSystem", "weltOpenOut", "group", "workDistance"});
        CPamSystem system(node.GetLong("id"), node.GetString("name", L""), node.GetLong("kind", 0));
        CheckUnique(setSystems, system.GetID(), node.Member("id"), "the system id");
        system.SetFamilies(node.GetStringList("families"));
        system.SetPseudoOpenOutSystem(node.GetLong("pseudoOpenOutSystem", 0));
        system.SetWelt(node.GetDouble("welt", 0.0));
        // Set only when given, so that the system keeps its own initial state otherwise. The plain
        // "welt" above is set to 0 when it is missing.
        if (node.Has("weltOpenOut"))
            system.SetWeltOpenOut(node.GetDouble("weltOpenOut"));
        system.SetQVSystem(node.GetLong("qvSystem", 0));
        system.SetDepth(node.GetDouble("depth", 0.0));
        system.SetHandleDistance(node.GetDouble("handleDistance", 0.0));
        system.SetLockCylinderDistance(node.GetDouble("lockCylinderDistance", 0.0));
        system.SetGroup(node.GetLong("group", 0));
        // Door systems
        system.SetWorkDistance(node.GetDouble("workDistance", 0.0));
        data.vctSystems.push_back(system);
    });

    std::set<long> setUseCases;
    root.ForEachItem("useCases", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"id", "name", "addIn", "families"});
        // A use case without "addIn" counts as an add-in; the other flags in this file's data
        // default to false.
        CPamUseCaseData useCase(node.GetLong("id"), node.GetString("name", L""), node.GetBool("addIn", true));
        CheckUnique(setUseCases, useCase.GetID(), node.Member("id"), "the use case id");
        useCase.SetFamilies(node.GetStringList("families"));
        data.vctUseCases.push_back(useCase);
    });

    // Shared by the profiles and the articles further down: an article number may stand once in
    // one of the two lists, not in both.
    std::set<CString> setArticles;
    root.ForEachItem("profiles", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"article", "profileType", "width", "depth", "overallDepth", "height", "chamber", "outerReinforcement",
                        "symmetric", "wvArticle", "splitArticles", "sides", "measures", "components", "families", "values"});
        CPamProfile profile(node.GetString("article"));
        // Needs a test of its own, because the first empty number would pass the check for
        // duplicates.
        if (profile.GetArticle().IsEmpty())
            node.Member("article").Fail(L"expected an article number, found empty text");
        CheckUnique(setArticles, profile.GetArticle(), node.Member("article"), "the article");
        profile.SetProfileType(node.GetLong("profileType"));
        profile.SetWidth(node.GetDouble("width"));
        profile.SetDepth(node.GetDouble("depth"));
        // As with "weltOpenOut", a missing value is not replaced by 0 but left to the profile's
        // initial state.
        if (node.Has("overallDepth"))
            profile.SetOverallDepth(node.GetDouble("overallDepth"));
        profile.SetHeight(node.GetDouble("height", 0.0));
        profile.SetChamber(node.GetDouble("chamber", 0.0));
        profile.SetOutReinforce(node.GetDouble("outerReinforcement", 0.0));
        profile.SetSymmetric(node.GetBool("symmetric", false));
        profile.SetWVArticle(node.GetString("wvArticle", L""));
        profile.SetSplitArticles(node.GetStringList("splitArticles"));
        CPamProfileSideVector vctSides;
        for (long lSide : node.GetLongList("sides"))
            vctSides.emplace_back(lSide);
        profile.SetProfileSides(vctSides);
        profile.SetMeasures(node.GetAttrList("measures"));
        CTVector<std::pair<CString, long>> vctComponents;
        for (const CHostJsonNode& component : node.Items("components", false)) {
            component.CheckKeys({"article", "useCase"});
            vctComponents.emplace_back(component.GetString("article"), component.GetLong("useCase"));
        }
        profile.SetComponents(vctComponents);
        // Must follow SetSplitArticles, as the split articles are read back from the profile;
        // before it, they would get no families and no values.
        ReadArticleClassification(node, profile.GetArticle(), profile.GetSplitArticles(), data);
        data.vctProfiles.push_back(profile);
    });
    // A vector that grew item by item usually holds spare room. With many thousand profiles that
    // is worth giving back before the rest of the file is read.
    data.vctProfiles.shrink_to_fit();
    // A split article names one profile only and is no profile of its own. The profiles' items are gone
    // by now (the list is read item by item), so a fault is told by the profile's place.
    std::map<CString, CString> mapSplitOf;
    // Runs after the whole list, because a split article may clash with a profile that comes
    // later. Each item added exactly one profile, so i is also its place in the file. If the
    // profiles at places 0 and 1 both name "100L", the second emplace fails and the fault is
    // reported at /profiles/1/splitArticles. A split article named twice by the same profile fails
    // too.
    for (size_t i = 0; i < data.vctProfiles.size(); ++i) {
        for (const CString& strSplit : data.vctProfiles[i].GetSplitArticles()) {
            if (setArticles.count(strSplit) || !mapSplitOf.emplace(strSplit, data.vctProfiles[i].GetArticle()).second)
                CHostJsonReader::Fail(root.GetFile(), "/profiles/" + std::to_string(i) + "/splitArticles",
                                      L"the split article " + QuotedText(strSplit) + L" is a profile of its own or split from two profiles");
        }
    }

    root.ForEachItem("articles", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"article", "measures", "families", "values", "fittingType", "fittingTextNo"});
        const CString strArticle = node.GetString("article");
        if (strArticle.IsEmpty())
            node.Member("article").Fail(L"expected an article number, found empty text");
        CheckUnique(setArticles, strArticle, node.Member("article"), "the article");
        // These articles have no split articles, so the families and values are kept under this
        // one number.
        ReadArticleClassification(node, strArticle, {}, data);
        data.mapArticleMeasures.emplace(strArticle, node.GetAttrList("measures"));
        // One of the two keys is enough for an entry, and the other then counts as 0. An article
        // with neither gets no entry at all.
        if (node.Has("fittingType") || node.Has("fittingTextNo"))
            data.mapFittingTypes.emplace(strArticle, std::make_pair(node.GetLong("fittingType", 0),
                                                                    node.GetLong("fittingTextNo", 0)));
    });

    std::set<long> setSurfaces;
    root.ForEachItem("surfaces", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"id", "coating"});
        const long lID = node.GetLong("id");
        CheckUnique(setSurfaces, lID, node.Member("id"), "the surface id");
        data.mapCoatings.emplace(lID, node.GetString("coating"));
    });

    if (root.Has("kindFamilies")) {
        const CHostJsonNode families = root.Member("kindFamilies");
        families.RequireObject();
        for (const std::string& strKey : families.GetKeys())
            data.mapKindFamilies.emplace(CString::FromUtf8(strKey), families.GetLongList(strKey.c_str()));
    }

    std::set<std::pair<long, long>> setTechValues;
    root.ForEachItem("techMasterValues", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"techId", "kind", "value"});
        const std::pair<long, long> key(node.GetLong("techId"), node.GetLong("kind"));
        // The id and the kind form the key together: technical id 7 may have values for kinds 1
        // and 2, but not two for kind 1. The fault is reported at the whole item, since neither
        // key is wrong by itself.
        CheckUnique(setTechValues, key, node, "the value of this technical id and kind");
        data.mapTechValues.emplace(key, node.GetLong("value"));
    });

    std::set<long> setOpeningTypes;
    std::set<CString> setOpeningTypeNames;
    root.ForEachItem("openingTypes", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"id", "vents", "name", "families"});
        const long lID = node.GetLong("id");
        CheckUnique(setOpeningTypes, lID, node.Member("id"), "the opening type");
        CPbzSystemData::SOpeningType openingType{lID, node.GetString("name", L""), node.GetStringList("families")};
        // A field names its opening type by this text, so a name stands for one type only.
        if (!openingType.strName.IsEmpty())
            CheckUnique(setOpeningTypeNames, openingType.strName, node.Member("name"), "the opening type name");
        data.vctOpeningTypes.push_back(openingType);
        // 0 is a valid count and is stored, which keeps a known type without vents apart from an
        // unknown one; only negative counts are refused.
        const long lVents = node.GetLong("vents");
        if (lVents < 0)
            node.Member("vents").Fail(L"expected a number of vents of 0 or more");
        data.mapVents.emplace(lID, lVents);
    });

    data.mapFabricationData = ReadFabricationData(root);

    data.mapProfileTypeFamilies = ReadFamilies<long>(root, "profileTypeFamilies");
    data.mapOpeningCodes = ReadFamilies<long>(root, "openingCodes");
    data.mapTextFamilies = ReadFamilies<CString>(root, "textFamilies");
    if (root.Has("lookups")) {
        const CHostJsonNode lookups = root.Member("lookups");
        // Gathered from the column list, so the names accepted here and the tables read below
        // cannot drift apart.
        std::vector<const char*> vctNames;
        for (const SLookupColumns& columns : s_aLookupColumns)
            vctNames.push_back(columns.pszName);
        lookups.CheckKeys(vctNames);
        for (const SLookupColumns& columns : s_aLookupColumns) {
            if (lookups.Has(columns.pszName))
                data.mapLookups.emplace(CString::FromUtf8(columns.pszName), ReadLookup(lookups, columns));
        }
    }

    std::set<long> setUsers;
    root.ForEachItem("users", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"id", "login", "name"});
        CUpsUserData user(node.GetLong("id"), node.GetString("login", L""), node.GetString("name", L""));
        CheckUnique(setUsers, user.GetUserID(), node.Member("id"), "the user id");
        data.vctUsers.push_back(user);
    });
    data.lCurrentUser = root.GetLong("currentUser", -1);
    // Possible only now that all users are read. With users 1 and 2, a current user 3 is refused;
    // a missing key gives -1 and skips the test.
    if (data.lCurrentUser != -1 && !setUsers.count(data.lCurrentUser))
        root.Member("currentUser").Fail(CEavException::FormatText(L"names user %ld, who is not among the users", data.lCurrentUser));
    ReadProjectTypes(root, data);
    root.ForEachItem("tCleatTypeNumbers", false, [&](const CHostJsonNode& node) {
        node.CheckKeys({"useCase", "typeNr"});
        // Reading the pair and refusing a repeated use case are one step here, as for the project
        // types.
        if (!data.mapTCleatTypeNumbers.emplace(node.GetLong("useCase"), node.GetLong("typeNr")).second)
            node.Member("useCase").Fail(L"the type number of this use case is given twice");
    });
    ReadWorkFromFitting(root, data);
    return data;
}

// Replaces the master data of every host library; nothing here can fail half-way.
void Install(const CHostData& data)
{
    // Comes first because much of what follows adds single entries, and entries of the old file
    // would otherwise stay beside the new ones. It also drops the source of the fabrication data,
    // which is why Load sets that source only after this function.
    CHostDataFile::Clear();
    CPamArticleAdmin::GetObjectW()->SetSystemVector(data.vctSystems);
    CPamArticleAdmin::GetObjectW()->SetUseCases(data.vctUseCases);
    CPamArticleAdmin::GetObjectW()->SetProjectTypes(data.mapProjectTypes);
    CPbzWorkFromFitting::GetObjectW()->SetData(data.vctWorkFromFitting);
    for (const CPamProfile& profile : data.vctProfiles)
        CPamCacheManager::GetObjectW()->AddProfile(profile);
    for (const auto& [strArticle, measures] : data.mapArticleMeasures)
        CPamComponentLoader::GetObjectW()->SetArticleMeasures(strArticle, measures);
    EavGetComApp()->SetCoatingNames(data.mapCoatings);
    EavGetComApp()->SetTechStammValues(data.mapTechValues);
    EavGetComApp()->SetNumberOfVents(data.mapVents);
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades(data.mapFabricationData);
    // The families are added to this one object, which Clear has just reset.
    CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
    for (const auto& [strFamily, vctKinds] : data.mapKindFamilies)
        systemData.SetKindFamily(strFamily, vctKinds);
    for (const auto& [strFamily, vctTypes] : data.mapProfileTypeFamilies) {
        for (long lType : vctTypes)
            systemData.GetProfileTypeFamilies().Add(strFamily, lType);
    }
    for (const auto& [strFamily, vctCodes] : data.mapOpeningCodes) {
        for (long lCode : vctCodes)
            systemData.GetOpeningCodeFamilies().Add(strFamily, lCode);
    }
    for (const auto& [strFamily, vctTexts] : data.mapTextFamilies) {
        for (const CString& strText : vctTexts)
            systemData.GetTextFamilies().Add(strFamily, strText);
    }
    // The file lists families by article, while the family table is filled by family, so each pair
    // is turned round: article "A" with families "x" and "y" adds "A" to "x" and "A" to "y".
    for (const auto& [strArticle, vctFamilies] : data.vctArticleFamilies) {
        for (const CString& strFamily : vctFamilies)
            systemData.GetArticleFamilies().Add(strFamily, strArticle);
    }
    for (const auto& [strArticle, values] : data.vctArticleValues)
        systemData.SetArticleValues(strArticle, values);
    for (const CPbzSystemData::SOpeningType& openingType : data.vctOpeningTypes)
        systemData.AddOpeningType(openingType);
    for (const auto& [strName, table] : data.mapLookups)
        systemData.SetLookup(strName, table);
    CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers(data.mapTCleatTypeNumbers);
    // The users go in before the current user, who is one of them.
    CUpsInfo::GetObjectW()->SetUsers(data.vctUsers);
    if (data.lCurrentUser != -1)
        CUpsInfo::GetObjectW()->SetCurrentUser(data.lCurrentUser);
    CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData(data.mapFittingTypes);
}

} // namespace

SParsedText CHostDataFile::Load(const std::filesystem::path& path)
{
    SParsedText parsed;
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString strShownName = ShownPath(path.filename());
        // Master data of many thousand profiles is tens of megabytes: its lists are read item by item.
        const CHostJsonDocument document(path, strShownName, true);
        // The argument is complete before Install starts. When ReadHostData throws, Install is not
        // entered and the former master data stay in use.
        Install(ReadHostData(document.Root()));
        parsed = document.GetParsedText();
        // The fabrication data are read again from this file after a restore changed them. The file
        // must still be a sound master data file then; only its fabrication data are taken.
        std::error_code ec;
        // The callback may run much later, when the working directory can be another one, so a
        // relative path is made absolute now. This overload reports a failure in ec and does not
        // throw; the path is then kept as given.
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        // Must come after Install, whose call of Clear removes the source. The callback gets the
        // path as its argument and captures nothing, so it does not depend on locals of Load,
        // which are gone when it runs.
        CPbzMDFFabricationData::SetSource(ec ? path : absolute, [](const std::filesystem::path& pathFile) {
            EavCatchChain(s_pszSource, __LINE__, [&] {
                const CHostJsonDocument reread(pathFile, CStringFromPath(pathFile.filename()), true);
                // The whole file is read and checked again before the records are replaced, so a
                // fault in it leaves the present fabrication data as they are.
                CPbzDBHandling::GetObjectW()->SetMDFAluFacades(ReadHostData(reread.Root()).mapFabricationData);
            });
        });
    });
    return parsed;
}

// The counterpart of Install: each object filled there is emptied here. A new kind of master data
// needs its line in both, or values of an old file would survive the next load.
void CHostDataFile::Clear()
{
    CPamArticleAdmin::GetObjectW()->Reset();
    CPamCacheManager::GetObjectW()->Reset();
    CPamComponentLoader::GetObjectW()->Reset();
    EavGetComApp()->Reset();
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    // Here and below, data that are replaced as a whole are emptied by setting an empty
    // collection.
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({});
    // The path and the callback belong to the data just dropped; kept, they could bring
    // fabrication data of the old file back.
    CPbzMDFFabricationData::ClearSource();
    CUpsInfo::GetObjectW()->Reset();
    CPbzWorkingMembers::GetObjectW().SetTCleatTypeNumbers({});
    // Use cases loaded from the old master data must not outlive it.
    CPbzValidUseCase::Delete();
    CPbzWorkFromFitting::GetObjectW()->SetData({});
    CPbzDBHandling::GetObjectW()->GetFittingsData()->SetData({});
}
