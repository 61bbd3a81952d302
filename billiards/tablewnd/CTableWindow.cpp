#include "billiards/tablewnd/CTableWindow.h"

#include "billiards/autopilot/CAutopilot.h"

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPersonList.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/table/CGameManager.h"
#include "billiards/table/CReviewPlayer.h"
#include "billiards/tablewnd/CAdvertStrip.h"
#include "billiards/tablewnd/CCaptionButtons.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHandTableShowBoardImp.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CReviewControls.h"
#include "billiards/tablewnd/CSettingsDialog.h"
#include "billiards/tablewnd/CSplitterBar.h"
#include "billiards/tablewnd/CTableParts.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTableUi.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "billiards/tablewnd/DialogLook.h"
#include "desk/control/IDeskSite.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/Gbk.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace billiards::tablewnd {

namespace {

// The person list starts white whatever the skin says.
constexpr int kWhite = 0xFFFFFF;

// Where the desk finds image/ and wav/: the game folder the hall named when
// it has them, else the build's or installation's res beside bin.
QString deskResourceFolder(const CPlaytableApp& app) {
    const QString game = app.GameDirectory();
    if (!game.isEmpty() && QDir(game).exists(QStringLiteral("image")))
        return game;
    return QDir::cleanPath(app.ProgramDirectory() + QStringLiteral("/../res"));
}

// The pictures of the desk's setup button: the skin's image folder when the
// program's pack names one, else the skin folder beside the desk's files.
QString setupButtonFolder(const CPlaytableApp& app) {
    if (app.m_ResourcePack.isLoaded())
        return tableImageFolder(app.m_ResourcePack, app.ProgramDirectory());
    return QDir(deskResourceFolder(app)).filePath(QStringLiteral("skin"));
}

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
    : QWidget(parent), m_App(app), m_pTrace(std::make_unique<CTableTrace>()),
      m_Registry(pluginPath.isEmpty() ? platform::CComponentRegistry::defaultSearchPath()
                                      : std::move(pluginPath)),
      m_Timers(*this),
      m_pDeskHost(new CDeskHost(this, m_Registry, setupButtonFolder(app),
                                QFile::encodeName(deskResourceFolder(app)).toStdString())),
      m_pPersons(new CPersonListView(this, m_Registry)),
      m_pChat(new CChatPanel(this, m_Registry, m_pTrace.get())), m_pAdvert(makeAdvertStrip(this)),
      m_pCaptionButtons(new CCaptionButtons(this)), m_pSplitterBar(new CSplitterBar(this)),
      m_Panels(initialPanels(app.ScreenWidth())),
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
    m_pDeskHost->OnSetup([this] { OpenSettings(); });
    m_pCaptionButtons->OnClicked([this](CCaptionButtons::EButton button) {
        QWidget* frame = window();
        switch (button) {
        case CCaptionButtons::EButton::Minimise:
            frame->showMinimized();
            break;
        case CCaptionButtons::EButton::MaximiseOrRestore:
            if (frame->isMaximized())
                frame->showNormal();
            else
                frame->showMaximized();
            break;
        case CCaptionButtons::EButton::Close:
            frame->close();
            break;
        }
    });
    m_pUi = std::make_unique<CTableUi>(CTableUi::Parts{
        this, m_pChat, m_pPersons,
        [this] {
            if (QWidget* frame = window())
                QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        },
        [this](const std::string& name) { m_App.PlayNamedSound(QString::fromStdString(name)); },
        m_pTrace.get()});
    m_pParts = std::make_unique<CTableParts>(
        *m_pDeskHost, m_pPersons, m_pChat, m_pTrace.get(),
        CTablePersonListImp::Setup{&app.m_PicturePack, &app.m_ResourcePack, &app.Settings()},
        &m_Registry);
    m_pManager = std::make_unique<CGameManager>(m_App.Settings(), *m_pUi, *m_pParts);
    LoadSkin();
    m_pDeskHost->SetPattern(app.m_ResourcePack.LoadBitmap(QStringLiteral("TABLE_BK2")));
    m_App.SetTableWindow(this);
}

CTableWindow::~CTableWindow() {
    if (m_App.TableWindow() == this)
        m_App.SetTableWindow(nullptr);
    // The drag bar lives in the top-level window once shown (which deletes
    // its children after this window, made before the bar moved there); it
    // goes with the window it belongs to.
    if (m_pSplitterBar->parentWidget() != this)
        delete m_pSplitterBar;
    // The table goes before the widgets it shows itself in.
    m_pReview.reset();
    m_pManager.reset();
    m_pParts.reset();
    m_pUi.reset();
}

QString CTableWindow::CaptionText() {
    return QString::fromUtf8("台球");
}

void CTableWindow::LoadSkin() {
    m_Chrome.setSkin(
        loadTableSkin(m_App.m_ResourcePack, m_App.ProgramDirectory(), m_App.ScreenHeight()));
    const CTableSkin& skin = m_Chrome.skin();
    m_pSplitterBar->SetPattern(skin.m_separator);
    m_pCaptionButtons->SetBackground(skin.m_nCaptionButtonBar);
    m_pCaptionButtons->LoadImages(skin.m_sImageFolder);
    m_pUi->SetDialogLook(dialogLookOf(skin));
    if (m_pReview)
        m_pReview->SetSkin(skin.m_header);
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
    m_bStarted = CreateTable();
    m_pTrace->WatchDesk(m_pDeskHost->DeskWidget());
    // Off unless the environment asks for it: then the local seat plays
    // itself through the desk's own pointer input.
    // A reviewed game has no seat to play.
    if (m_bStarted && m_pDeskHost->Desk() != nullptr && m_App.Settings().m_bReviewMode == 0)
        autopilot::CAutopilot::attachIfEnabled(m_pDeskHost->DeskWidget(), *m_pDeskHost->Desk(), 0);
    if (CReviewPlayer* review = m_bStarted ? m_pManager->PlayTable()->Review() : nullptr) {
        // A recorded turn is nobody's to play: no clock counts it. The desk
        // shows the position again with turns untimed.
        if (auto* site = qobject_cast<desk::control::IDeskSite*>(m_pDeskHost->DeskWidget())) {
            site->SetTimedTurns(false);
            review->JumpTo(review->Hand(), review->Step());
        }
        m_pReview = std::make_unique<CReviewControls>(
            *this, *review, dynamic_cast<CHandTableShowBoardImp*>(m_pManager->ShowBoard()),
            m_pTrace.get());
        m_pReview->SetSkin(Skin().m_header);
    }
    if (m_bStarted) {
        ApplyPartColours(Skin().m_nChatColour, kWhite);
        // The advertisement waits until the table is up and comes once.
        m_Timers.SetTimer(kAdvertTimer, kAdvertDelayMs);
    }
    Layout();
    m_pTrace->Line(m_bStarted ? QStringLiteral("table made") : QStringLiteral("no table"));
    return m_bStarted;
}

bool CTableWindow::CreateTable() {
    // The desk's size is the application's, chosen by the screen; the
    // application keeps no background colour of its own, so the desk keeps
    // its default style.
    const bool created =
        m_pManager->Create(TableDefaults{m_App.m_nDefaultWidth, m_App.m_nDefaultHeight, 0});
    // The persons the hall handed over are listed from the start; the table
    // adds those who come later.
    const CPersonList& persons = m_App.Settings().m_Persons;
    for (std::size_t i = 0; i < persons.size(); ++i)
        m_pUi->AddPerson(persons[i]);
    return created;
}

void CTableWindow::ApplyPartColours(int chatColour, int listColour) {
    setBaseColour(*m_pChat, chatColour);
    setBaseColour(*m_pPersons, listColour);
    if (CBilliardImp* table = m_pManager->PlayTable()) {
        const CTableSkin& skin = Skin();
        table->SetDialogColours({skin.m_nDialogBack, skin.m_nDialogFrame, skin.m_nDialogText,
                                 skin.m_nCheckBack, skin.m_nCheckText});
    }
}

CLayoutInput CTableWindow::LayoutInput() const {
    return {rect(), m_nColumnWidth, Skin().headerHeight(),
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
    m_pAdvert->setGeometry(m_Layout.m_advert);
    m_pAdvert->setVisible(!m_Layout.m_advert.isEmpty());
    m_pCaptionButtons->setGeometry(
        captionButtonsRect(Skin(), width(), m_pCaptionButtons->ImageSize()));
    RedrawAll();
}

void CTableWindow::PlaceComponents() {
    const auto& parts = m_Layout.m_components;
    // The parts the manager holds are placed through it; a part it could not
    // make is placed here, so the column looks the same either way.
    place(*m_pPersons, parts[kPersonList], m_Panels.m_visible[kPersonList]);
    // A reviewed game has nobody to talk to: no chat line to type into.
    place(*m_pChat, parts[kChat], m_Panels.m_visible[kChat] && m_App.Settings().m_bReviewMode == 0);
    const auto resize = [this, &parts](std::size_t k, auto call) {
        const QRect& r = parts[k];
        (m_pManager.get()->*call)(r.x(), r.y(), r.width(), r.height());
    };
    resize(kShowBoard, &CGameManager::ResizeShowBoard);
    if (IShowBoard* board = m_pManager->ShowBoard())
        board->SetShown(m_Panels.m_visible[kShowBoard] && !parts[kShowBoard].isEmpty());
    resize(kPersonList, &CGameManager::ResizePersonList);
    resize(kChat, &CGameManager::ResizeChat);
    const QRect& play = m_Layout.m_play;
    if (m_pManager->PlayTable())
        m_pManager->ResizePlayTable(play.x(), play.y(), play.width(), play.height());
    else
        m_pDeskHost->setGeometry(play);
    if (m_pReview)
        m_pReview->Place(play);
    m_pTrace->DeskPlace();
}

void CTableWindow::RedrawAll() {
    // The buffer follows the window's size: one kept at the first size
    // would leave the rest of a larger window unpainted.
    if (m_Buffer.size() != size())
        m_Buffer = QPixmap(size());
    if (m_Buffer.isNull())
        return;
    m_Buffer.fill(windowsColour(Skin().m_nFrameFill));
    QPainter painter(&m_Buffer);
    m_Chrome.paintWindow(painter, rect(), m_Layout, CaptionText());
    painter.end();
    update();
}

void CTableWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_Buffer, event->rect());
    if (!m_bPainted && m_bStarted) {
        // With the desk's first paint, when the player first sees the table.
        m_bPainted = true;
        m_pTrace->Line(QStringLiteral("window paint"));
    }
}

void CTableWindow::ShowCursor() {
    setCursor(cursorShape(m_Mouse.Cursor()));
    m_pSplitterBar->ShowAt(m_Mouse.DragBar());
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
        QMetaObject::invokeMethod(this, &CTableWindow::ExitTable, Qt::QueuedConnection);
        return;
    case K::MoveFrame: // carried out on the press, which knows where the pointer is
        return;
    case K::TogglePanel:
        togglePanel(m_Panels, action.m_nIndex, Skin().headerHeight());
        break;
    case K::PanelSplitter:
        applyPanelSplitter(m_Panels, m_Layout, action.m_nIndex, action.m_nPosition);
        break;
    case K::ColumnSplitter:
        m_nColumnWidth = columnWidthAt(Skin(), rect(), action.m_nPosition);
        break;
    }
    Layout();
    m_pPersons->update();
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
        OpenShopPage();
        return true;
    case kMsgOpenHelpPage:
        OpenHelpPage();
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

void CTableWindow::OpenShopPage() {
    openWebPage(QUrl(platform::gbk::toUnicode(m_App.Settings().m_sPageUrl)));
}

void CTableWindow::OpenHelpPage() {
    openWebPage(QUrl(platform::gbk::toUnicode(m_App.Settings().m_sHelpUrl)));
}

void CTableWindow::ExitTable() {
    // The exit command decides without the program's closing flag and, when
    // the table may go, closes the frame, whose close then lets it go.
    if (CBilliardImp* table = m_bStarted ? m_pManager->PlayTable() : nullptr)
        table->ExitCommand();
    else
        window()->close();
}

void CTableWindow::ReloadSkin() {
    m_App.ReloadResourcePack();
    // A pack that did not open again leaves the window as it looks now.
    if (!m_App.m_ResourcePack.isLoaded())
        return;
    LoadSkin();
    ReloadTableBackground();
    Layout();
}

void CTableWindow::ReloadTableBackground() {
    m_pDeskHost->SetPattern(m_App.m_ResourcePack.LoadBitmap(QStringLiteral("TABLE_BK2")));
    ApplyPartColours(Skin().m_nColumnFill, Skin().m_nListColour);
    m_pDeskHost->update();
}

void CTableWindow::OnTimer(int id) {
    if (id == kInvitationTimer) {
        m_Timers.KillTimer(id);
        m_App.m_bInvitationShown = 0;
        return;
    }
    if (id != kAdvertTimer)
        return;
    m_Timers.KillTimer(id);
    const CTableSettings& s = m_App.Settings();
    const QString page = QStringLiteral("%1?type=%2&subtype=%3&roomid=%4")
                             .arg(platform::gbk::toUnicode(s.m_sGameAdvUrl))
                             .arg(s.m_nGameType)
                             .arg(s.m_nSubType)
                             .arg(s.m_nRoomId);
    m_pAdvert->Navigate(QUrl(page));
}

bool CTableWindow::MayClose() {
    CBilliardImp* table = m_pManager ? m_pManager->PlayTable() : nullptr;
    if (!table || !m_bStarted)
        return true;
    return table->DecideExit(m_App.m_bClosing != 0);
}

bool CTableWindow::IsSoundOn() const {
    const CBilliardImp* table = m_pManager ? m_pManager->PlayTable() : nullptr;
    return table ? table->IsSoundOn() : m_pParts->ReadSoundSetting() != 0;
}

void CTableWindow::ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                          int32_t joinedId) {
    // One invitation a minute at most; a newer one replaces an open one.
    if (m_App.m_bInvitationShown)
        return;
    m_pInvitation.reset(new CTimedDialog(nullptr));
    // It has no image folder of its own: it takes the skin's pictures, in
    // the default colours.
    CDialogLook look;
    look.m_sImageFolder = Skin().m_sImageFolder;
    m_pInvitation->SetLook(look);
    m_pInvitation->SetTextGbk(text);
    m_pInvitation->SetTimeLimit(timeLimitMs);
    m_pInvitation->OnAnswer([this, joinedId](CTimedDialog::Answer answer) {
        if (answer == CTimedDialog::Answer::Agreed && m_App.StartGame())
            m_App.StartGame()->FireAgreeOrNot(joinedId);
    });
    m_pInvitation->ShowModeless(nullptr);
    m_App.m_bInvitationShown = 1;
    m_Timers.SetTimer(kInvitationTimer, kInvitationPauseMs);
}

void CTableWindow::AddAdvertisingLine(const CHAT_TEXT_FORMAT& format,
                                      const std::optional<std::string>& link,
                                      const std::string& text) {
    m_pChat->AddLine(format, text, link);
}

void CTableWindow::AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) {
    m_pChat->AddLine(format, text);
}

void CTableWindow::OpenSettings() {
    // Made on first use and kept; each opening shows the switch as the
    // table has it now (on when there is no table).
    if (!m_pSettings)
        m_pSettings = new CSettingsDialog(this, dialogLookOf(Skin()), [this](int value) {
            if (CBilliardImp* table = m_pManager->PlayTable()) {
                table->SetSoundOn(value != 0);
                if (desk::IDesk* desk = table->Desk())
                    desk->SetSound(int16_t(value));
            }
            // A setting that cannot be stored still applies to this table.
            platform::writeSoundSetting(value);
        });
    const CBilliardImp* table = m_pManager->PlayTable();
    m_pSettings->Open(table ? table->IsSoundOn() : true);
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
            if (window->Start())
                return;
            // Nothing to play on: the frame closes without asking.
            app.m_bClosing = 1;
            window->window()->close();
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace billiards::tablewnd
