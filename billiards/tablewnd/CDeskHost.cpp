#include "billiards/tablewnd/CDeskHost.h"

#include "platform/components/CComponentRegistry.h"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace billiards::tablewnd {

CDeskHost::CDeskHost(QWidget* tableWindow, platform::CComponentRegistry& registry,
                     QString imageDirectory, std::string resourceDir)
    : QWidget(tableWindow), m_Registry(registry), m_sImageDirectory(std::move(imageDirectory)),
      m_sResourceDir(std::move(resourceDir)), m_pSetup(new QToolButton(this)) {
    setObjectName(QStringLiteral("DeskHost"));
    m_pSetup->setAutoRaise(true);
    m_pSetup->setToolTip(QStringLiteral("设置"));
    m_pSetup->hide();
}

CDeskHost::~CDeskHost() {
    // The desk goes before the host's other children: its events may still
    // reach the table while it is torn down.
    delete m_pDesk;
}

void CDeskHost::SetPattern(const QImage& pattern) {
    m_Pattern = pattern;
    update();
}

void CDeskHost::OnSetup(std::function<void()> callback) {
    QObject::connect(m_pSetup, &QToolButton::clicked, this,
                     [callback = std::move(callback)] { callback(); });
}

bool CDeskHost::HasTypeLibrary(const QUuid& libId, int major, int minor) {
    return m_Registry.isTypeLibRegistered(libId, major, minor);
}

desk::IDesk* CDeskHost::CreateDesk(const QUuid& classId, const char* windowName) {
    if (m_pDesk)
        return m_pIDesk;
    const auto created = m_Registry.createControl(classId, this);
    if (!created)
        return nullptr;
    desk::IDesk* desk = desk::deskOf(created.control);
    if (!desk) {
        delete created.control;
        return nullptr;
    }
    m_pDesk = created.control;
    m_pDesk->setObjectName(QString::fromLatin1(windowName));
    m_pDesk->setGeometry(0, 0, 0, 0);
    m_pDesk->show();
    m_pSetup->raise();
    m_pIDesk = desk;
    return desk;
}

void CDeskHost::MoveHost(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    update();
}

void CDeskHost::MoveDesk(int left, int top, int right, int bottom) {
    if (m_pDesk)
        m_pDesk->setGeometry(left, top, right - left, bottom - top);
}

bool CDeskHost::PlaceSetupButton(int hostWidth) {
    const QPixmap picture(QDir(m_sImageDirectory).filePath(QStringLiteral("setup_color.png")));
    if (picture.isNull())
        return false;
    m_pSetup->setIcon(QIcon(picture));
    m_pSetup->setIconSize(picture.size());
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
    if (m_Pattern.isNull())
        painter.fillRect(rect(), QColor(0, 64, 32));
    else
        painter.fillRect(rect(), QBrush(m_Pattern));
}

} // namespace billiards::tablewnd
