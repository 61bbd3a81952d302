/*
 * Hosts the desk control on a tiled pattern, with a setup button laid over it. CreateDesk makes
 * the desk once through the registry and keeps both the widget and its desk::IDesk interface.
 * MoveDesk places the desk. Each new pattern or new place sends the desk the slice of pattern
 * under it, so the desk's background lines up with the host's tiling. The setup button stays
 * hidden until ShowSetupButton.
 */
#include "billiards/tablewnd/CDeskHost.h"

#include "platform/components/CComponentRegistry.h"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QTransform>

namespace billiards::tablewnd {

CDeskHost::CDeskHost(QWidget* tableWindow, platform::CComponentRegistry& registry,
                     QString imageDirectory, std::string resourceDir)
    : QWidget(tableWindow), m_Registry(registry), m_sImageDirectory(std::move(imageDirectory)),
      m_sResourceDir(std::move(resourceDir)), m_pSetup(new QToolButton(this)) {
    setObjectName(QStringLiteral("DeskHost"));
    m_pSetup->setAutoRaise(true);
    m_pSetup->setObjectName(QStringLiteral("DeskSetup"));
    m_pSetup->setToolTip(QStringLiteral("设置"));
    m_pSetup->setAccessibleName(QStringLiteral("设置"));
    m_pSetup->hide();
}

CDeskHost::~CDeskHost() {
    // The desk goes before the host's other children: its events may still
    // reach the table while it is torn down.
    delete m_pDesk;
}

void CDeskHost::SetPattern(const QImage& pattern) {
    m_Pattern = pattern;
    GiveDeskItsBackground();
    update();
}

QImage CDeskHost::PatternUnder(const QImage& pattern, const QRect& place) {
    if (pattern.isNull() || place.isEmpty())
        return {};
    // The brush is shifted by the place's corner, so a desk at (100, 40) gets at its own (0, 0)
    // the pattern point the host paints at (100, 40). The pattern repeats just as paintEvent's
    // brush does.
    QImage under(place.size(), QImage::Format_RGB32);
    QPainter painter(&under);
    // The host tiles the pattern from its own corner.
    QBrush brush(pattern);
    brush.setTransform(QTransform::fromTranslate(-place.left(), -place.top()));
    painter.fillRect(under.rect(), brush);
    return under;
}

void CDeskHost::GiveDeskItsBackground() {
    if (!m_pIDesk || !m_pDesk)
        return;
    const QImage under = PatternUnder(m_Pattern, m_pDesk->geometry());
    m_pIDesk->SetBkImageInBitmap(int16_t(under.width()), int16_t(under.height()), under);
}

void CDeskHost::OnSetup(std::function<void()> callback) {
    QObject::connect(m_pSetup, &QToolButton::clicked, this,
                     [callback = std::move(callback)] { callback(); });
}

bool CDeskHost::HasTypeLibrary(const QUuid& libId, int major, int minor) {
    return m_Registry.IsTypeLibRegistered(libId, major, minor);
}

desk::IDesk* CDeskHost::CreateDesk(const QUuid& classId, const char* windowName) {
    // A second call returns the desk already made, whatever class id it names.
    if (m_pDesk)
        return m_pIDesk;
    const auto created = m_Registry.CreateControl(classId, this);
    if (!created)
        return nullptr;
    desk::IDesk* desk = desk::deskOf(created.control);
    if (!desk) {
        delete created.control;
        return nullptr;
    }
    m_pDesk = created.control;
    m_pDesk->setObjectName(QString::fromLatin1(windowName));
    // A desk that names itself to a screen reader keeps its own name.
    if (m_pDesk->accessibleName().isEmpty())
        m_pDesk->setAccessibleName(QStringLiteral("球桌"));
    m_pDesk->setGeometry(0, 0, 0, 0);
    m_pDesk->show();
    // Raising keeps the setup button above the desk, which, as the later child, would otherwise
    // cover it.
    m_pSetup->raise();
    m_pIDesk = desk;
    return desk;
}

void CDeskHost::MoveHost(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    update();
}

void CDeskHost::MoveDesk(int left, int top, int right, int bottom) {
    if (!m_pDesk)
        return;
    // Corners become a rectangle: (10, 20, 410, 320) is a 400 by 300 desk at (10, 20). An
    // unchanged place skips the background rebuild.
    const QRect place(left, top, right - left, bottom - top);
    if (place == m_pDesk->geometry())
        return;
    m_pDesk->setGeometry(place);
    GiveDeskItsBackground();
}

bool CDeskHost::PlaceSetupButton(int hostWidth) {
    const QPixmap picture(QDir(m_sImageDirectory).filePath(QStringLiteral("setup_color.png")));
    if (picture.isNull())
        return false;
    m_pSetup->setIcon(QIcon(picture));
    m_pSetup->setIconSize(picture.size());
    // The button sits at the top, 2 pixels in from the right: a host 600 wide and an icon 24 wide
    // give x 574. It is placed here but not shown.
    m_pSetup->setGeometry(hostWidth - picture.width() - 2, 0, picture.width(), picture.height());
    return true;
}

void CDeskHost::ShowSetupButton() {
    QIcon icon;
    const QDir dir(m_sImageDirectory);
    icon.addPixmap(QPixmap(dir.filePath(QStringLiteral("setup_color.png"))), QIcon::Normal);
    icon.addPixmap(QPixmap(dir.filePath(QStringLiteral("setup_gray.png"))), QIcon::Disabled);
    m_pSetup->setIcon(icon);
    m_pSetup->setEnabled(true);
    m_pSetup->show();
    m_pSetup->raise();
}

void CDeskHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without a pattern the host shows a plain dark green. The pattern brush tiles from the host's
    // corner, as PatternUnder assumes.
    if (m_Pattern.isNull())
        painter.fillRect(rect(), QColor(0, 64, 32));
    else
        painter.fillRect(rect(), QBrush(m_Pattern));
}

} // namespace billiards::tablewnd
