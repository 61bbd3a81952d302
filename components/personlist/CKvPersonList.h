#pragma once
// The person-list control: a sortable table of the persons at the table,
// one row each with its head icon and status icon, the own person marked,
// on the column's colours inside the skin's dark green frame.

#include "components/personlist/IKvPersonList.h"

#include <QImage>
#include <QWidget>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace components::personlist {

class CRowDelegate;
class CTitleHeader;

class CKvPersonList final : public QWidget, public IKvPersonList {
    Q_OBJECT
    Q_INTERFACES(components::personlist::IKvPersonList)

public:
    static constexpr int kMaxColumns = 16;
    static constexpr int kMaxPersons = 2000;

    explicit CKvPersonList(QWidget* parent = nullptr);
    ~CKvPersonList() override;

    void SetImageLists(const std::vector<QImage>& heads,
                       const std::vector<QImage>& statuses) override;
    void AddPerson(const TablePerson& person) override;
    void SetFaceColour(uint32_t colour) override;
    void SetRowColour(uint32_t colour) override;
    void SetTextColour(uint32_t colour) override;
    void SetSelectedBackColour(uint32_t colour) override;
    void SetSelectedTextColour(uint32_t colour) override;
    void SetMarkColour(uint32_t colour) override;
    void SetHeaderTextColour(uint32_t colour) override;
    void Refresh() override;
    void SetSortColumn(int32_t column) override;
    void AddMenuCommand(const MenuCommand& command) override;
    void SetMe(const TablePerson& person) override;
    void SetResourceLibrary(const QString& library, int32_t flags) override;
    void SetRowHeight(int32_t pixels) override;
    void AddColumn(const ColumnItem& column) override;
    void ClearColumns() override;
    void Clear() override;
    void SetHeaderBitmap(const QImage* bitmap) override;
    void SetReview(int32_t review, int32_t seat) override;
    void SetFillMode(int32_t mode) override;
    int RowCount() const override;
    QString RowText(int row) const override;
    int MenuCommandCount() const override { return int(m_commands.size()); }
    void Advise(_IKvPersonListEvents* sink) override;
    void Unadvise(_IKvPersonListEvents* sink) override;

    QTreeWidget* Tree() const { return m_pTree; }
    // The text a person shows in the column of value `index`.
    static QString CellText(const TablePerson& person, int index);
    // What a screen reader reads for a person's row: the nickname (the
    // user name without one), the seat or watching, and whether it is the
    // player (`me`). Plain text.
    static QString RowName(const TablePerson& person, bool me);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The rows' viewport changed size: the columns are shared out again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        TablePerson person;
    };
    void Fire(int dispId, QTreeWidgetItem* item);
    void Redraw();
    void FitColumns();
    void ApplyColours();
    const TablePerson* PersonOf(QTreeWidgetItem* item) const;

    QTreeWidget* m_pTree;
    CTitleHeader* m_pTitles; // owned by the tree
    CRowDelegate* m_pRows;   // owned by the tree
    std::vector<ColumnItem> m_columns;
    std::vector<TablePerson> m_persons;
    std::vector<MenuCommand> m_commands;
    std::vector<_IKvPersonListEvents*> m_sinks;
    std::vector<QImage> m_heads, m_statuses;
    uint32_t m_nMeId = 0;
    bool m_bHasMe = false;
    uint32_t m_nFace, m_nRow, m_nText, m_nSelectedBack, m_nSelectedText, m_nMark, m_nHeaderText;
    int m_nSortColumn = -1;
    int32_t m_nReview = 0, m_nReviewSeat = -1, m_nFillMode = 0;
    QString m_sLibrary;
    QImage m_HeaderBitmap;
};

} // namespace components::personlist
