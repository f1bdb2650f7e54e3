/*
 * Keeps a side's joints and links sorted by position as they are added, so first, last and next
 * are plain list look-ups. The order is fixed at insertion: changing a position later does not
 * move the entry.
 */
#include "pbz/PbzConnectionSide.h"

#include "pbz/PbzConnection.h"

#include <algorithm>

CPbzConnection* CPbzConnectionSide::GetFirstConnection() const
{
    return m_vctConnections.empty() ? nullptr : m_vctConnections.front();
}

CPbzConnection* CPbzConnectionSide::GetLastConnection() const
{
    return m_vctConnections.empty() ? nullptr : m_vctConnections.back();
}

// Inserts behind every entry at the same or a smaller position, so that equal positions keep the order
// in which the host handed them over.
static void InsertByPosition(CTVector<CPbzConnection*>& vct, CPbzConnection* pConnection)
{
    // With entries at 100, 200 and 200, a new one at 200 goes to index 3; lower_bound would give
    // index 1.
    auto it = std::upper_bound(vct.begin(), vct.end(), pConnection,
                               [](const CPbzConnection* a, const CPbzConnection* b) {
                                   return a->GetPosition() < b->GetPosition();
                               });
    vct.insert(it, pConnection);
}

void CPbzConnectionSide::AddConnection(CPbzConnection* pConnection)
{
    pConnection->SetConnectionSide(this);
    InsertByPosition(m_vctConnections, pConnection);
}

void CPbzConnectionSide::AddLink(CPbzConnection* pLink)
{
    // Unlike AddConnection, this leaves the link's own side pointer untouched.
    InsertByPosition(m_links.Edit().m_vct, pLink);
}

CPbzConnection* CPbzConnectionSide::GetNextConnection(const CPbzConnection* pConnection) const
{
    // Written as i + 1 < size() because size() - 1 would wrap on an empty list.
    for (size_t i = 0; i + 1 < m_vctConnections.size(); ++i) {
        if (m_vctConnections[i] == pConnection)
            return m_vctConnections[i + 1];
    }
    return nullptr;
}
