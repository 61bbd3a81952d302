// The Mivora control library: makes the avatar board for its class id.
#include "board/control/CBoard.h"
#include "platform/components/IComponentFactory.h"

#include <QObject>

namespace board {

class CMivoraFactory : public QObject, public platform::IComponentFactory {
    Q_OBJECT
    // Mivora.json is written by the build from IBoard.h (MivoraMetadata.cpp).
    Q_PLUGIN_METADATA(IID BILLIARDS_COMPONENT_FACTORY_IID FILE "Mivora.json")
    Q_INTERFACES(platform::IComponentFactory)

public:
    QWidget* CreateControl(const QUuid& classId, QWidget* parent) override {
        if (classId != kBoardClassId)
            return nullptr;
        return new CBoard(parent);
    }
};

} // namespace board

#include "BoardPlugin.moc"
