// The Parlo control library: makes the chat control for its class id.
#include "components/chat/CParlet.h"
#include "platform/components/IComponentFactory.h"

#include <QObject>

namespace components::chat {

class CParloFactory : public QObject, public platform::IComponentFactory {
    Q_OBJECT
    // Parlo.json is written by the build from IParlet.h (ComponentMetadata.cpp).
    Q_PLUGIN_METADATA(IID BILLIARDS_COMPONENT_FACTORY_IID FILE "Parlo.json")
    Q_INTERFACES(platform::IComponentFactory)

public:
    QWidget* CreateControl(const QUuid& classId, QWidget* parent) override {
        if (classId != kParletClassId)
            return nullptr;
        return new CParlet(parent);
    }
};

} // namespace components::chat

#include "ParloPlugin.moc"
