/*
 * Builds the avatar board control from a component registry, checks its type library, and wraps it
 * with the optional magic-action windows and their corner button. Create returns null when the
 * library is missing or a different version, or when the control is not a board. Resize, SetShown
 * and Activate keep a stored place and visibility state and reapply it to both the control and the
 * button. The board control and button are deleted first, and the registry goes afterwards with
 * the members.
 */
#include "billiards/showboard/CMjShowBoardImp.h"

#include "billiards/magic/CMagicActionWindows.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QToolButton>
#include <QWidget>

namespace billiards::showboard {
QString CMjShowBoardImp::WrongVersionText() {
    return QStringLiteral("CreateBoard ") + QString::fromUtf8(platform::kComponentMismatchText);
}

std::unique_ptr<CMjShowBoardImp> CMjShowBoardImp::Create(QWidget* tableWindow, QWidget* tableArea,
                                                         const QString& imageFolder,
                                                         QStringList pluginPath) {
    auto registry = std::make_unique<platform::CComponentRegistry>(
        pluginPath.isEmpty() ? platform::CComponentRegistry::DefaultSearchPath()
                             : std::move(pluginPath));
    // The version check comes before any control is created, so a mismatched library shows the
    // message and makes nothing.
    if (!registry->IsTypeLibRegistered(board::kBoardTypeLibId, board::kBoardTypeLibMajor,
                                       board::kBoardTypeLibMinor)) {
        platform::MessageBox(tableWindow, WrongVersionText());
        return nullptr;
    }
    const auto created = registry->CreateControl(board::kBoardClassId, tableWindow);
    board::IBoard* iboard = board::boardOf(created.control);
    if (!iboard) {
        // The registry, destroyed on return, outlives this delete.
        delete created.control; // a library that made something else
        return nullptr;
    }
    // The control stays empty-sized until Resize gives it a place.
    created.control->setGeometry(QRect());
    std::unique_ptr<CMjShowBoardImp> part(
        new CMjShowBoardImp(std::move(registry), created.control, iboard));
    if (tableArea) {
        part->m_pMagic = std::make_unique<magic::CMagicActionWindows>(
            tableArea, QDir(imageFolder).filePath(QStringLiteral("skin")));
        auto* button = new QToolButton(tableWindow);
        button->setObjectName(QStringLiteral("MagicActionButton"));
        button->setText(QString::fromUtf8("魔法动作"));
        button->setToolTip(QString::fromUtf8("魔法动作"));
        button->setAccessibleName(QString::fromUtf8("魔法动作"));
        button->setAccessibleDescription(QString::fromUtf8("选择一个魔法动作发给桌上的人"));
        QFont font = button->font();
        font.setPixelSize(10);
        button->setFont(font);
        // The button stays empty-sized until PlaceMagicButton gives it the board's corner.
        button->setGeometry(QRect());
        magic::CMagicActionWindows* windows = part->m_pMagic.get();
        // The raw pointer is captured because the destructor deletes the button before m_pMagic is
        // destroyed with the members.
        QObject::connect(button, &QToolButton::clicked, button,
                         [windows] { windows->OpenActionWindow(); });
        part->m_pMagicButton = button;
    }
    // The folder goes to the board as local 8-bit file-name bytes, valid only during this call.
    const QByteArray folder = QFile::encodeName(imageFolder);
    iboard->SetImagePath(folder.constData());
    return part;
}

CMjShowBoardImp::CMjShowBoardImp(std::unique_ptr<platform::CComponentRegistry> registry,
                                 QWidget* control, board::IBoard* iboard)
    : m_pRegistry(std::move(registry)), m_pControl(control), m_pBoard(iboard) {}

IMagicActions* CMjShowBoardImp::MagicActions() {
    return m_pMagic.get();
}

CMjShowBoardImp::~CMjShowBoardImp() {
    // QPointer deletes are no-ops if the table window already deleted these children.
    delete m_pMagicButton.data();
    // The board reads the table's records while it paints: it goes with
    // its wrapper, before the table.
    delete m_pControl.data();
}

void CMjShowBoardImp::Activate() {
    m_bActive = true;
    // Visibility is applied only once active; calls before Activate merely record it.
    SetShown(m_bShown);
}

void CMjShowBoardImp::SetShown(bool shown) {
    m_bShown = shown;
    if (m_pControl && m_bActive)
        m_pControl->setVisible(shown);
    PlaceMagicButton();
}

void CMjShowBoardImp::Resize(int x, int y, int width, int height) {
    m_Place = QRect(x, y, width, height);
    if (m_pControl)
        m_pControl->setGeometry(m_Place);
    PlaceMagicButton();
}

void CMjShowBoardImp::PlaceMagicButton() {
    if (!m_pMagicButton)
        return;
    // The corner the board keeps free for it; a board too small for it (a
    // folded panel) shows no button rather than one over the panel's header.
    const QRect corner = board::cornerButtonRect(m_Place.size());
    m_pMagicButton->setGeometry(corner.translated(m_Place.topLeft()));
    // The button shows only when the board is active and unfolded and its corner is not empty.
    m_pMagicButton->setVisible(m_bActive && m_bShown && !corner.isEmpty());
    m_pMagicButton->raise();
}

void CMjShowBoardImp::SetAvactItem(int16_t loc, const TablePerson* person,
                                   const board::CAvact_Adv_Item* item) {
    if (board::IBoard* b = Board()) {
        b->SetAvactItem(loc, person, item);
        // Board() is null once the control is gone, so the repaint always has a live control.
        m_pControl->update();
    }
}

QString boardImageFolder(const QString& gameDirectory, const QString& programDirectory) {
    // The game directory wins only when it is non-empty and has an image subfolder; otherwise a
    // program directory such as /opt/app/bin gives /opt/app/res.
    if (!gameDirectory.isEmpty() && QDir(gameDirectory).exists(QStringLiteral("image")))
        return gameDirectory;
    return QDir::cleanPath(programDirectory + QStringLiteral("/../res"));
}

} // namespace billiards::showboard
