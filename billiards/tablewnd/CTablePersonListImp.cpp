/*
 * Configures the hosted person-list control and answers its events. The constructor reads the
 * picture pack's show elements and calls Initialise to set the control's colours, images and menu
 * commands, then routes the view's events to OnEvent. The first Activate calls Fill, which sets
 * the columns and adds the persons from the settings. OnEvent reports the picked person, shows the
 * information menu that BuildInfoMenu makes with its own CMenuStyle, or hands a nickname to the
 * chat. The view is held weakly, so each step does nothing once it is gone.
 */
#include "billiards/tablewnd/CTablePersonListImp.h"

#include "billiards/app/CTableSettings.h"
#include "billiards/app/LevelNames.h"
#include "billiards/table/PersonInfo.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "components/personlist/IKvPersonList.h"
#include "platform/resources/CResourcePack.h"
#include "platform/text/Gbk.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace billiards::tablewnd {

namespace {

namespace pl = components::personlist;

constexpr uint32_t kWhite = 0xFFFFFF;
const QColor kMenuGreen(40, 92, 70);
const QColor kMenuFrame(28, 46, 38);

// The menu draws itself: its background (the pattern or the green), each
// item 20 pixels high in white, or in black on a light pattern, the selected
// one on the system's highlight.
class CMenuStyle final : public QProxyStyle {
public:
    // The style is given the brush and text colour once. BuildInfoMenu makes one style per menu,
    // so each menu can have its own background.
    CMenuStyle(QBrush background, QColor text)
        : m_Background(std::move(background)), m_Text(text) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Only menu items are forced to the fixed height. The base style still gives each item its
        // width.
        if (type == CT_MenuItem)
            s.setHeight(CTablePersonListImp::kMenuItemHeight);
        return s;
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // A one-pixel panel and zero margins let the items fill the menu right up to the frame
        // drawn in drawPrimitive.
        if (metric == PM_MenuPanelWidth)
            return 1;
        if (metric == PM_MenuVMargin || metric == PM_MenuHMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The panel fills its background and then draws its frame. The frame element draws only
        // the frame. Both return without calling the base style, so no native menu look appears
        // beneath.
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            if (element == PE_PanelMenu)
                painter->fillRect(option->rect, m_Background);
            painter->setPen(kMenuFrame);
            // A one-pixel pen draws to the right and below the rectangle, so shrinking it by one
            // keeps the frame inside the menu.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Other elements, and options that are not menu-item options, are drawn by the base style.
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool selected = (item->state & State_Selected) != 0;
        painter->fillRect(item->rect,
                          selected ? item->palette.brush(QPalette::Highlight) : m_Background);
        painter->setPen(selected ? item->palette.color(QPalette::HighlightedText) : m_Text);
        painter->setFont(item->font);
        // The texts were escaped for mnemonics: "&&" shows one "&".
        painter->drawText(item->rect.adjusted(kTextInset, 0, -kTextInset, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                              Qt::TextShowMnemonic,
                          item->text);
    }

private:
    static constexpr int kTextInset = 8;
    QBrush m_Background;
    QColor m_Text;
};

// White text stays readable on the green and on any dark pattern; a skin
// whose pattern is light gets black text instead.
QColor menuTextOn(const QImage& background) {
    if (background.isNull())
        return Qt::white;
    // Scaling to one pixel with smoothing gives the image's average colour. For example, a mean of
    // (200, 200, 200) has lightness 200, which is above 128, so the text is black.
    const QColor mean = QColor::fromRgba(
        background.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
    return mean.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white);
}

// A menu text shown as it is: no mnemonics, no shortcut column, one line.
QString plainMenuText(const std::string& gbk) {
    QString text = platform::gbk::toUnicode(gbk);
    // Trailing line ends are cut first, so they do not become trailing spaces. A tab would open
    // QMenu's shortcut column, so tabs and inner line ends become spaces. Each "&" is doubled; for
    // example, "A&B\n" becomes "A&&B" and shows as "A&B".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

} // namespace

// Without a picture pack, m_Elements keeps its defaults. The control is configured before the
// listener is installed, so no event reaches a half-configured panel.
CTablePersonListImp::CTablePersonListImp(CPersonListView& view, Setup setup)
    : m_pView(&view), m_Setup(setup), m_MenuShower([](QMenu& menu) { menu.exec(QCursor::pos()); }) {
    if (m_Setup.pictures)
        m_Elements = loadPersonListShowElements(*m_Setup.pictures);
    Initialise();
    // The listener captures this, so the destructor must clear it while the view is still alive.
    m_pView->SetListener([this](int event, const TablePerson& person) { OnEvent(event, person); });
}

CTablePersonListImp::~CTablePersonListImp() {
    // m_pView is a QPointer; if the view has already been destroyed, there is nothing to unhook.
    if (m_pView)
        m_pView->SetListener({});
}

int CTablePersonListImp::SkinValue(int id) const {
    // Without a skin pack, every skin value reads 0.
    return m_Setup.skin ? m_Setup.skin->LoadNumber(id, kSkinValueBuffer) : 0;
}

void CTablePersonListImp::Initialise() {
    // Without a control nothing is configured, and HeadIconCount stays 0.
    pl::IKvPersonList* list = m_pView ? m_pView->List() : nullptr;
    if (!list)
        return;
    QStringList dirs;
    // The pack's own folder is searched only when the pack actually loaded.
    if (m_Setup.pictures && m_Setup.pictures->IsLoaded())
        dirs << QFileInfo(m_Setup.pictures->FilePath()).absolutePath();
    const std::vector<QImage>& heads = programHeadIcons(dirs, m_Elements.headPrefix);
    m_nHeadIcons = int(heads.size());
    // The order of the calls matters. Face, header text and mark colours taken from the pack
    // values are replaced below by the skin values and by 0. The header bitmap is set only around
    // SetImageLists and is cleared right after it.
    const auto& v = m_Elements.values; // strings 1281 … 1287
    list->SetFaceColour(uint32_t(v[3]));
    list->SetRowColour(uint32_t(v[0]));
    list->SetTextColour(uint32_t(v[1]));
    list->SetSelectedBackColour(uint32_t(v[2]));
    list->SetSelectedTextColour(uint32_t(v[4]));
    list->SetHeaderTextColour(uint32_t(v[6]));
    list->SetMarkColour(uint32_t(v[5]));
    list->SetHeaderBitmap(m_Elements.bitmap.isNull() ? nullptr : &m_Elements.bitmap);
    list->SetImageLists(heads, m_Elements.statusIcons);
    list->SetHeaderBitmap(nullptr);
    list->SetResourceLibrary(m_Setup.pictures ? m_Setup.pictures->FilePath() : QString(), 0);
    list->SetFaceColour(uint32_t(SkinValue(kListColourValue)));
    list->SetHeaderTextColour(uint32_t(SkinValue(kHeaderTextValue)));
    list->SetMarkColour(0);
    list->AddMenuCommand({m_pView, persons::kFriendCommand, 1, 1});
    list->AddMenuCommand({m_pView, persons::kDislikeCommand, 1, 0});
}

void CTablePersonListImp::Fill() {
    pl::IKvPersonList* list = m_pView ? m_pView->List() : nullptr;
    if (!list)
        return;
    // Fill runs only once (Activate guards it with m_bFilled); ClearColumns starts the header from
    // nothing.
    list->SetFillMode(kFillMode);
    list->ClearColumns();
    const auto& titles = persons::ColumnTitles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        pl::ColumnItem column;
        // The titles are GBK text copied into the column's fixed field; each column's index is its
        // position in the title list.
        platform::gbk::copyToField(column.text, titles[i]);
        column.index = int32_t(i);
        list->AddColumn(column);
    }
    if (CTableSettings* s = m_Setup.settings) {
        for (std::size_t i = 0; i < s->m_Persons.size(); ++i) {
            TablePerson& person = s->m_Persons[i];
            // Each person is passed by reference into the settings' own list to applyLevelName,
            // with the score per level and the level names, before it is added to the view.
            applyLevelName(person, s->m_nScorePerLevel, s->m_LevelNames);
            m_pView->AddPerson(person);
        }
        if (s->m_bReviewMode != 0)
            list->SetReview(1, s->m_Me ? s->m_Me->seatno : 0);
        if (s->m_Me)
            list->SetMe(*s->m_Me);
    }
    // White replaces the header text colour that Initialise took from skin value 137.
    list->SetHeaderTextColour(kWhite);
}

void CTablePersonListImp::Activate() {
    if (!m_pView)
        return;
    // Later calls skip filling and only show and redraw.
    if (!m_bFilled) {
        m_bFilled = true;
        Fill();
    }
    m_pView->show();
    m_pView->Refresh();
}

void CTablePersonListImp::Resize(int x, int y, int width, int height) {
    if (m_pView)
        m_pView->setGeometry(x, y, width, height);
}

std::unique_ptr<QMenu> CTablePersonListImp::BuildInfoMenu(const TablePerson& person,
                                                          const QImage& background,
                                                          QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    // Without a background image, the menu gets the fixed green and white text.
    auto* style = new CMenuStyle(background.isNull() ? QBrush(kMenuGreen) : QBrush(background),
                                 menuTextOn(background));
    // Parenting the style to the menu deletes the style with the menu; setStyle does not take
    // ownership.
    style->setParent(menu.get());
    menu->setStyle(style);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setWeight(QFont::Weight(500));
    menu->setFont(font);
    // The width is measured with the parent's font when there is one. Only the status and score
    // lines count toward it.
    const QFontMetrics metrics(parent ? parent->font() : font);
    int width = 0;
    for (const persons::MenuLine& line : persons::InfoMenu(person)) {
        QAction* action = menu->addAction(plainMenuText(line.text));
        action->setData(line.id);
        if (line.id == persons::kStatusItem || line.id == persons::kScoreItem)
            width = std::max(width, metrics.horizontalAdvance(action->text()));
    }
    // For example, a widest measured line of 150 pixels gives a minimum width of 150 + 40 = 190.
    menu->setMinimumWidth(width + 2 * kMenuItemHeight);
    return menu;
}

void CTablePersonListImp::OnEvent(int event, const TablePerson& person) {
    // Picked before the menu opens: it runs its own loop.
    if (m_pPicks && event >= pl::kvlist_event::Menu && event <= pl::kvlist_event::DoubleClick)
        m_pPicks->PickPerson(person.id);
    switch (event) {
    case pl::kvlist_event::Menu: {
        auto menu = BuildInfoMenu(person, m_Elements.menuBackground, m_pView);
        m_MenuShower(*menu); // choosing an item does nothing
        break;
    }
    case pl::kvlist_event::DoubleClick:
        // Without a chat panel, a double click does nothing beyond the pick.
        if (m_Setup.chat)
            m_Setup.chat->TakeName(platform::gbk::fieldText(person.nickname));
        break;
    default:
        break;
    }
}

} // namespace billiards::tablewnd
