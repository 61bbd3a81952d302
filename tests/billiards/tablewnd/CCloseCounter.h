#pragma once
// Counts the close requests a window gets while the counter lives: how a
// test sees that the exit decision was asked for.

#include <QEvent>
#include <QObject>

namespace billiards::tablewnd::testing {

class CCloseCounter final : public QObject {
public:
    explicit CCloseCounter(QObject& watched) : m_Watched(watched) {
        m_Watched.installEventFilter(this);
    }
    ~CCloseCounter() override { m_Watched.removeEventFilter(this); }
    CCloseCounter(const CCloseCounter&) = delete;
    CCloseCounter& operator=(const CCloseCounter&) = delete;

    int Count() const { return m_nCount; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_nCount += event->type() == QEvent::Close ? 1 : 0;
        return false;
    }

private:
    QObject& m_Watched;
    int m_nCount = 0;
};

} // namespace billiards::tablewnd::testing
