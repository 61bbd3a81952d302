#include "billiards/tablewnd/CTableWindow.h"

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/table/CGameManager.h"
#include "billiards/tablewnd/CAdvertStrip.h"
#include "billiards/tablewnd/CCaptionButtons.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHotSpotButton.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CReviewControls.h"
#include "billiards/tablewnd/CSoundSetting.h"
#include "billiards/tablewnd/CSplitterBar.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTableUi.h"
#include "billiards/tablewnd/DialogLook.h"

#include "platform/access/AccessibleCells.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <malloc.h>

namespace billiards::tablewnd {

namespace {

// How long after the table is built its start-up leftovers are given back.
constexpr int kHeapTrimDelayMs = 2000;

// The person list starts white whatever the skin says.
constexpr int kWhite = 0xFFFFFF;

void setBaseColour(QWidget& widget, int windowsValue) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, windowsColour(windowsValue));
    widget.setPalette(palette);
}

// A part is shown only while its panel is open and has room below its header.
void place(QWidget& widget, const QRect& rect, bool visible) {
    widget.setGeometry(rect);
    widget.setVisible(visible && !rect.isEmpty());
}

Qt::CursorShape cursorShape(EMouseCursor cursor) {
    switch (cursor) {
    case EMouseCursor::VerticalResize:
        return Qt::SizeVerCursor;
    case EMouseCursor::HorizontalResize:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

CTableWindow::CTableWindow(CPlaytableApp& app, QWidget* parent, QStringList pluginPath)
    : QWidget(parent), m_App(app),
      m_Build(*this, app, std::move(pluginPath), [this] { OpenSettings(); }),
      m_Hall(app, m_Build, m_Chrome), m_Panels(initialPanels(app.ScreenWidth())),
      m_nColumnWidth(rightColumnWidth(app.ScreenWidth())) {
    setObjectName(QStringLiteral("TableWindow"));
    // Everything the window shows of its own comes from one composed
    // picture: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The task bar, the window switcher and a screen reader name the frame
    // by what its caption shows.
    if (QWidget* frame = window(); frame != this)
        frame->setWindowTitle(CaptionText());
    LoadSkin();
    m_Build.DeskHost().SetPattern(app.m_ResourcePack.LoadBitmap(QStringLiteral("TABLE_BK2")));
    connect(&m_Build.ExitSpot(), &QAbstractButton::clicked, this, &CTableWindow::AskToLeave);
}

CTableWindow::~CTableWindow() = default;

QString CTableWindow::CaptionText() {
    return QString::fromUtf8("台球");
}

void CTableWindow::LoadSkin() {
    m_Chrome.SetSkin(
        loadTableSkin(m_App.m_ResourcePack, m_App.ProgramDirectory(), m_App.ScreenHeight()));
    const CTableSkin& skin = m_Chrome.Skin();
    m_Build.SplitterBar().SetPattern(skin.m_separator);
    m_Build.CaptionButtons().SetBackground(skin.m_nCaptionButtonBar);
    m_Build.CaptionButtons().LoadImages(skin.m_sImageFolder);
    m_Build.Ui().SetDialogLook(dialogLookOf(skin));
    if (CReviewControls* review = m_Build.Review())
        review->SetSkin(skin.m_header);
    // The desk keeps the size it was made with for the whole table (made
    // again at another size it would lose the game on it): a window made
    // smaller stops where the desk would be cut.
    setMinimumSize(minimumClientSize(skin, QSize(m_App.m_nDefaultWidth, m_App.m_nDefaultHeight)));
    // The frame's own least size wins over its central widget's: it takes
    // the larger of the two, which the window manager then keeps to.
    if (QWidget* frame = window(); frame != this)
        frame->setMinimumSize(
            QSize(CMainFrame::kMinWidth, CMainFrame::kMinHeight).expandedTo(minimumSize()));
}

bool CTableWindow::Start() {
    if (QWidget* frame = window(); frame != this)
        frame->installEventFilter(this);
    m_bStarted = m_Build.BuildTable();
    if (CReviewControls* review = m_Build.Review())
        review->SetSkin(Skin().m_header);
    if (m_bStarted) {
        ApplyPartColours(Skin().m_nChatColour, kWhite);
        m_Hall.StartAdvert();
    }
    Layout();
    ChainTabOrder();
    m_Build.Trace().Line(m_bStarted ? QStringLiteral("table made") : QStringLiteral("no table"));
    return m_bStarted;
}

void CTableWindow::ChainTabOrder() {
    // The parts made by plugins are found by their names; one that was not
    // made is left out of the chain.
    const auto named = [this](const char* name) {
        return findChild<QWidget*>(QLatin1String(name));
    };
    QWidget* review = m_Build.Review() ? &m_Build.Review()->Bar() : nullptr;
    QWidget* const chain[] = {m_Build.DeskHost().DeskWidget(),
                              m_Build.DeskHost().SetupButton(),
                              review,
                              &m_Build.SettingsSpot(),
                              &m_Build.ExitSpot(),
                              named("MagicActionButton"),
                              named("ChatLines"),
                              named("ChatPhrases"),
                              named("ChatInput"),
                              named("ChatSend"),
                              named("ChatSave"),
                              named("PersonRows"),
                              &m_Build.CaptionButtons()};
    QWidget* previous = nullptr;
    for (QWidget* widget : chain) {
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void CTableWindow::ApplyPartColours(int chatColour, int listColour) {
    setBaseColour(m_Build.Chat(), chatColour);
    setBaseColour(m_Build.Persons(), listColour);
    if (CBilliardImp* table = m_Build.Manager()->PlayTable()) {
        const CTableSkin& skin = Skin();
        table->SetDialogColours({skin.m_nDialogBack, skin.m_nDialogFrame, skin.m_nDialogText,
                                 skin.m_nCheckBack, skin.m_nCheckText});
    }
}

CLayoutInput CTableWindow::LayoutInput() const {
    return {rect(), m_nColumnWidth, Skin().HeaderHeight(),
            QSize(m_App.m_nDefaultWidth, m_App.m_nDefaultHeight)};
}

bool CTableWindow::FrameMaximised() const {
    const QWidget* frame = window();
    return frame != this && frame->isMaximized();
}

void CTableWindow::resizeEvent(QResizeEvent*) {
    Layout();
}

void CTableWindow::Layout() {
    const CLayoutInput input = LayoutInput();
    m_Layout = layoutTable(Skin(), input, m_Panels);
    m_Mouse.SetLayout(Skin(), input, m_Layout);
    PlaceComponents();
    m_Build.Advert().setGeometry(m_Layout.m_advert);
    m_Build.Advert().setVisible(!m_Layout.m_advert.isEmpty());
    m_Build.CaptionButtons().setGeometry(
        captionButtonsRect(Skin(), width(), m_Build.CaptionButtons().ImageSize()));
    place(m_Build.SettingsSpot(), m_Layout.m_settingsClick, true);
    place(m_Build.ExitSpot(), m_Layout.m_exitClick, true);
    RedrawAll();
}

void CTableWindow::PlaceComponents() {
    const auto& parts = m_Layout.m_components;
    // The parts the manager holds are placed through it; a part it could not
    // make is placed here, so the column looks the same either way.
    place(m_Build.Persons(), parts[kPersonList], m_Panels.m_visible[kPersonList]);
    // A reviewed game has nobody to talk to: no chat line to type into.
    place(m_Build.Chat(), parts[kChat],
          m_Panels.m_visible[kChat] && m_App.Settings().m_bReviewMode == 0);
    const auto resize = [this, &parts](std::size_t k, auto call) {
        const QRect& r = parts[k];
        (m_Build.Manager()->*call)(r.x(), r.y(), r.width(), r.height());
    };
    resize(kShowBoard, &CGameManager::ResizeShowBoard);
    if (IShowBoard* board = m_Build.Manager()->ShowBoard())
        board->SetShown(m_Panels.m_visible[kShowBoard] && !parts[kShowBoard].isEmpty());
    resize(kPersonList, &CGameManager::ResizePersonList);
    resize(kChat, &CGameManager::ResizeChat);
    const QRect& play = m_Layout.m_play;
    if (m_Build.Manager()->PlayTable())
        m_Build.Manager()->ResizePlayTable(play.x(), play.y(), play.width(), play.height());
    else
        m_Build.DeskHost().setGeometry(play);
    if (CReviewControls* review = m_Build.Review())
        review->Place(play);
    m_Build.Trace().DeskPlace();
}

void CTableWindow::RedrawAll() {
    ++m_nLayouts;
    update();
}

void CTableWindow::paintEvent(QPaintEvent*) {
    // The chrome goes straight into the window's backing store, clipped to
    // the part that needs it: a window-sized copy of it kept beside the
    // backing store held five megabytes at 1280 × 1024 for nothing.
    QPainter painter(this);
    painter.fillRect(rect(), windowsColour(Skin().m_nFrameFill));
    m_Chrome.PaintWindow(painter, rect(), m_Layout, CaptionText());
    if (!m_bPainted && m_bStarted) {
        // With the desk's first paint, when the player first sees the table.
        m_bPainted = true;
        m_Build.Trace().Line(QStringLiteral("window paint"));
    }
}

void CTableWindow::ShowCursor() {
    setCursor(cursorShape(m_Mouse.Cursor()));
    m_Build.SplitterBar().ShowAt(m_Mouse.DragBar());
}

void CTableWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const CMouseAction action = m_Mouse.Press(event->position().toPoint(), FrameMaximised());
    ShowCursor();
    if (action.m_kind == CMouseAction::EKind::MoveFrame)
        StartFrameMove(event->globalPosition().toPoint());
    else
        Carry(action);
}

void CTableWindow::StartFrameMove(QPoint pointer) {
    QWidget* frame = window();
    if (frame == this)
        return;
    // The window manager moves the frame from the last press the frame's
    // own native window saw. When this window has a native window of its
    // own (the desk's surface gives it one), that press is an older one
    // and the frame would jump by the difference: it is moved here then,
    // and wherever the window manager cannot move it.
    if (internalWinId() == 0)
        if (QWindow* handle = frame->windowHandle(); handle && handle->startSystemMove())
            return;
    m_FrameDrag.Start(pointer, frame->pos());
}

void CTableWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_FrameDrag.Active()) {
        if ((event->buttons() & Qt::LeftButton) != 0)
            window()->move(m_FrameDrag.To(event->globalPosition().toPoint()));
        else
            m_FrameDrag.Stop();
        return;
    }
    m_Mouse.Move(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
    ShowCursor();
}

void CTableWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_FrameDrag.Active()) {
        m_FrameDrag.Stop();
        return;
    }
    const CMouseAction action = m_Mouse.Release(event->position().toPoint());
    ShowCursor();
    Carry(action);
}

void CTableWindow::leaveEvent(QEvent*) {
    // The pointer crossing into the drag bar (a window of its own) is no
    // leaving: the pressed button keeps the pointer with this window.
    if ((m_Mouse.Dragging() || m_FrameDrag.Active()) &&
        (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0)
        return;
    m_Mouse.Leave();
    ShowCursor();
}

void CTableWindow::Carry(const CMouseAction& action) {
    using K = CMouseAction::EKind;
    switch (action.m_kind) {
    case K::None:
        return;
    case K::OpenSettings:
        // After the press has been handled: the dialog runs its own loop.
        QMetaObject::invokeMethod(this, &CTableWindow::OpenSettings, Qt::QueuedConnection);
        return;
    case K::ExitTable:
        AskToLeave();
        return;
    case K::MoveFrame: // carried out on the press, which knows where the pointer is
        return;
    case K::TogglePanel:
        togglePanel(m_Panels, action.m_nIndex, Skin().HeaderHeight());
        break;
    case K::PanelSplitter:
        applyPanelSplitter(m_Panels, m_Layout, action.m_nIndex, action.m_nPosition);
        break;
    case K::ColumnSplitter:
        m_nColumnWidth = columnWidthAt(Skin(), rect(), action.m_nPosition);
        break;
    }
    Layout();
    m_Build.Persons().update();
}

bool CTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window()) {
        // A press the frame loses to another window ends there. Qt reports
        // the activation a press causes after that press, so activation
        // itself must not end it: the first drag in a fresh frame would stop.
        if (event->type() == QEvent::WindowDeactivate) {
            m_Mouse.ClearPress();
            m_FrameDrag.Stop();
        }
        if (event->type() == QEvent::Close && !MayClose()) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CTableWindow::HandleMessage(int message) {
    switch (message) {
    case kMsgReloadSkin:
        ReloadSkin();
        return true;
    case kMsgOpenShopPage:
        m_Hall.OpenShopPage();
        return true;
    case kMsgOpenHelpPage:
        m_Hall.OpenHelpPage();
        return true;
    case kMsgOpenSettings:
        OpenSettings();
        return true;
    case kMsgExit:
        ExitTable();
        return true;
    default:
        return false;
    }
}

void CTableWindow::keyPressEvent(QKeyEvent* event) {
    // Escape that no part took (the desk's list of shots, a dialog) asks
    // to leave, as the exit hot spot does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        AskToLeave();
        return;
    }
    // Enter that a button let through (a tool button, a push button
    // outside a dialog) presses it, as Space does: every button of the
    // window takes both.
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (button && isAncestorOf(button) && platform::access::clickOnEnter(*button, *event))
        return;
    QWidget::keyPressEvent(event);
}

void CTableWindow::AskToLeave() {
    QMetaObject::invokeMethod(this, &CTableWindow::ExitTable, Qt::QueuedConnection);
}

void CTableWindow::ExitTable() {
    // The exit command decides without the program's closing flag and, when
    // the table may go, closes the frame, whose close then lets it go.
    if (CBilliardImp* table = m_bStarted ? m_Build.Manager()->PlayTable() : nullptr)
        table->Exit().ExitCommand();
    else
        window()->close();
}

void CTableWindow::ReloadSkin() {
    m_App.ReloadResourcePack();
    // A pack that did not open again leaves the window as it looks now.
    if (!m_App.m_ResourcePack.IsLoaded())
        return;
    LoadSkin();
    ReloadTableBackground();
    Layout();
}

void CTableWindow::ReloadTableBackground() {
    m_Build.DeskHost().SetPattern(m_App.m_ResourcePack.LoadBitmap(QStringLiteral("TABLE_BK2")));
    ApplyPartColours(Skin().m_nColumnFill, Skin().m_nListColour);
    m_Build.DeskHost().update();
}

bool CTableWindow::MayClose() {
    CBilliardImp* table = m_Build.Manager() ? m_Build.Manager()->PlayTable() : nullptr;
    if (!table || !m_bStarted)
        return true;
    return table->Exit().DecideExit(m_App.m_bClosing != 0);
}

void CTableWindow::OpenSettings() {
    m_Build.Sound().Open(dialogLookOf(Skin()));
}

bool openTableWindow(CPlaytableApp& app, CMainFrame& frame) {
    auto* window = new CTableWindow(app, &frame);
    frame.setCentralWidget(window); // the frame owns it from here
    // The table is built once the hall's ShowWindow has returned: building
    // it may show a modal box (a missing desk, a bad seat), which must not
    // hold the hall's call open.
    QMetaObject::invokeMethod(
        window,
        [window, &app] {
            if (window->Start()) {
                // Building the table and its first frames (pictures decoded,
                // then handed to the driver) leaves megabytes freed inside the
                // heap; once the desk has drawn they go back to the system.
                QTimer::singleShot(kHeapTrimDelayMs, window, [] { ::malloc_trim(0); });
                return;
            }
            // Nothing to play on: the frame closes without asking.
            app.m_bClosing = 1;
            window->window()->close();
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace billiards::tablewnd
