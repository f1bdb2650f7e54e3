#include "host/HostDataFile.h"

#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "host/Brantor2000App.h"
#include "host/HostJsonReader.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzValidUseCase.h"
#include "ups/UpsInfo.h"

#include <map>
#include <set>
#include <utility>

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
    std::map<long, long> mapVents;
    std::map<long, CPbzMDFAluFacade> mapFabricationData;
    CTVector<CUpsUserData> vctUsers;
    long lCurrentUser = -1;
    std::map<long, CString> mapProjectTypes;
};

// Fails when an id is met a second time.
template <class Key>
void CheckUnique(std::set<Key>& setSeen, const Key& key, const CHostJsonNode& node, const char* pszWhat)
{
    if (!setSeen.insert(key).second)
        node.Fail(CEavException::FormatText(L"%S is given twice", pszWhat));
}

// The drainage values of a fabrication-data record (with its use case when bWithUseCase).
CPbzMDFAluFacade::SDrainage ReadDrainage(const CHostJsonNode& node, bool bWithUseCase)
{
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

// The project types of the article administration: number and text.
void ReadProjectTypes(const CHostJsonNode& root, CHostData& data)
{
    for (const CHostJsonNode& node : root.Items("projectTypes", false)) {
        node.CheckKeys({"id", "text"});
        const long lID = node.GetLong("id");
        if (!data.mapProjectTypes.emplace(lID, node.GetString("text")).second)
            node.Member("id").Fail(L"the project type is given twice");
    }
}

CHostData ReadHostData(const CHostJsonNode& root)
{
    CHostData data;
    root.CheckKeys({"format", "version", "systems", "useCases", "profiles", "articles", "surfaces", "kindFamilies",
                    "techMasterValues", "openingTypes", "fabricationData", "users", "currentUser", "projectTypes"});
    if (root.GetString("format") != L"tarmex-host-data")
        root.Member("format").Fail(L"expected \"tarmex-host-data\"");
    if (root.GetLong("version", 1) != 1)
        root.Member("version").Fail(L"expected version 1");

    std::set<long> setSystems;
    for (const CHostJsonNode& node : root.Items("systems", false)) {
        node.CheckKeys({"id", "name", "kind", "families", "pseudoOpenOutSystem", "welt", "depth", "handleDistance",
                        "lockCylinderDistance"});
        CPamSystem system(node.GetLong("id"), node.GetString("name", L""), node.GetLong("kind", 0));
        CheckUnique(setSystems, system.GetID(), node.Member("id"), "the system id");
        system.SetFamilies(node.GetStringList("families"));
        system.SetPseudoOpenOutSystem(node.GetLong("pseudoOpenOutSystem", 0));
        system.SetWelt(node.GetDouble("welt", 0.0));
        system.SetDepth(node.GetDouble("depth", 0.0));
        system.SetHandleDistance(node.GetDouble("handleDistance", 0.0));
        system.SetLockCylinderDistance(node.GetDouble("lockCylinderDistance", 0.0));
        data.vctSystems.push_back(system);
    }

    std::set<long> setUseCases;
    for (const CHostJsonNode& node : root.Items("useCases", false)) {
        node.CheckKeys({"id", "name", "addIn", "families"});
        CPamUseCaseData useCase(node.GetLong("id"), node.GetString("name", L""), node.GetBool("addIn", true));
        CheckUnique(setUseCases, useCase.GetID(), node.Member("id"), "the use case id");
        useCase.SetFamilies(node.GetStringList("families"));
        data.vctUseCases.push_back(useCase);
    }

    std::set<CString> setArticles;
    const std::vector<CHostJsonNode> vctProfileNodes = root.Items("profiles", false);
    data.vctProfiles.reserve(vctProfileNodes.size());
    for (const CHostJsonNode& node : vctProfileNodes) {
        node.CheckKeys({"article", "profileType", "width", "depth", "height", "chamber", "outerReinforcement", "symmetric",
                        "wvArticle", "splitArticles", "sides", "measures", "components"});
        CPamProfile profile(node.GetString("article"));
        if (profile.GetArticle().IsEmpty())
            node.Member("article").Fail(L"expected an article number, found empty text");
        CheckUnique(setArticles, profile.GetArticle(), node.Member("article"), "the article");
        profile.SetProfileType(node.GetLong("profileType"));
        profile.SetWidth(node.GetDouble("width"));
        profile.SetDepth(node.GetDouble("depth"));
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
        data.vctProfiles.push_back(profile);
    }
    // A split article names one profile only and is no profile of its own.
    std::map<CString, CString> mapSplitOf;
    for (size_t i = 0; i < data.vctProfiles.size(); ++i) {
        const CHostJsonNode& node = vctProfileNodes[i];
        for (const CString& strSplit : data.vctProfiles[i].GetSplitArticles()) {
            if (setArticles.count(strSplit) || !mapSplitOf.emplace(strSplit, data.vctProfiles[i].GetArticle()).second)
                node.Member("splitArticles").Fail(CEavException::FormatText(
                    L"the split article %s is a profile of its own or split from two profiles", strSplit.GetString()));
        }
    }

    for (const CHostJsonNode& node : root.Items("articles", false)) {
        node.CheckKeys({"article", "measures"});
        const CString strArticle = node.GetString("article");
        if (strArticle.IsEmpty())
            node.Member("article").Fail(L"expected an article number, found empty text");
        CheckUnique(setArticles, strArticle, node.Member("article"), "the article");
        data.mapArticleMeasures.emplace(strArticle, node.GetAttrList("measures"));
    }

    std::set<long> setSurfaces;
    for (const CHostJsonNode& node : root.Items("surfaces", false)) {
        node.CheckKeys({"id", "coating"});
        const long lID = node.GetLong("id");
        CheckUnique(setSurfaces, lID, node.Member("id"), "the surface id");
        data.mapCoatings.emplace(lID, node.GetString("coating"));
    }

    if (root.Has("kindFamilies")) {
        const CHostJsonNode families = root.Member("kindFamilies");
        families.RequireObject();
        for (const std::string& strKey : families.GetKeys())
            data.mapKindFamilies.emplace(CString::FromUtf8(strKey), families.GetLongList(strKey.c_str()));
    }

    std::set<std::pair<long, long>> setTechValues;
    for (const CHostJsonNode& node : root.Items("techMasterValues", false)) {
        node.CheckKeys({"techId", "kind", "value"});
        const std::pair<long, long> key(node.GetLong("techId"), node.GetLong("kind"));
        CheckUnique(setTechValues, key, node, "the value of this technical id and kind");
        data.mapTechValues.emplace(key, node.GetLong("value"));
    }

    std::set<long> setOpeningTypes;
    for (const CHostJsonNode& node : root.Items("openingTypes", false)) {
        node.CheckKeys({"id", "vents"});
        const long lID = node.GetLong("id");
        CheckUnique(setOpeningTypes, lID, node.Member("id"), "the opening type");
        const long lVents = node.GetLong("vents");
        if (lVents < 0)
            node.Member("vents").Fail(L"expected a number of vents of 0 or more");
        data.mapVents.emplace(lID, lVents);
    }

    for (const CHostJsonNode& node : root.Items("fabricationData", false)) {
        node.CheckKeys({"number", "drainage", "drainageByUseCase", "fixing", "fixingHoleHingeSideAdapt",
                        "profileCylinderOffset", "boltInstallDistanceQuery", "securingDevice"});
        const long lNumber = node.GetLong("number");
        if (data.mapFabricationData.count(lNumber))
            node.Member("number").Fail(L"the fabrication-data number is given twice");
        CPbzMDFAluFacade record;
        if (node.Has("drainage"))
            record.SetDrainage(ReadDrainage(node.Member("drainage"), false));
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
        data.mapFabricationData.emplace(lNumber, record);
    }

    std::set<long> setUsers;
    for (const CHostJsonNode& node : root.Items("users", false)) {
        node.CheckKeys({"id", "login", "name"});
        CUpsUserData user(node.GetLong("id"), node.GetString("login", L""), node.GetString("name", L""));
        CheckUnique(setUsers, user.GetUserID(), node.Member("id"), "the user id");
        data.vctUsers.push_back(user);
    }
    data.lCurrentUser = root.GetLong("currentUser", -1);
    if (data.lCurrentUser != -1 && !setUsers.count(data.lCurrentUser))
        root.Member("currentUser").Fail(CEavException::FormatText(L"names user %ld, who is not among the users", data.lCurrentUser));
    ReadProjectTypes(root, data);
    return data;
}

// Replaces the master data of every host library; nothing here can fail half-way.
void Install(const CHostData& data)
{
    CHostDataFile::Clear();
    CPamArticleAdmin::GetObjectW()->SetSystemVector(data.vctSystems);
    CPamArticleAdmin::GetObjectW()->SetUseCases(data.vctUseCases);
    CPamArticleAdmin::GetObjectW()->SetProjectTypes(data.mapProjectTypes);
    for (const CPamProfile& profile : data.vctProfiles)
        CPamCacheManager::GetObjectW()->AddProfile(profile);
    for (const auto& [strArticle, measures] : data.mapArticleMeasures)
        CPamComponentLoader::GetObjectW()->SetArticleMeasures(strArticle, measures);
    EavGetComApp()->SetCoatingNames(data.mapCoatings);
    EavGetComApp()->SetTechStammValues(data.mapTechValues);
    EavGetComApp()->SetNumberOfVents(data.mapVents);
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades(data.mapFabricationData);
    for (const auto& [strFamily, vctKinds] : data.mapKindFamilies)
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(strFamily, vctKinds);
    CUpsInfo::GetObjectW()->SetUsers(data.vctUsers);
    if (data.lCurrentUser != -1)
        CUpsInfo::GetObjectW()->SetCurrentUser(data.lCurrentUser);
}

} // namespace

void CHostDataFile::Load(const std::filesystem::path& path)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString strShownName = CStringFromPath(path.filename());
        const CHostJsonDocument document = CHostJsonReader::ParseFile(path, strShownName);
        Install(ReadHostData(document.Root()));
    });
}

void CHostDataFile::Clear()
{
    CPamArticleAdmin::GetObjectW()->Reset();
    CPamCacheManager::GetObjectW()->Reset();
    CPamComponentLoader::GetObjectW()->Reset();
    EavGetComApp()->Reset();
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({});
    CUpsInfo::GetObjectW()->Reset();
    // Use cases loaded from the old master data must not outlive it.
    CPbzValidUseCase::Delete();
}
