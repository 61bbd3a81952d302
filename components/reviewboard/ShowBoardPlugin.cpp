// The ShowBoard control library: makes the review board for its class id.
#include "components/reviewboard/CGameShowBoard.h"
#include "platform/components/IComponentFactory.h"

#include <QObject>

namespace components::reviewboard {

class CShowBoardFactory : public QObject, public platform::IComponentFactory {
    Q_OBJECT
    // ShowBoard.json is written by the build from IGameShowBoard.h.
    Q_PLUGIN_METADATA(IID BILLIARDS_COMPONENT_FACTORY_IID FILE "ShowBoard.json")
    Q_INTERFACES(platform::IComponentFactory)

public:
    QWidget* CreateControl(const QUuid& classId, QWidget* parent) override {
        if (classId != kGameShowBoardClassId)
            return nullptr;
        return new CGameShowBoard(parent);
    }
};

} // namespace components::reviewboard

#include "ShowBoardPlugin.moc"
