/*
 * Reads the joints of the bars, then the workings that name those joints, once the bars and fields
 * stand in the project. ReadConnections must run before ReadWorkings, since a working finds its
 * joints by id. References that may point forward in the file are kept as ids and resolved after
 * the whole list is read, and positions beyond a bar are gathered first and told per bar. Places
 * in the file tie the passes together: m_vctPieceOfItem and the vector of joints read keep a null
 * entry for an item left out, so an index still names the right item in a fault.
 */
#include "host/ProjectReader.h"

#include "eav/Convert.h"
#include "eav/ListText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// Works in passes that cannot be merged: read every joint, tell the positions beyond the bars,
// turn partner ids into pointers, then check that partners match. The last pass reads the partner
// pointers of both joints, so all of them must be set before it starts.
void CProjectReader::ReadConnections()
{
    std::unordered_map<const CPbzWorkPiece*, size_t> mapPieceItem; // where each bar stands in /workPieces
    for (size_t i = 0; i < m_vctPieceOfItem.size(); ++i) {
        if (m_vctPieceOfItem[i])
            mapPieceItem.emplace(m_vctPieceOfItem[i], i);
    }
    // The partner named by each connection read, resolved once every one is known.
    std::vector<std::pair<CPbzConnection*, std::optional<long>>> vctRead;
    m_Root.ForEachItem("connections", false, [&](const CHostJsonNode& node) {
        std::pair<CPbzConnection*, std::optional<long>> read;
        ReadItem(node, &m_setRefusedConnections, [&] { return BarOfConnectionItem(node); },
                 [&] { read.first = ReadConnection(node, mapPieceItem, read.second); });
        // Pushed for a refused item too, with a null joint: index i below is the item's place in
        // /connections, and the fault paths are built from it.
        vctRead.push_back(read);
    });
    TellJointsBeyond();
    // A joint whose partner is not there has its own fault: the partner check of the joint it meets
    // would only repeat it.
    std::set<const CPbzConnection*> setWithoutPartner;
    for (size_t i = 0; i < vctRead.size(); ++i) {
        auto& [pConnection, optPartner] = vctRead[i];
        if (!pConnection || !optPartner)
            continue;
        CPbzConnection* pPartner = m_pProject->FindConnection(*optPartner);
        // An id given twice still finds the joint read first, yet the file may have meant the
        // other. With id 5 on two items, "partner": 5 is therefore treated as refused: the pointer
        // is dropped and nothing is told here.
        const bool bRefused = IsUntold(m_setRefusedConnections, m_bConnectionIDTwice, *optPartner, pPartner);
        if (bRefused)
            pPartner = nullptr;
        // Holds joints whose named partner is unknown or refused. A joint that names no partner at
        // all is skipped above and does not get in, so a joint naming it is still told in the next
        // pass.
        if (!pPartner)
            setWithoutPartner.insert(pConnection);
        if (!pPartner && !bRefused)
            RefuseInItem(BarOf(dynamic_cast<const CPbzWorkPiece*>(pConnection->GetProfile())), "connections", i, "partner",
                         CEavException::FormatText(L"names connection %ld, which the project does not have", *optPartner));
        pConnection->SetPartnerConnection(pPartner);
    }
    // A partner is the same joint seen from the connected piece: it lies there and names this one.
    for (size_t i = 0; i < vctRead.size(); ++i) {
        const CPbzConnection* pConnection = vctRead[i].first;
        const CPbzConnection* pPartner = pConnection ? pConnection->GetPartnerConnection() : nullptr;
        if (!pPartner)
            continue;
        const auto fnBar = [&] { return BarOf(dynamic_cast<const CPbzWorkPiece*>(pConnection->GetProfile())); };
        // Fails as well when the joint has a partner but no connected piece, as there is then no
        // bar the partner could lie on.
        if (!pConnection->GetConnectedProfile() || pPartner->GetProfile() != pConnection->GetConnectedProfile())
            RefuseInItem(fnBar(), "connections", i, "partner",
                         CEavException::FormatText(L"names connection %ld, which does not lie on the connected piece", pPartner->GetID()));
        else if (pPartner->GetPartnerConnection() != pConnection && !setWithoutPartner.contains(pPartner))
            RefuseInItem(fnBar(), "connections", i, "partner",
                         CEavException::FormatText(L"names connection %ld, which does not name connection %ld back",
                                                   pPartner->GetID(), pConnection->GetID()));
    }
}

// The joint stays in a local unique_ptr until all its values are read, so a fault thrown on the
// way frees it and leaves neither the project nor the bar's side with half a joint. Angles out of
// range do not throw; they are told and read on as 0.
CPbzConnection* CProjectReader::ReadConnection(const CHostJsonNode& node,
                                               const std::unordered_map<const CPbzWorkPiece*, size_t>& mapPieceItem,
                                               std::optional<long>& optPartner)
{
    const auto fnBar = [&] { return BarOfConnectionItem(node); };
    const CBarName bar(fnBar);
    node.CheckKeys({"id", "piece", "side", "type", "position", "angle", "alpha", "offset", "connectedPiece", "partner", "fieldBefore",
                    "fieldAfter", "connectorType", "connectorSort", "connectors", "gasketDepth", "sealingRebate", "link",
                    "prevSide", "nextSide", "tCleatType", "tCleatTypeNr"});
    const long lID = node.GetLong("id");
    // Checked before anything is made: the joint read first stays in the project, and ReadItem
    // puts the id among the refused, which makes later references to it untold.
    if (m_pProject->FindConnection(lID))
        FailTwice(node, m_bConnectionIDTwice, L"the connection id is given twice");
    auto pConnection = std::make_unique<CPbzConnection>(lID);
    pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(node.GetLong("type")));
    pConnection->SetPosition(node.GetDouble("position"));
    pConnection->SetAngle(JointAngle(node, "angle", bar));
    pConnection->SetAlpha(JointAngle(node, "alpha", bar));
    pConnection->SetOffset(node.GetDouble("offset", 0.0));
    // The joint's own bar first: its values are weighed before what the joint names elsewhere, which
    // may be an item refused already.
    CPbzWorkPiece* pPiece = Piece(node, "piece");
    // A position beyond the bar is noted here and told later, even if a reference further down
    // gets this joint refused. at() needs the bar in the map, which holds the bars of /workPieces
    // that were read.
    CheckJointPosition(node, *pPiece, mapPieceItem.at(pPiece), lID);
    if (node.Has("connectedPiece"))
        pConnection->SetConnectedProfile(Piece(node, "connectedPiece"));
    if (node.Has("fieldBefore"))
        pConnection->SetFieldBefore(Field(node, "fieldBefore"));
    if (node.Has("fieldAfter"))
        pConnection->SetFieldAfter(Field(node, "fieldAfter"));
    pConnection->SetConnectorType(static_cast<PBZ::EPbzCleatType>(node.GetLong("connectorType", 0)));
    pConnection->SetConnectorSort(static_cast<PBZ::EPbzCleatSort>(node.GetLong("connectorSort", 0)));
    CTVector<CPbzConnector> vctConnectors;
    for (const CHostJsonNode& connector : node.Items("connectors", false)) {
        connector.CheckKeys({"article", "type", "kind1", "kind2"});
        vctConnectors.emplace_back(connector.GetString("article"), connector.GetLong("type", 0),
                                   connector.GetLong("kind1", 0), connector.GetLong("kind2", 0));
    }
    pConnection->SetConnectorsShared(m_shared.Connectors(std::move(vctConnectors)));
    pConnection->SetGasketDepth(node.GetDouble("gasketDepth", 0.0));
    pConnection->SetSealingRebate(node.GetDouble("sealingRebate", 0.0));
    pConnection->SetTCleatType(node.GetLong("tCleatType", -1));
    pConnection->SetTCleatTypeNr(node.GetLong("tCleatTypeNr", -1));
    // Both neighbours go in with one call, so a missing one must be passed as eUndefSide: with
    // "prevSide" alone, the next side is undefined.
    pConnection->SetPrevNextSide(node.Has("prevSide") ? Side(node, "prevSide", false) : PBZ::eUndefSide,
                                 node.Has("nextSide") ? Side(node, "nextSide", false) : PBZ::eUndefSide);
    const PBZ::EProfileSide eSide = Side(node, "side", true);
    const bool bLink = node.GetBool("link", false);
    // Handed back as an id, because the partner may stand further down in the file and not exist
    // yet.
    optPartner = node.Has("partner") ? std::optional<long>(node.GetLong("partner")) : std::nullopt;
    CPbzConnectionSide& side = pPiece->EnsureConnectionSide(eSide);
    // The project takes ownership here; the side and the caller work with the plain pointer.
    // Everything that reads the node comes before this line.
    CPbzConnection* p = m_pProject->AddConnection(std::move(pConnection));
    // A link is given its side explicitly and entered among the side's links, apart from the
    // joints that go in through AddConnection.
    if (bLink) {
        p->SetConnectionSide(&side);
        side.AddLink(p);
    } else {
        side.AddConnection(p);
    }
    return p;
}

// Called while a fault is being told, on an item that may be malformed, so it reads the raw value
// and gives an empty text instead of throwing a second fault.
CString CProjectReader::BarOfConnectionItem(const CHostJsonNode& node) const
{
    std::int64_t lPiece = 0;
    // A missing "piece" and one that is no integer both end here: simdjson carries the lookup's
    // error through get_int64 to the final get.
    if (!node.Value().is_object() || node.Value()["piece"].get_int64().get(lPiece) != simdjson::SUCCESS)
        return CString();
    return BarOf(m_pProject->FindWorkPiece(static_cast<long>(lPiece)));
}

// Walks /workPieces a second time, because workings name joints and joints name bars. Faults are
// caught at two levels: one in a working leaves out that working, one in the list itself leaves
// out the bar's workings, while the bar stays in the project.
void CProjectReader::ReadWorkings()
{
    size_t iPiece = 0;
    // The last walk over the file: its text is given back behind it while the workings are made.
    m_Root.ForEachItem("workPieces", true, [&](const CHostJsonNode& nodePiece) {
        // Counted up before the null check, so that the index keeps step with the file when a bar
        // was left out. The workings of such a bar are not read, and their faults not told.
        CPbzWorkPiece* pPiece = m_vctPieceOfItem[iPiece++];
        if (!pPiece)
            return;
        const auto fnBar = [&] { return BarOf(pPiece); };
        // No set of refused ids is passed: the bar has been read already, and a fault in its
        // workings must not make references to the bar count as refused.
        ReadItem(nodePiece, nullptr, fnBar, [&] {
            const std::vector<CHostJsonNode> vctWorkings = nodePiece.Items("workings", false);
            pPiece->ReserveWorkings(pPiece->GetWorkingCollection().size() + vctWorkings.size());
            for (const CHostJsonNode& node : vctWorkings)
                ReadItem(node, nullptr, fnBar, [&] { ReadWorking(node, *pPiece); });
        });
    }, true);
}

// Builds the working completely before the bar takes it over. A fault or a refused reference on
// the way drops the working alone.
void CProjectReader::ReadWorking(const CHostJsonNode& node, CPbzWorkPiece& piece)
{
    node.CheckKeys({"sort", "type", "side", "connection", "connection2", "fittingPart", "info", "exInfo", "executed",
                    "useCase", "openingCode", "leafFlag", "openingDirection", "profile", "position"});
    auto pWorking = std::make_unique<CPbzWorking>(static_cast<PBZ::EWorkingSort>(node.GetLong("sort")),
                                                  static_cast<PBZ::EWorkingType>(node.GetLong("type")),
                                                  node.Has("side") ? Side(node, "side", false) : PBZ::eSideNone);
    ReadWorkingConnection(node, "connection", false, piece, *pWorking);
    ReadWorkingConnection(node, "connection2", true, piece, *pWorking);
    pWorking->SetPbzUseCase(node.GetLong("useCase", 0));
    pWorking->SetOpeningCode(node.GetLong("openingCode", 0));
    pWorking->SetLeafFlag(node.GetBool("leafFlag", true));
    // The member itself is passed, not the item and a key as for pieces, since FittingPart takes
    // the id already read.
    if (node.Has("fittingPart"))
        pWorking->SetFittingPart(FittingPart(node.Member("fittingPart"), node.GetLong("fittingPart")));
    pWorking->SetWorkingInfo(m_shared.List(node.GetAttrList("info")));
    pWorking->SetExInfoAttr(m_shared.List(node.GetAttrList("exInfo")));
    pWorking->SetExecuted(node.GetBool("executed", false));
    pWorking->SetOpeningDirection(node.GetLong("openingDirection", 0));
    pWorking->SetProfile(OptionalPiece(node, "profile"));
    // Here "position" becomes the first measure of the working; unlike a joint's position it is
    // not weighed against the bar's length.
    pWorking->SetFirstMeasure(node.GetDouble("position", 0.0));
    CPbzWorking* p = piece.AddWorking(std::move(pWorking));
    // The fitting part learns of the working last. Entered earlier, it would keep a pointer to a
    // working that a later fault had destroyed.
    if (p->GetFittingPart())
        p->GetFittingPart()->AddWorking(p);
}

// An absent key leaves the working without that connection. An id gives a plain pointer to a joint
// of the project, an object a new connection that the working holds itself.
void CProjectReader::ReadWorkingConnection(const CHostJsonNode& node, const char* pszKey, bool bSecond, CPbzWorkPiece& piece,
                                           CPbzWorking& working) const
{
    if (!node.Has(pszKey))
        return;
    const CHostJsonNode member = node.Member(pszKey);
    if (member.IsObject()) {
        member.CheckKeys({"type", "position"});
        auto pConnection = std::make_shared<CPbzConnection>();
        pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(member.GetLong("type")));
        pConnection->SetPosition(member.GetDouble("position"));
        // This connection is entered on no side and not in the project, so its bar is set
        // directly.
        pConnection->SetParentProfile(&piece);
        working.SetOwnConnection(bSecond, std::move(pConnection));
        return;
    }
    const long lID = member.AsLong();
    CPbzConnection* pConnection = m_pProject->FindConnection(lID);
    // Asked before the null check, so that a reference to a refused joint does not count as
    // unknown. ReadItem swallows this exception: the working is left out without a fault of its
    // own.
    if (IsUntold(m_setRefusedConnections, m_bConnectionIDTwice, lID, pConnection))
        throw SNamesRefusedItem();
    if (!pConnection)
        member.Fail(CEavException::FormatText(L"names connection %ld, which the project does not have", lID));
    if (pConnection->GetProfile() != &piece)
        member.Fail(CEavException::FormatText(L"names connection %ld, which lies on another work piece", lID));
    if (bSecond)
        working.SetConnection2(pConnection);
    else
        working.SetConnection(pConnection);
}

// A right angle typed as 90 exceeds 6.2832 and is refused, 1.5708 passes, and so does -1.5708. A
// missing key reads as 0 and returns at once, so Member is asked only for a key that is there.
double CProjectReader::JointAngle(const CHostJsonNode& node, const char* pszKey, const CBarName& bar)
{
    const double dAngle = node.GetDouble(pszKey, 0.0);
    if (std::fabs(dAngle) <= 2.0 * std::numbers::pi)
        return dAngle;
    Refuse(node.Member(pszKey), bar,
           CEavException::FormatText(L"expected an angle in radians, from -6.2832 to 6.2832 (a full turn either way), not %s",
                                     ToString(dAngle).GetString()));
    return 0.0;
}

// Only records; the joint is read on. For a bar of 3000 mm, positions from -0.1 to 3000.1 pass.
void CProjectReader::CheckJointPosition(const CHostJsonNode& node, const CPbzWorkPiece& piece, size_t iPiece, long lID)
{
    constexpr double dTolerance = 0.1; // mm
    const double dPosition = node.GetDouble("position");
    const double dLength = piece.GetLength();
    if (dLength > 0.0 && !(dPosition >= -dTolerance && dPosition <= dLength + dTolerance)) {
        std::int64_t lSide = 0;
        // Read raw so that a bad "side" does not throw here: it counts as not on the end face, and
        // ReadConnection reads the side itself later.
        const bool bEndFace = node.Value()["side"].get_int64().get(lSide) == simdjson::SUCCESS && lSide == PBZ::eSideEnd;
        // The path is kept as text, because the fault is told after the walk over the items has
        // ended.
        m_mapJointsBeyond[iPiece].push_back({lID, dPosition, bEndFace, node.Member("position").GetPath()});
    }
}

void CProjectReader::TellJointsBeyond()
{
    constexpr double dTolerance = 0.1; // mm
    constexpr size_t nNamedJoints = 5;
    for (const auto& [iPiece, vctBeyond] : m_mapJointsBeyond) {
        // Not null: the index comes from a map built of the bars that were read.
        const CPbzWorkPiece& piece = *m_vctPieceOfItem[iPiece];
        const CString strBar = BarOf(&piece);
        const double dLength = piece.GetLength();
        // The tolerance applies to the typed length and grows with the factor: for a length of 300
        // a position of 2999 to 3001 matches, for a length of 3 one of 2900 to 3100.
        auto IsTimesLength = [&](double dPosition) {
            return std::fabs(dPosition - 10.0 * dLength) <= 10.0 * dTolerance ||
                   std::fabs(dPosition - 1000.0 * dLength) <= 1000.0 * dTolerance;
        };
        // Named along the bar, as the user finds them.
        std::vector<const SJointBeyond*> vctPastEnd;
        for (const SJointBeyond& joint : vctBeyond) {
            if (joint.dPosition > dLength)
                vctPastEnd.push_back(&joint);
        }
        std::stable_sort(vctPastEnd.begin(), vctPastEnd.end(),
                         [](const SJointBeyond* pA, const SJointBeyond* pB) { return pA->dPosition < pB->dPosition; });
        // Length 300 with joints at 1500 and 3000: the length is told. Length 300 with one joint
        // at 3000: the length if it lies on the end face, otherwise the joint. One joint at 4500
        // on a bar of 3000 is told at its position.
        const bool bLengthSlip =
            vctPastEnd.size() >= 2 || (vctPastEnd.size() == 1 && vctPastEnd.front()->bEndFace && IsTimesLength(vctPastEnd.front()->dPosition));
        if (bLengthSlip) {
            // Filled in the same order, so that the positions in the message match the ids.
            std::vector<CString> vctIDs, vctPositions;
            for (const SJointBeyond* pJoint : vctPastEnd) {
                vctIDs.push_back(ToString(pJoint->lID));
                vctPositions.push_back(ToString(pJoint->dPosition));
            }
            const bool bOne = vctPastEnd.size() == 1;
            RefuseInItem(strBar, "workPieces", iPiece, "length",
                         CEavException::FormatText(
                             L"expected the bar's length in mm, not %s: its joint%s %s at %s mm lie%s beyond it (a length "
                             L"typed in cm or m?)",
                             ToString(dLength).GetString(), bOne ? L"" : L"s", ListText(vctIDs, nNamedJoints).GetString(),
                             ListText(vctPositions, nNamedJoints).GetString(), bOne ? L"s" : L""));
        }
        for (const SJointBeyond& joint : vctBeyond) {
            // Already named in the length's fault. A joint before the bar's start is still told by
            // itself, as no other length would bring it onto the bar.
            if (bLengthSlip && joint.dPosition > dLength)
                continue;
            m_faults.Add(strBar, CEavException(m_Root.GetFile() + L": " + CString::FromUtf8(joint.strPath) + L": " +
                                               CEavException::FormatText(
                                                   L"expected a joint position in mm from 0 to %s, the length of work "
                                                   L"piece %ld (/workPieces/%zu/length), not %s",
                                                   ToString(dLength).GetString(), piece.GetID(), iPiece,
                                                   ToString(joint.dPosition).GetString())));
        }
    }
}
