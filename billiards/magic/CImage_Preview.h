#pragma once
// The magic action's selection dialog's grid of previews. The previews come
// from the actions' files, the background from the table's image folder.
// From the keyboard: the arrows move between the page's actions, Page Up
// and Page Down turn the page, Space or Enter picks the action; a screen
// reader reads each by its name.

#include "billiards/magic/CActionGrid.h"
#include "billiards/table/ITableExtras.h"
#include "platform/access/CButtonStrip.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

namespace billiards::magic {

// The grid of previews, one page at a time.
class CImage_Preview final : public platform::access::CButtonStrip {
    Q_OBJECT
public:
    static constexpr int kId = 33280;
    static constexpr QSize kSize{246, 174};

    CImage_Preview(const QString& imageDir, QWidget* parent);

    void SetActions(std::vector<const avatar::CActionItem*> actions);
    const std::vector<const avatar::CActionItem*>& Actions() const { return m_Actions; }
    CActionGrid Grid() const { return CActionGrid(size(), int(m_Actions.size())); }
    int CurrentPage() const { return m_nPage; }
    // Whether the page changed (and the grid was redrawn).
    bool PreviousPage();
    bool NextPage();
    // The tooltip of the cell under `point`: the name of its action (UTF-16).
    QString ToolTipAt(QPoint point) const;

    // ---- ICells: the actions of the page shown --------------------------------
    int CellCount() const override;
    QString CellName(int cell) const override;
    QRect CellRect(int cell) const override;
    void PressCell(int cell) override;

signals:
    void ActionClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadPage();
    // The name of the action at `index` (UTF-16), empty past the last.
    QString ActionName(int index) const;

    QString m_sImageDir;
    QImage m_Background;
    std::vector<const avatar::CActionItem*> m_Actions;
    std::map<int, QImage> m_Previews; // by action index, loaded page by page
    int m_nPage = 0;
};

} // namespace billiards::magic
