#pragma once
// A connection for the in-process table tests: it keeps every message the
// table sends it, sends nothing once closed, and tells the table when it
// closes, from inside Close, as the server does for a logged-in connection.

#include "ParseAs.h"
#include "game/protocol/MessageTable.h"
#include "tools/server/ITableLink.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace server::testing {

class CFakeTableLink final : public ITableLink {
public:
    struct Sent {
        uint16_t type = 0;
        std::vector<uint8_t> body;
    };
    using CloseHook = std::function<void(CFakeTableLink&)>;

    CFakeTableLink(uint32_t personId, CloseHook onClose)
        : m_nPersonId(personId), m_onClose(std::move(onClose)) {}

    uint32_t PersonId() const override { return m_nPersonId; }
    QString Peer() const override { return QStringLiteral("in-process %1").arg(m_nPersonId); }
    void SendBody(uint16_t type, std::span<const uint8_t> body) override {
        if (!m_bClosed)
            m_sent.push_back({type, {body.begin(), body.end()}});
    }
    void SendConnectionKey(uint32_t, uint32_t) override {
        if (!m_bClosed)
            m_sent.push_back({protocol::msg::Connection_Key_Server, {}});
    }
    void Close(const QString& reason) override {
        if (m_bClosed)
            return;
        m_bClosed = true;
        m_sCloseReason = reason;
        if (m_onClose)
            m_onClose(*this);
    }

    bool Closed() const { return m_bClosed; }
    const QString& CloseReason() const { return m_sCloseReason; }

    // Everything received, in order.
    const std::vector<Sent>& Messages() const { return m_sent; }
    // Every type received, in order.
    std::vector<uint16_t> Types() const {
        std::vector<uint16_t> out;
        for (const Sent& s : m_sent)
            out.push_back(s.type);
        return out;
    }
    int Count(uint16_t type) const {
        int n = 0;
        for (const Sent& s : m_sent)
            n += s.type == type;
        return n;
    }
    bool Has(uint16_t type) const { return Count(type) > 0; }
    // The last message of the class's type (or of `type`), parsed.
    template <class M> std::optional<M> Last(uint16_t type = 0) const {
        type = wantedType<M>(type);
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it)
            if (it->type == type)
                return parseAs<M>(type, it->body);
        return std::nullopt;
    }
    void Clear() { m_sent.clear(); }

private:
    uint32_t m_nPersonId;
    CloseHook m_onClose;
    std::vector<Sent> m_sent;
    bool m_bClosed = false;
    QString m_sCloseReason;
};

} // namespace server::testing
